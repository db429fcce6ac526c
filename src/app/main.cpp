// Entry point: parses the command line and runs the game headless (tests,
// replays, balancing) or, when a display is available, in a window.

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#if ORBISK_HAS_WINDOW
#include "app/WindowRunner.h"
#endif

#include <cstdio>
#include <span>

int main(int argc, char** argv) {
    auto cl =
        orbisk::ParseCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (!cl) {
        std::fprintf(stderr, "orbisk: %s\n", cl.error().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(orbisk::UsageText().c_str(), stdout);
        return 0;
    }
    if (cl->headless) return orbisk::RunHeadless(*cl);
#if ORBISK_HAS_WINDOW
    return orbisk::RunWindow(*cl);
#else
    std::fputs("orbisk: this build has no window (GLFW or GL ES was missing); run with --headless\n", stderr);
    return 2;
#endif
}
