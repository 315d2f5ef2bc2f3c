#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The game's command line:
//   gloamwick [--headless] [--scene NAME] [--seconds S] [--exec FILE] [--seed N] [--width W]
//             [--height H] [--fullscreen] [--gles] [--screenshot FILE --frames N] [--touch]
//             [--verbose]
struct AppOptions {
    bool headless = false;
    std::string scene = "Sandbox";
    double seconds = 3;
    bool secondsGiven = false;
    std::string exec;
    std::optional<std::uint64_t> seed;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool gles = false;  // draw through OpenGL ES 3.0, as a phone does
    bool touch = false;
    std::string screenshot;
    long frames = -1;  // -1: not limited by a frame count
    bool verbose = false;
    bool help = false;

    // False with a one-line reason for the first problem.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static const char* Usage();
};

}  // namespace eng
