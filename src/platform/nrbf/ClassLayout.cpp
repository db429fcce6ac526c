#include "platform/nrbf/ClassLayout.h"

#include <array>
#include <string>

namespace orbisk::nrbf {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

/// True when `rest` (the text after a comma) is a library attribute we bind without.
bool IsLibraryAttribute(std::string_view rest) {
    static constexpr std::array<std::string_view, 3> kAttributes = {
        "Version=", "Culture=", "PublicKeyToken="};
    rest = Trim(rest);
    for (std::string_view attribute : kAttributes) {
        if (rest.substr(0, attribute.size()) == attribute) return true;
    }
    return false;
}

/// The type name with every ", Version=…", ", Culture=…" and ", PublicKeyToken=…" cut out.
std::string WithoutLibraryAttributes(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        if (name[i] == ',' && IsLibraryAttribute(name.substr(i + 1))) {
            ++i;
            while (i < name.size() && name[i] != ',' && name[i] != ']') ++i;
            continue;
        }
        out.push_back(name[i]);
        ++i;
    }
    return out;
}

} // namespace

std::string_view SimpleLibraryName(std::string_view fullName) {
    return Trim(fullName.substr(0, fullName.find(',')));
}

bool SameTypeName(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // Only assembly-qualified names can differ in attributes alone.
    if (a.find(',') == std::string_view::npos && b.find(',') == std::string_view::npos) return false;
    return WithoutLibraryAttributes(a) == WithoutLibraryAttributes(b);
}

} // namespace orbisk::nrbf
