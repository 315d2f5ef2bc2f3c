/*
 * Turns command line arguments into an AppOptions, or into an error text for the user. Parse walks
 * the arguments once, accepts values as "--flag value" or "--flag=value", and stops at the first
 * mistake. Numbers are checked for stray characters and range before they are stored, so the
 * narrowing casts cannot lose anything. Rules that involve two options are applied after the walk,
 * when the order in which they were given no longer matters.
 */
#include "engine/app/AppOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

bool Whole(const std::string& s, long long lo, long long hi, long long& out) {
    // strtoll would turn an empty text into 0 with its end pointer in the right place, so this
    // case needs its own check.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    // The end check refuses trailing characters such as "12x". The errno check matters when hi is
    // the largest value: an overflowing number is clamped to that limit and would pass the range
    // test alone.
    return end == s.c_str() + s.size() && errno == 0 && out >= lo && out <= hi;
}

}  // namespace

// The defaults and limits in this text are written by hand, so a change to an option's default
// must be repeated here.
const char* AppOptions::Usage() {
    return "usage: gloamwick [--headless] [--scene NAME] [--seconds S] [--exec FILE] [--seed N]\n"
           "                 [--width W] [--height H] [--fullscreen] [--gles] [--screenshot FILE --frames N] "
           "[--touch] [--verbose]\n"
           "  --headless         no window: fixed frames of 1/60 s, then a one-line summary\n"
           "  --scene NAME       scene to start in (content/scenes/NAME.json or a .json path; default "
           "Sandbox)\n"
           "  --seconds S        how long to run (headless default 3; with --exec: an upper limit)\n"
           "  --exec FILE        console script to run; the run ends with the script\n"
           "  --seed N           seed of the game's random numbers\n"
           "  --width W, --height H   window (or headless screen) size in pixels (default 1280 x 720)\n"
           "  --fullscreen       full-screen window\n"
           "  --gles             draw through an OpenGL ES 3.0 context (the phone's API) instead of GL 3.3\n"
           "  --touch            show the on-screen touch controls (the mouse acts as one finger)\n"
           "  --screenshot FILE  save a PNG of frame N (--frames N, default 1), then quit\n"
           "  --frames N         run exactly N frames\n"
           "  --verbose          show info lines of the log too\n";
}

// On failure error holds the message and out keeps whatever was read up to then, so callers should
// use out only when this returns true.
bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    // Starts from the defaults, so nothing is left over from an earlier use of out.
    out = AppOptions{};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only: "--scene=a=b" gives the flag "--scene" and the value
        // "a=b". Arguments without the leading "--" are left whole.
        if (const size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            // Moves i on, so the loop does not read the value as a flag. The next argument is
            // taken whatever it looks like, which lets "--seconds -1" reach the range check and
            // its clearer message.
            value = args[++i];
            return true;
        };
        // Makes "--headless=no" an error instead of quietly switching the option on.
        auto noValue = [&]() -> bool {
            if (!inlineValue) return true;
            error = flag + " takes no value";
            return false;
        };
        long long n = 0;
        if (flag == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (flag == "--fullscreen") {
            if (!noValue()) return false;
            out.fullscreen = true;
        } else if (flag == "--gles") {
            if (!noValue()) return false;
            out.gles = true;
        } else if (flag == "--touch") {
            if (!noValue()) return false;
            out.touch = true;
        } else if (flag == "--verbose") {
            if (!noValue()) return false;
            out.verbose = true;
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on, so a mistake later in the line is still reported instead of the
            // help.
            out.help = true;
        } else if (flag == "--scene") {
            if (!takeValue()) return false;
            // An empty value can come from "--scene=" or from a quoted empty argument.
            if (value.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
            out.scene = value;
        } else if (flag == "--exec") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--exec needs a file";
                return false;
            }
            out.exec = value;
        } else if (flag == "--screenshot") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--screenshot needs a file";
                return false;
            }
            out.screenshot = value;
        } else if (flag == "--seconds") {
            if (!takeValue()) return false;
            char* end = nullptr;
            const double s = std::strtod(value.c_str(), &end);
            // An empty text would read as 0, and strtod also accepts "inf" and "nan", so each is
            // refused by its own test. Forms such as "1e3" are valid and mean 1000.
            if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(s) || s < 0 ||
                s > 86400) {
                error = "--seconds expects a number of seconds from 0 to 86400, not \"" + value + "\"";
                return false;
            }
            out.seconds = s;
            // Recorded apart from the number because the main loop treats a given limit
            // differently from the default, even when both have the same value.
            out.secondsGiven = true;
        } else if (flag == "--seed") {
            if (!takeValue()) return false;
            // The seed is read as a signed number, so the upper half of the unsigned 64-bit range
            // is not accepted.
            if (!Whole(value, 0, INT64_MAX, n)) {
                error = "--seed expects a whole number, not \"" + value + "\"";
                return false;
            }
            out.seed = static_cast<std::uint64_t>(n);
        } else if (flag == "--width" || flag == "--height") {
            if (!takeValue()) return false;
            if (!Whole(value, 1, 16384, n)) {
                error = flag + " expects a number of pixels from 1 to 16384, not \"" + value + "\"";
                return false;
            }
            (flag == "--width" ? out.width : out.height) = static_cast<int>(n);
        } else if (flag == "--frames") {
            if (!takeValue()) return false;
            // The upper limit also keeps the count within a 32-bit long.
            if (!Whole(value, 0, 100000000, n)) {
                error = "--frames expects a whole number of frames, not \"" + value + "\"";
                return false;
            }
            out.frames = static_cast<long>(n);
        } else {
            // Quotes the argument as typed, because flag has already lost any "=value" part.
            error = "unknown option \"" + args[i] + "\"";
            return false;
        }
    }
    // A negative count means none was given, so a screenshot alone runs one frame. An explicit 0
    // is not replaced but refused below, since there would be no frame to save.
    if (!out.screenshot.empty() && out.frames < 0) out.frames = 1;
    if (!out.screenshot.empty() && out.frames == 0) {
        error = "--screenshot needs at least one frame";
        return false;
    }
    return true;
}

}  // namespace eng
