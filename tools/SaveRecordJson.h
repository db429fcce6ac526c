#pragma once
// The JSON form of the save records, shared by orbisk-save and the tests. One
// object per record: "record" names the class, the other keys are its members
// in stream order. Numbers come out as the shortest decimal that reads back to
// the same binary value, so a dump and a write round-trip exactly.

#include "core/SaveRecord.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <string>
#include <string_view>

/// The record as one line of JSON, without a newline.
std::string SaveRecordToJsonText(const SaveRecord& record);

/// Parses JSON text for SaveRecordFromJson. Numbers with a fraction or an exponent keep
/// their own digits (as a binary value), so a Single field is rounded once, from them.
tl::expected<nlohmann::json, std::string> ParseSaveRecordJson(std::string_view text);
/// The record a JSON object describes; an error names the field and what it should be.
tl::expected<SaveRecord, std::string> SaveRecordFromJson(const nlohmann::json& value);
/// ParseSaveRecordJson, then SaveRecordFromJson.
tl::expected<SaveRecord, std::string> SaveRecordFromJsonText(std::string_view text);

/// A Single as it appears in the JSON: "1.5", "3.4028235e+38", "-0.0", "\"NaN\"".
std::string SingleToJson(float value);
/// A Double as it appears in the JSON: "0.1", "1e+300", "-0.0", "\"Infinity\"".
std::string DoubleToJson(double value);
