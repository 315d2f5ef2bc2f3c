/*
 * Turns lists of command line strings into an AppOptions through the static Parse and checks the
 * result. One test parses valid lists into the same object several times, so values left over from
 * an earlier parse would show. The other gives one faulty list per case and compares the start of
 * the error text.
 */
#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"

namespace {

using Args = std::vector<std::string>;

TEST(AppOptionsTest, FlagsAreRead) {
    eng::AppOptions o;
    std::string err;
    // --width=640 joins the value with an equals sign, while the other options take it as the next
    // argument, so both spellings are covered.
    ASSERT_TRUE(eng::AppOptions::Parse(
        {"--headless", "--scene", "Level", "--seconds", "2.5", "--exec", "run.txt", "--seed", "7",
         "--width=640", "--height", "480", "--fullscreen", "--touch", "--gles"},
        o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Level");
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_TRUE(o.secondsGiven);
    EXPECT_EQ(o.exec, "run.txt");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.touch);
    EXPECT_TRUE(o.gles);

    // o still holds the first parse here. An empty list has to bring back the defaults, or scene
    // would stay "Level" and seconds 2.5.
    ASSERT_TRUE(eng::AppOptions::Parse({}, o, err));
    EXPECT_FALSE(o.gles);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.scene, "Sandbox");
    EXPECT_DOUBLE_EQ(o.seconds, 3);
    EXPECT_FALSE(o.secondsGiven);
    EXPECT_EQ(o.frames, -1);
    EXPECT_FALSE(o.touch);

    ASSERT_TRUE(eng::AppOptions::Parse({"--screenshot", "shot.png"}, o, err));
    EXPECT_EQ(o.frames, 1);  // the first frame unless told
    ASSERT_TRUE(eng::AppOptions::Parse({"--screenshot", "shot.png", "--frames", "30"}, o, err));
    EXPECT_EQ(o.frames, 30);
}

TEST(AppOptionsTest, MistakesAreNamed) {
    const std::pair<Args, const char*> cases[] = {
        {{"--scene"}, "--scene needs a value"},
        {{"--seconds", "soon"}, "--seconds expects a number of seconds from 0 to 86400, not \"soon\""},
        {{"--seconds", "-1"}, "--seconds expects"},
        {{"--seconds", "nan"}, "--seconds expects"},
        {{"--width", "0"}, "--width expects a number of pixels from 1 to 16384, not \"0\""},
        {{"--height", "12x"}, "--height expects"},
        {{"--seed", "-3"}, "--seed expects a whole number, not \"-3\""},
        {{"--frames", "1.5"}, "--frames expects a whole number of frames"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--gles=1"}, "--gles takes no value"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--screenshot needs at least one frame"},
        {{"--exec", ""}, "--exec needs a file"},
        {{"--windowed"}, "unknown option \"--windowed\""},
    };
    for (const auto& [args, expected] : cases) {
        eng::AppOptions o;
        std::string err;
        EXPECT_FALSE(eng::AppOptions::Parse(args, o, err)) << args[0];
        // Only as many characters as expected holds are compared, so a case may give just the
        // start of a message, as "--height expects" does.
        EXPECT_EQ(err.substr(0, std::string(expected).size()), expected) << err;
    }
}

}  // namespace
