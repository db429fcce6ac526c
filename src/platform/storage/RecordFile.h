#pragma once
// A save file that holds one record (see nrbf/RecordCodec.h). Loading goes
// through the damaged-save reader, so a file that cannot be read is set aside
// and the game goes on; saving replaces the file atomically.

#include "platform/nrbf/RecordCodec.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SaveReading.h"

#include <optional>
#include <string_view>
#include <utility>

namespace orbisk {

/// The record in the save `name`: nothing when there is no file; a file that cannot be read or
/// decoded is set aside (the player is told the game does `instead`) and gives nothing too.
template<nrbf::RecordCodec C>
std::optional<typename C::Record> ReadRecordFile(DataFolder& folder, std::string_view name,
                                                 std::string_view instead) {
    return ReadSave(folder, name, nrbf::DecodeRecord<C>, instead);
}

/// Replaces the save `name` with `record`, atomically; false on failure (told once a session).
template<nrbf::RecordCodec C>
bool WriteRecordFile(DataFolder& folder, std::string_view name, const typename C::Record& record) {
    return folder.Write(name, nrbf::EncodeRecord<C>(record));
}

/// WriteRecordFile with a writer the caller keeps for its saves of this record: once the writer
/// has grown to the record's size, a save allocates nothing (a payout saves every few frames).
template<nrbf::RecordCodec C>
bool WriteRecordFile(DataFolder& folder, std::string_view name, const typename C::Record& record,
                     nrbf::Writer& scratch) {
    nrbf::EncodeRecord<C>(record, scratch);
    return folder.Write(name, scratch.Bytes());
}

/// The record in the save `name` (as ReadRecordFile); without one, a new default record, which
/// is written at once so the next start finds it.
template<nrbf::RecordCodec C>
typename C::Record ReadOrStartRecordFile(DataFolder& folder, std::string_view name,
                                         std::string_view instead) {
    if (auto record = ReadRecordFile<C>(folder, name, instead)) return std::move(*record);
    typename C::Record fresh{};
    WriteRecordFile<C>(folder, name, fresh);
    return fresh;
}

} // namespace orbisk
