#pragma once
// UTF-8 checks for the text in a stream. The .NET writer turns every string
// into well-formed UTF-8, so bytes that are not are a damaged or forged file,
// and refusing them keeps broken text out of the game and out of JSON dumps.

#include <string_view>

namespace orbisk::nrbf {

/// True when `text` is well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

} // namespace orbisk::nrbf
