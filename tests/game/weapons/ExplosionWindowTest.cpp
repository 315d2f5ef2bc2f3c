#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/GameProgram.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;

// Share of the box's pixels (in fractions of the picture from the top left) that glow like fire:
// bright, red and green well over blue.
float Fiery(const std::string& file, float left, float top, float right, float bottom) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!eng::PngFile::Read(file, w, h, px) || w != kWidth || h != kHeight) return -1;
    const int x0 = static_cast<int>(left * w), x1 = static_cast<int>(right * w);
    const int y0 = static_cast<int>(top * h), y1 = static_cast<int>(bottom * h);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            n += p[0] > 220 && p[1] > 170 && p[2] < p[1] - 30;
        }
    return static_cast<float>(n) / static_cast<float>((x1 - x0) * (y1 - y0));
}

// The grenade thrown at the range wall in a window, however slowly the window draws: the script's
// waits are game time, so the picture taken a moment after the fuse shows the fireball at the wall's
// foot, and the one before it none.
TEST(ExplosionWindowTest, TheFireballShowsAtTheWallAMomentAfterTheFuse) {
    XvfbDisplay x;
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gloamwick-explosion-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto run = testsupport::RunGameProgram(
        "--seconds 200 --width " + std::to_string(kWidth) + " --height " + std::to_string(kHeight) +
            " --exec " + std::string(GLOAMWICK_SOURCE_DIR) + "/tests/game/weapons/explosion_shot.gls",
        dir.string());
    ASSERT_TRUE(run.exited) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<float> times;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(R"({"variable":"time","value":)", 0) == 0)
            times.push_back(std::stof(line.substr(line.find(':', 12) + 1)));
    ASSERT_EQ(times.size(), 2u) << run.output;
    EXPECT_NEAR(times[1] - times[0], 3.3f, 0.02f) << "a second of waiting is a second of game time";
    // The blast's corner of the view: the wall's foot under the crosshair.
    const float before = Fiery((dir / "explosion_0.png").string(), 0.35f, 0.5f, 0.65f, 0.9f);
    const float during = Fiery((dir / "explosion_3.png").string(), 0.35f, 0.5f, 0.65f, 0.9f);
    ASSERT_GE(before, 0) << "explosion_0.png";
    ASSERT_GE(during, 0) << "explosion_3.png";
    EXPECT_LT(before, 0.01f) << "nothing burns before the fuse has run";
    EXPECT_GT(during, 0.05f) << "the fireball";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
