#pragma once
// The variable kinds: one per value type, plus the transform reference and
// the value-less event. Text forms use the invariant culture ("." as the
// decimal separator), so a value reads the same on every device.

#include "cref/CrefValue.h"
#include "platform/object/Object.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <span>
#include <string>

namespace Tavel::Cref {

/// A shared flag.
class CrefBOOL : public CrefValue<bool, CrefBOOLSaveReference> {
public:
    std::string ToString() const override { return _value ? "True" : "False"; }
    std::string_view KindName() const override { return "BOOL"; }
    nlohmann::json ValueJson() const override;
};

/// A shared 64-bit floating point number (the money is one).
class CrefDOUBLE : public CrefValue<double, CrefDOUBLESaveReference> {
public:
    std::string ToString() const override;
    std::string_view KindName() const override { return "DOUBLE"; }
    nlohmann::json ValueJson() const override;
};

/// A shared 32-bit floating point number.
class CrefFLOAT : public CrefValue<float, CrefFLOATSaveReference> {
public:
    std::string ToString() const override;
    std::string_view KindName() const override { return "FLOAT"; }
    nlohmann::json ValueJson() const override;
};

/// A shared 32-bit signed integer.
class CrefINT : public CrefValue<std::int32_t, CrefINTSaveReference> {
public:
    std::string ToString() const override;
    std::string_view KindName() const override { return "INT"; }
    nlohmann::json ValueJson() const override;
};

/// A shared 64-bit signed integer.
class CrefLONG : public CrefValue<std::int64_t, CrefLONGSaveReference> {
public:
    std::string ToString() const override;
    std::string_view KindName() const override { return "LONG"; }
    nlohmann::json ValueJson() const override;
};

/// A shared 64-bit unsigned integer.
class CrefULONG : public CrefValue<std::uint64_t, CrefULONGSaveReference> {
public:
    std::string ToString() const override;
    std::string_view KindName() const override { return "ULONG"; }
    nlohmann::json ValueJson() const override;
};

/// A shared text.
class CrefSTRING : public CrefValue<std::string, CrefSTRINGSaveReference> {
public:
    std::string ToString() const override { return _value; }
    std::string_view KindName() const override { return "STRING"; }
    nlohmann::json ValueJson() const override;
};

/// Copies a transform's world position, world rotation and local scale into a record.
void FillReference(CrefTransformSaveReference& record, const orbisk::Transform& transform);

/// A shared reference to a scene object's transform. Saving stores its world
/// position and rotation and local scale; loading moves the object back.
class CrefTransform : public CrefBase {
public:
    /// The referenced object (its transform), or null.
    orbisk::SceneObject* Value() const { return _value.Get(); }
    /// References another object and notifies.
    void SetValue(orbisk::SceneObject* object);
    orbisk::SceneObject* DefaultValue() const { return _defValue.Get(); }
    void SetDefaultValue(orbisk::SceneObject* object) { _defValue = object; }
    const std::optional<CrefTransformSaveReference>& SaveRef() const { return _saveRef; }

    /// The object's name; empty when there is none or it was destroyed.
    std::string ToString() const override;
    void Init() override;
    void ResetDefaultValue() override;
    void SaveValue() override;
    void LoadValue() override;
    std::string_view KindName() const override { return "TRANSFORM"; }
    nlohmann::json ValueJson() const override;

private:
    orbisk::Ref<orbisk::SceneObject> _defValue;
    orbisk::Ref<orbisk::SceneObject> _value;
    std::optional<CrefTransformSaveReference> _saveRef;
};

/// A named signal without a value.
class CrefEvent : public CrefBase {
public:
    /// Fires the signal: every listener is called.
    void InvokeEvent() { OnValueChange(); }

    std::string ToString() const override { return "Event: " + Id; }
    void Init() override {}
    void ResetDefaultValue() override {}
    void SaveValue() override {}
    void LoadValue() override {}
    std::string_view KindName() const override { return "EVENT"; }
    nlohmann::json ValueJson() const override;
    std::span<const orbisk::Operation> Operations() const override;
};

} // namespace Tavel::Cref
