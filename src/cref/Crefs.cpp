/*
 * Carries variables to their save files and back, and gives each kind its text and JSON form.
 * SaveAtFrameEnd queues a callback that ends in SaveValue, which fills a record and passes it to
 * WriteSaveFile; LoadValue goes through ReadSaveFile and keeps the current value when no usable
 * record comes back. A variable without a save folder neither saves nor loads. CrefTransform has
 * its own save and load because its value is a scene object whose placement is copied out and put
 * back.
 */
#include "cref/Crefs.h"

#include "platform/format/NumberFormat.h"
#include "platform/storage/RecordFile.h"
#include "platform/storage/SaveReading.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace Tavel::Cref {

using orbisk::DataFolder;

void CrefBase::ControlForSaveBaseFolder() const {
    if (saveFolder_) (void)saveFolder_->EnsureFolder("/Cref");
}

// Two flags work together: pending means the value still has to be written, queued means the
// callback is already waiting. Three calls in one frame add one callback and cause one write. A
// direct SaveValue in between clears pending, and the callback then writes nothing.
void CrefBase::SaveAtFrameEnd() {
    if (!saveFolder_) return;
    frameEndSavePending_ = true;
    if (frameEndSaveQueued_) return;
    frameEndSaveQueued_ = true;
    saveFolder_->FrameEndSaves().Add(orbisk::Callback::Of<&CrefBase::WriteFrameEndSave>(*this));
}

void CrefBase::WriteFrameEndSave() {
    // Cleared first, so that a later request can queue a new callback.
    frameEndSaveQueued_ = false;
    // A save in between has already written the value.
    if (frameEndSavePending_) SaveValue();
}

const std::string& CrefBase::SaveFileName() const {
    // Built once per Id: variables save on every change, some every payout.
    if (saveFileName_.empty() || saveFileNameId_ != Id) {
        // The Id used is kept beside the name, so a changed Id rebuilds it on the next call. An Id
        // of "Coins" gives "/Cref/Coins.sav".
        saveFileNameId_ = Id;
        saveFileName_ = "/Cref/" + Id + ".sav";
    }
    return saveFileName_;
}

namespace detail {

namespace {
constexpr std::string_view kKeptDefault = "kept the default value";
} // namespace

std::optional<CrefRecord> ReadSaveFile(const CrefBase& cref) {
    // Dereferences the folder, so callers must check that there is one first, as the SaveValue and
    // LoadValue methods do.
    return orbisk::ReadRecordFile<CrefRecordCodec>(*cref.SaveFolder(), cref.SaveFileName(), kKeptDefault);
}

void SetAsideForeignRecord(const CrefBase& cref) {
    // For a CrefINT the message reads "save holds another kind of record than INT".
    orbisk::SetAsideSave(*cref.SaveFolder(), cref.SaveFileName(),
                         "save holds another kind of record than " + std::string(cref.KindName()),
                         kKeptDefault);
}

void WriteSaveFile(const CrefBase& cref, const CrefRecord& record) {
    orbisk::WriteRecordFile<CrefRecordCodec>(*cref.SaveFolder(), cref.SaveFileName(), record,
                                             cref.SaveWriter());
}

} // namespace detail

nlohmann::json CrefBOOL::ValueJson() const { return _value; }

std::string CrefDOUBLE::ToString() const { return orbisk::FormatGeneral(_value); }
nlohmann::json CrefDOUBLE::ValueJson() const { return _value; }

std::string CrefFLOAT::ToString() const { return orbisk::FormatGeneral(_value); }
nlohmann::json CrefFLOAT::ValueJson() const { return _value; }

std::string CrefINT::ToString() const { return std::to_string(_value); }
nlohmann::json CrefINT::ValueJson() const { return _value; }

std::string CrefLONG::ToString() const { return std::to_string(_value); }
nlohmann::json CrefLONG::ValueJson() const { return _value; }

std::string CrefULONG::ToString() const { return std::to_string(_value); }
nlohmann::json CrefULONG::ValueJson() const { return _value; }

nlohmann::json CrefSTRING::ValueJson() const { return _value; }

// Position and rotation are in world space but scale is local, and LoadValue must set them the
// same way. The ID is not touched; SaveValue fills it in.
void FillReference(CrefTransformSaveReference& record, const orbisk::Transform& transform) {
    const orbisk::Vec3 p = transform.Position();
    const orbisk::Quat r = transform.Rotation();
    const orbisk::Vec3 s = transform.LocalScale();
    record.posX = p.x;
    record.posY = p.y;
    record.posZ = p.z;
    record.rotX = r.x;
    record.rotY = r.y;
    record.rotZ = r.z;
    record.rotW = r.w;
    record.scaleX = s.x;
    record.scaleY = s.y;
    record.scaleZ = s.z;
}

void CrefTransform::SetValue(orbisk::SceneObject* object) {
    _value = object;
    OnValueChange();
}

std::string CrefTransform::ToString() const { return _value ? _value->Name() : std::string(); }

void CrefTransform::Init() {
    _value = _defValue;
    OnValueChange();
}

void CrefTransform::ResetDefaultValue() {
    _value = _defValue;
    OnValueChange();
}

void CrefTransform::SaveValue() {
    // Cleared ahead of the early returns, so a waiting frame-end callback does not try again when
    // there is no object.
    frameEndSavePending_ = false;
    if (!saveFolder_) return;
    ControlForSaveBaseFolder();
    // Without an object there is nothing to store: keep the last good file.
    if (!_value) return;
    if (!_saveRef) _saveRef.emplace();
    FillReference(*_saveRef, _value->GetTransform());
    _saveRef->ID = Id;
    detail::WriteSaveFile(*this, *_saveRef);
}

void CrefTransform::LoadValue() {
    // Dropped first, so that after a load without a usable file SaveRef is empty instead of
    // showing an older record.
    _saveRef.reset();
    if (!saveFolder_) return;
    ControlForSaveBaseFolder();
    _saveRef = detail::ReadOwnRecord<CrefTransformSaveReference>(*this);
    if (!_saveRef) return;
    // Moves the object back; the reference itself and the listeners are untouched.
    if (orbisk::SceneObject* o = _value.Get()) {
        orbisk::Transform& t = o->GetTransform();
        const CrefTransformSaveReference& r = *_saveRef;
        t.SetPosition({r.posX, r.posY, r.posZ});
        t.SetRotation({r.rotX, r.rotY, r.rotZ, r.rotW});
        t.SetLocalScale({r.scaleX, r.scaleY, r.scaleZ});
    }
}

// Without an object this gives a JSON null, where ToString gives an empty text.
nlohmann::json CrefTransform::ValueJson() const { return _value ? nlohmann::json(_value->Name()) : nullptr; }

nlohmann::json CrefEvent::ValueJson() const { return nullptr; }

std::span<const orbisk::Operation> CrefEvent::Operations() const {
    // Static, because the returned span only points at the array.
    static constexpr orbisk::Operation ops[] = {orbisk::Op<&CrefEvent::InvokeEvent>("InvokeEvent")};
    return ops;
}

} // namespace Tavel::Cref
