#pragma once
// Any save file of the game, read or written without knowing beforehand which
// record it holds: the class at the root of the stream decides. The save tool
// and the fuzzer work through this; game code uses the record's own codec.
// It lives above every record it names: the legacy record belongs to core/.

#include "core/LastingProgress.h"
#include "core/SaveLoadSystem.h"
#include "cref/CrefSaveReference.h"
#include "economy/MoneyCommit.h"
#include "save/MainSaveLoad.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// One of the twelve save records.
using SaveRecord = std::variant<Tavel::Cref::CrefBOOLSaveReference, Tavel::Cref::CrefDOUBLESaveReference,
                                Tavel::Cref::CrefFLOATSaveReference, Tavel::Cref::CrefINTSaveReference,
                                Tavel::Cref::CrefLONGSaveReference, Tavel::Cref::CrefULONGSaveReference,
                                Tavel::Cref::CrefSTRINGSaveReference, Tavel::Cref::CrefTransformSaveReference,
                                MainSaveLoad, SaveLoadSystem, LastingProgress, MoneyCommit>;

/// The record in a save file, whichever it is.
tl::expected<SaveRecord, std::string> ReadSaveRecord(std::span<const std::uint8_t> bytes);
/// The bytes of a save file holding `record`.
std::vector<std::uint8_t> WriteSaveRecord(const SaveRecord& record);
/// The record's class name without namespace, e.g. "CrefINTSaveReference" or "MainSaveLoad".
std::string_view SaveRecordName(const SaveRecord& record);
/// A default record of the kind SaveRecordName calls `name`; nullopt for any other name.
std::optional<SaveRecord> EmptySaveRecord(std::string_view name);
