#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/GameProgram.h"

namespace {

// Coordinates from the top left, as the pictures are looked at (the file reads bottom row first).
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    const std::uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; }
    float Luma(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    }
    float Mean(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += Luma(x, y);
        return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
    }
    // Share of the box's pixels where red clearly leads.
    float Red(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = At(x, y);
                n += p[0] > 140 && p[0] > p[1] + 80;
            }
        return static_cast<float>(n) / static_cast<float>((x1 - x0) * (y1 - y0));
    }
    // Share of the box's pixels brighter than `luma`.
    float Above(float luma, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Luma(x, y) > luma;
        return static_cast<float>(n) / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

// The real program in a window walks to four places of the level (the script the level's pictures
// are made with) and each picture must show a lit place in the dark: the flashlight's disc in the
// middle, the world dark round it but not black, the interface on top.
TEST(LevelWindowTest, FourPlacesOfTheLevelShowInTheFlashlight) {
    XvfbDisplay x;
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gloamwick-level-shots-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto run = testsupport::RunGameProgram("--scene InGame_Gloamwick2 --seconds 120 --exec " +
                                                     std::string(GLOAMWICK_SOURCE_DIR) +
                                                     "/tests/game/walkthrough/level_shots.gls",
                                                 dir.string());
    ASSERT_TRUE(run.exited) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;

    struct Place {
        const char* file;
        float minCentre;  // mean luma of the middle of the flashlight's disc
    };
    const Place places[] = {
        {"level_shot_start.png", 90},        // the chest of drawers and the wall behind it
        {"level_shot_key_door.png", 60},     // the office door across the corridor
        {"level_shot_escape_door.png", 40},  // the barred door at the far end of the hall
        {"level_shot_ghost.png", 110},       // the ghost's pale shroud fills the beam
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.file);
        Picture pic;
        ASSERT_TRUE(eng::PngFile::Read((dir / p.file).string(), pic.w, pic.h, pic.px));
        ASSERT_EQ(pic.w, 1280);
        ASSERT_EQ(pic.h, 720);
        const float centre = pic.Mean(560, 300, 720, 420);
        const float corners = (pic.Mean(0, 600, 200, 720) + pic.Mean(1080, 160, 1280, 300)) / 2;
        EXPECT_GT(centre, p.minCentre) << "the beam lights what is in front";
        EXPECT_LT(corners, centre / 2) << "darkness round the beam";
        EXPECT_LT(pic.Above(250, 0, 0, 1280, 720), 0.05f) << "nothing blown out";
        EXPECT_GT(pic.Red(36, 32, 320, 44), 0.8f) << "the health bar over the view";
    }
    // The shroud: a tall pale shape under the crosshair, from the head down to the hem.
    Picture ghost;
    ASSERT_TRUE(eng::PngFile::Read((dir / "level_shot_ghost.png").string(), ghost.w, ghost.h, ghost.px));
    EXPECT_GT(ghost.Above(120, 600, 300, 680, 560), 0.8f);
    if (const char* keep = std::getenv("GLOAMWICK_RENDER_SHOTS"))
        for (const Place& p : places)
            fs::copy_file(dir / p.file, fs::path(keep) / p.file, fs::copy_options::overwrite_existing);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
