#pragma once
// Whether a frame is drawn with multisampling, and with how many samples.
//
// Multisampling smooths the edges of the board's meshes (the UI and text
// smooth their own edges in the shader). It costs a multisampled target and
// a resolve every frame, which a software driver pays in full on the CPU,
// and on a screen of two or more device pixels per CSS pixel an edge's
// stair steps are too fine to see. So by default it is on only on a GPU on
// an ordinary-density screen; the command line and the page can force it
// either way to compare.

#include <string_view>

namespace orbisk {

/// What the player or a test asked for.
enum class MsaaChoice { Auto, Off, On };

/// Samples per pixel when multisampling is on.
inline constexpr int kMsaaSamples = 4;

/// True for the GL_RENDERER strings of drivers that draw on the CPU (Mesa's llvmpipe and softpipe,
/// SwiftShader, a driver that calls itself software).
bool IsSoftwareRenderer(std::string_view glRenderer);

/// Samples per pixel for `choice` on the driver `glRenderer` at `pixelRatio` device pixels per CSS pixel:
/// kMsaaSamples or 1.
int SamplesFor(MsaaChoice choice, std::string_view glRenderer, float pixelRatio);

/// Parses "auto", "on" or "off"; false for anything else.
bool ParseMsaaChoice(std::string_view text, MsaaChoice& out);

} // namespace orbisk
