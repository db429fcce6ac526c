/*
 * Turns the program's arguments into one CommandLine, or into a one-line error that stops at the
 * first problem found. The parser walks the arguments once, left to right: a flag sets its field,
 * an option with a value takes the next argument, converts it and checks its range before storing
 * it. Rules that tie two options together wait until the walk is over, so the order in which
 * options are typed doesn't matter. An option given twice keeps its last value, and one left out
 * keeps the default set in the struct.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace orbisk {

namespace {

// Limits of the numbers a run accepts. A frame step below kMinDt would leave
// the clock standing still in float seconds; the caps keep a mistyped number
// from running for ever (a billion frames is half a year of play at 60 fps).
constexpr double kMinDt = 1e-4;
constexpr double kMaxDt = 1.0;
constexpr double kMaxSeconds = 1e7;
constexpr std::int64_t kMaxFrames = 1'000'000'000;
constexpr std::string_view kMinDtText = "0.0001";
constexpr std::string_view kMaxSecondsText = "10000000";
// Drawing scales a window run accepts: a quarter of the pixels up to four times them.
constexpr double kMinScale = 0.25;
constexpr double kMaxScale = 4.0;

// The text must end in a null character, as strtod reads up to one. The option's name serves only
// the error message.
tl::expected<double, std::string> ParseNumber(std::string_view option, const char* text) {
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a value left by an earlier call
    // would make a good number look out of range.
    errno = 0;
    double v = std::strtod(text, &end);
    // The four tests catch different input: no number at all (an empty text or "abc"), something
    // left after it ("5s"), a value too large for a double ("1e999"), and the words "inf" and
    // "nan", which strtod accepts. Refusing NaN here matters to the callers: it compares false
    // with both limits and would pass their range checks.
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        return tl::unexpected(std::string(option) + " needs a number, got '" + text + "'");
    return v;
}

tl::expected<std::int64_t, std::string> ParseWhole(std::string_view option, const char* text) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    // Base 10 stops at the first character that isn't a digit, so "1.5", "1e3" and "0x10" are
    // refused for what is left over, while "010" is ten.
    if (end == text || *end != '\0' || errno == ERANGE || v < 0)
        return tl::unexpected(std::string(option) + " needs a whole number of zero or more, got '" + text +
                              "'");
    return static_cast<std::int64_t>(v);
}

} // namespace

// Ranges and defaults are written out by hand here, so a changed limit or default must be changed
// in this text too.
std::string UsageText() {
    return "usage: orbisk [options]\n"
           "  --headless           run without a window\n"
           "  --data-dir DIR       keep saves in DIR (default: the per-user data folder)\n"
           "  --assets DIR         read the game's data files from DIR\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --frames N           stop after N frames\n"
           "  --dt SECONDS         fixed frame time of a headless run (default 1/60)\n"
           "  --frame-times MODE   headless frame times: fixed (--dt each, the default), jitter (a mix of\n"
           "                       8-100 ms frames, as a browser gives) or stalls (jitter and stalls of\n"
           "                       0.25-1 s, as a hidden tab gives); drawn from --seed\n"
           "  --seed N             seed of the random numbers, so runs repeat\n"
           "  --script FILE        play the timed pointer events of a JSON script\n"
           "  --level FILE         play this level file instead of the game's levels\n"
           "  --import-save FILE   replace the saves with the save code in FILE (checked first)\n"
           "  --hand               show the recording hand, which follows the mouse (any level)\n"
           "  --now SECONDS        the time of day at start (seconds since 1970), running with game time\n"
           "  --dump-state FILE    write the game state as JSON at the end ('-': standard output)\n"
           "  --screenshot FILE    draw --frames N frames (default 1) at 1/60 s each, save the last as PNG, "
           "exit\n"
           "  --msaa auto|on|off   multisampling (default auto: on only on a GPU on an ordinary screen)\n"
           "  --scale S            draw S pixels per window pixel, 0.25 to 4 (default 1)\n"
           "  --help               show this text\n";
}

tl::expected<CommandLine, std::string> ParseCommandLine(std::span<const char* const> args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Takes the argument after the current option and moves i onto it, so the loop's own step
        // then passes over it. Whatever stands there is taken, even if it starts with dashes:
        // "--level --hand" asks for a level file named "--hand". It returns the raw pointer
        // because the number parsers need null-terminated text.
        auto value = [&]() -> tl::expected<const char*, std::string> {
            if (i + 1 >= args.size()) return tl::unexpected(std::string(a) + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--hand") {
            cl.hand = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error
            // instead of the help flag.
            cl.help = true;
        } else if (a == "--data-dir" || a == "--assets" || a == "--dump-state" || a == "--screenshot" ||
                   a == "--script" || a == "--level" || a == "--import-save") {
            // The option's name picks the field to assign. The last branch, dumpState, takes
            // whatever no other branch names, so an option added to the condition above needs its
            // own branch here as well.
            auto v = value();
            if (!v) return tl::unexpected(v.error());
            if (**v == '\0') return tl::unexpected(std::string(a) + " needs a non-empty value");
            (a == "--data-dir"      ? cl.dataDir
             : a == "--assets"      ? cl.assetDir
             : a == "--screenshot"  ? cl.screenshot
             : a == "--script"      ? cl.script
             : a == "--level"       ? cl.level
             : a == "--import-save" ? cl.importSave
                                    : cl.dumpState) = std::string(*v);
        } else if (a == "--frame-times") {
            auto v = value();
            if (!v) return tl::unexpected(v.error());
            const std::optional<FrameTimeMode> mode = ParseFrameTimeMode(*v);
            if (!mode)
                return tl::unexpected("--frame-times takes fixed, jitter or stalls, got '" + std::string(*v) +
                                      "'");
            cl.frameTimes = *mode;
        } else if (a == "--msaa") {
            auto v = value();
            if (!v) return tl::unexpected(v.error());
            // The choice is written straight into cl.msaa; the result only says whether the word
            // was known.
            if (!ParseMsaaChoice(*v, cl.msaa))
                return tl::unexpected("--msaa takes auto, on or off, got '" + std::string(*v) + "'");
        } else if (a == "--scale") {
            auto v = value();
            if (!v) return tl::unexpected(v.error());
            auto n = ParseNumber(a, *v);
            if (!n) return tl::unexpected(n.error());
            if (*n < kMinScale || *n > kMaxScale)
                return tl::unexpected("--scale must lie in [0.25, 4], got '" + std::string(*v) + "'");
            cl.scale = static_cast<float>(*n);
        } else if (a == "--now") {
            auto v = value();
            if (!v) return tl::unexpected(v.error());
            auto n = ParseNumber(a, *v);
            if (!n) return tl::unexpected(n.error());
            if (*n < 0) return tl::unexpected("--now must be 0 or later, got '" + std::string(*v) + "'");
            cl.now = *n;
        } else if (a == "--seconds" || a == "--dt") {
            auto v = value();
            if (!v) return tl::unexpected(v.error());
            auto n = ParseNumber(a, *v);
            if (!n) return tl::unexpected(n.error());
            // The range is checked on the double, before it is narrowed to float. The lower limit
            // also keeps dt above zero, which the division after the loop relies on.
            if (a == "--dt" && (*n < kMinDt || *n > kMaxDt))
                return tl::unexpected("--dt must lie in [" + std::string(kMinDtText) + ", 1], got '" + *v +
                                      "'");
            if (a == "--seconds" && (*n < 0 || *n > kMaxSeconds))
                return tl::unexpected("--seconds must lie in [0, " + std::string(kMaxSecondsText) +
                                      "], got '" + *v + "'");
            if (a == "--dt")
                cl.dt = static_cast<float>(*n);
            else
                cl.seconds = *n;
        } else if (a == "--frames" || a == "--seed") {
            auto v = value();
            if (!v) return tl::unexpected(v.error());
            auto n = ParseWhole(a, *v);
            if (!n) return tl::unexpected(n.error());
            // Only the frame count has a cap. A seed may be any whole number that fits in a signed
            // 64-bit integer.
            if (a == "--frames" && *n > kMaxFrames)
                return tl::unexpected("--frames must be at most " + std::to_string(kMaxFrames) + ", got '" +
                                      *v + "'");
            if (a == "--frames")
                cl.frames = *n;
            else
                cl.seed = static_cast<std::uint64_t>(*n);
        } else {
            return tl::unexpected("unknown option '" + std::string(a) + "' (see --help)");
        }
    }
    // This asks whether the options were given, not what they hold, so "--seconds 0 --frames 0" is
    // refused too.
    if (cl.seconds && cl.frames)
        return tl::unexpected(std::string("give either --seconds or --frames, not both"));
    // Seconds and step can each be in range and still make too long a run: 10000000 seconds at the
    // default 1/60 is 600 million frames and passes, but at --dt 0.001 it is ten billion and is
    // refused.
    if (cl.seconds && *cl.seconds / static_cast<double>(cl.dt) > static_cast<double>(kMaxFrames))
        return tl::unexpected("--seconds at this --dt is more than " + std::to_string(kMaxFrames) +
                              " frames");
    if (cl.screenshot && cl.headless)
        return tl::unexpected(
            std::string("--screenshot draws the game: it needs the window, not --headless"));
    return cl;
}

} // namespace orbisk
