#pragma once
// The typed variable kinds share one shape: an authored default, a current
// value, and the save record last read or written. `CrefValue` is that
// shape; each kind (Crefs.h) only adds its text form.

#include "cref/CrefBase.h"
#include "cref/CrefSaveReference.h"
#include "platform/storage/DataFolder.h"

#include <optional>
#include <string>
#include <utility>

namespace Tavel::Cref {

namespace detail {
/// Reads this variable's save file: the decoded record, or nothing when the
/// file is missing. A file that cannot be decoded is moved aside and reported.
std::optional<CrefRecord> ReadSaveFile(const CrefBase& cref);
/// Moves a save file that holds another kind's record aside and reports it.
void SetAsideForeignRecord(const CrefBase& cref);
/// Writes `record` as this variable's save file (atomically; failures are reported once).
void WriteSaveFile(const CrefBase& cref, const CrefRecord& record);

/// This variable's own record from its save file; a missing file gives nothing, a
/// damaged one or another kind's record is moved aside and gives nothing.
template<class Record>
std::optional<Record> ReadOwnRecord(const CrefBase& cref) {
    std::optional<CrefRecord> record = ReadSaveFile(cref);
    if (!record) return std::nullopt;
    if (Record* own = std::get_if<Record>(&*record)) return std::move(*own);
    SetAsideForeignRecord(cref);
    return std::nullopt;
}

template<class T, class V>
T FromRecordValue(const V& v) {
    return static_cast<T>(v);
}
template<>
inline std::string
FromRecordValue<std::string, std::optional<std::string>>(const std::optional<std::string>& v) {
    return v.value_or(std::string());
}
} // namespace detail

/// A variable of value type T saved as record type Record.
template<class T, class Record>
class CrefValue : public CrefBase {
public:
    /// The current value.
    const T& Value() const { return _value; }
    /// Stores a new value and notifies, even when it equals the old one.
    void SetValue(T v) {
        _value = std::move(v);
        OnValueChange();
    }
    /// The authored default.
    const T& DefaultValue() const { return _defValue; }
    /// Changes the default; neither the value nor any listener is touched.
    void SetDefaultValue(T v) { _defValue = std::move(v); }
    /// The value for an in-place change; call OnValueChange afterwards.
    T& ValueRef() { return _value; }
    /// The record last read or written.
    const std::optional<Record>& SaveRef() const { return _saveRef; }

    void Init() override {
        _value = _defValue;
        OnValueChange();
    }
    void ResetDefaultValue() override {
        _value = _defValue;
        OnValueChange();
    }
    void SaveValue() override {
        frameEndSavePending_ = false;
        if (!saveFolder_) return;
        ControlForSaveBaseFolder();
        // A variable saved before anything loaded it this run: look at its file first, so a
        // damaged one is set aside and named instead of silently overwritten.
        if (!fileChecked_) {
            fileChecked_ = true;
            if (!_saveRef) _saveRef = detail::ReadOwnRecord<Record>(*this);
        }
        if (!_saveRef) _saveRef.emplace();
        _saveRef->Value = _value;
        _saveRef->ID = Id;
        detail::WriteSaveFile(*this, *_saveRef);
    }
    void LoadValue() override {
        _saveRef.reset();
        if (!saveFolder_) return;
        fileChecked_ = true;
        ControlForSaveBaseFolder();
        _saveRef = detail::ReadOwnRecord<Record>(*this);
        if (!_saveRef) return;
        _value = detail::FromRecordValue<T>(_saveRef->Value);
        OnValueChange();
    }

protected:
    T _defValue{};
    T _value{};
    std::optional<Record> _saveRef;
    // Whether this run has looked at the variable's file (a load, or the first save).
    bool fileChecked_ = false;
};

} // namespace Tavel::Cref
