#pragma once
// Shared variables: named, typed values that components share by reference.
//
// A variable is a data asset that lives for the whole run. Components that
// share a number, a flag or a text hold the same variable, read and write
// its value, and hear about every write through its change callbacks. Each
// variable can keep itself in its own save file, "/Cref/<Id>.sav".

#include "platform/data/DataAsset.h"
#include "platform/events/CallbackList.h"
#include "platform/nrbf/NrbfWriter.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace orbisk {
class DataFolder;
}

namespace Tavel::Cref {

/// Room a variable's save writer takes for its record (a header, its class and one value, a few
/// hundred bytes), so that its first save in play does not grow it.
inline constexpr std::size_t kSaveRecordRoom = 512;

/// Abstract base of every variable kind.
class CrefBase : public orbisk::DataAsset {
public:
    /// The callback type of change listeners: no arguments, no result.
    using OnVCrefChangeDelegate = orbisk::Callback;

    /// The variable's identifier; it also names its save file.
    std::string Id;
    /// Change listeners, called in the order they were added.
    orbisk::CallbackList OnCrefChange;

    /// Text form of the current value.
    virtual std::string ToString() const = 0;
    /// Start-of-run initialisation (current value := default, notify).
    virtual void Init() = 0;
    /// Returns to the default value.
    virtual void ResetDefaultValue() = 0;
    /// Writes the save file.
    virtual void SaveValue() = 0;
    /// Writes the save file at the end of the frame, once however often it is asked for: for
    /// values that change many times a frame. Without a data folder it does nothing.
    void SaveAtFrameEnd();
    /// Reads the save file when there is one.
    virtual void LoadValue() = 0;
    /// Sends the change event: every listener, in subscription order.
    virtual void OnValueChange() { OnCrefChange.Invoke(); }
    /// Appends a listener.
    virtual void AddEvent(const OnVCrefChangeDelegate& callback) { OnCrefChange.Add(callback); }
    /// Removes the most recently added listener equal to `callback`.
    virtual void RemoveEvent(const OnVCrefChangeDelegate& callback) { OnCrefChange.Remove(callback); }

    /// Creates the save folder when it does not exist.
    void ControlForSaveBaseFolder() const;

    /// Kind name as the state dump shows it ("INT", "DOUBLE", "EVENT", ...).
    virtual std::string_view KindName() const = 0;
    /// Current value as JSON (null for kinds without a value).
    virtual nlohmann::json ValueJson() const = 0;

    /// The data folder saves go to; without one, saves and loads do nothing.
    void SetSaveFolder(orbisk::DataFolder* folder) {
        saveFolder_ = folder;
        if (folder) saveWriter_.Reserve(kSaveRecordRoom);
    }
    orbisk::DataFolder* SaveFolder() const { return saveFolder_; }
    /// Name of this variable's file inside the data folder, "/Cref/<Id>.sav".
    const std::string& SaveFileName() const;
    /// The writer this variable's saves reuse, so that saving on every change does not allocate.
    orbisk::nrbf::Writer& SaveWriter() const { return saveWriter_; }

protected:
    orbisk::DataFolder* saveFolder_ = nullptr;
    // A save asked for at the end of the frame that no save has written since.
    bool frameEndSavePending_ = false;

private:
    void WriteFrameEndSave();

    bool frameEndSaveQueued_ = false;
    mutable std::string saveFileName_;
    mutable std::string saveFileNameId_;
    mutable orbisk::nrbf::Writer saveWriter_;
};

} // namespace Tavel::Cref
