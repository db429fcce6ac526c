#include "platform/render/Multisampling.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orbisk {

namespace {

// Screens this dense (device pixels per CSS pixel) hide an edge's steps.
constexpr float kDenseScreen = 2.0f;
// Names in GL_RENDERER strings of drivers that draw on the CPU, lower case.
constexpr std::string_view kSoftwareNames[] = {"llvmpipe", "softpipe", "swiftshader", "software"};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

bool IsSoftwareRenderer(std::string_view glRenderer) {
    const std::string name = Lower(glRenderer);
    return std::any_of(std::begin(kSoftwareNames), std::end(kSoftwareNames),
                       [&](std::string_view n) { return name.find(n) != std::string::npos; });
}

int SamplesFor(MsaaChoice choice, std::string_view glRenderer, float pixelRatio) {
    if (choice == MsaaChoice::On) return kMsaaSamples;
    if (choice == MsaaChoice::Off) return 1;
    if (IsSoftwareRenderer(glRenderer) || pixelRatio >= kDenseScreen) return 1;
    return kMsaaSamples;
}

bool ParseMsaaChoice(std::string_view text, MsaaChoice& out) {
    if (text == "auto")
        out = MsaaChoice::Auto;
    else if (text == "on")
        out = MsaaChoice::On;
    else if (text == "off")
        out = MsaaChoice::Off;
    else
        return false;
    return true;
}

} // namespace orbisk
