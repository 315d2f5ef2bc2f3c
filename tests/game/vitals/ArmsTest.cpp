/*
 * Checks how a catalogue of first-person arms answers for indices outside its range, and how the
 * default catalogue is loaded from a content folder named by an environment variable. The first
 * test fills a catalogue in memory; the second writes a temporary one to disk and puts the
 * environment back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/Resources.h"
#include "game/player/FirstPersonArms.h"

namespace Tavrin {
namespace {

TEST(ArmsTest, LooksAreClampedIntoTheCatalogueAndAnEmptyOneHasNone) {
    FirstPersonArms arms;
    EXPECT_EQ(arms.GetFirstPersonArmsCount(), 0);
    EXPECT_EQ(arms.GetFirstPersonArms(0), nullptr);
    EXPECT_EQ(arms.GetFirstPersonArms(-1), nullptr);

    arms.m_FirstPersonArms.resize(2);
    arms.m_FirstPersonArms[0].AccesoryModel = "first";
    arms.m_FirstPersonArms[1].AccesoryModel = "second";
    struct Case {
        int index;
        const char* look;
    };
    // With two looks the valid indices are 0 and 1, so -3 is raised to 0 and 7 is lowered to 1.
    for (const Case& c : {Case{-3, "first"}, Case{0, "first"}, Case{1, "second"}, Case{7, "second"}})
        EXPECT_EQ(arms.GetFirstPersonArms(c.index)->AccesoryModel, c.look) << c.index;
}

// The catalogue comes from the content folder; without one there are no looks.
TEST(ArmsTest, TheDefaultCatalogueIsReadFromTheContent) {
    const auto dir = std::filesystem::temp_directory_path() / "gloamwick_arms_content";
    std::filesystem::create_directories(dir / "catalogues");
    const char* before = std::getenv("GLOAMWICK_CONTENT_DIR");
    // Copied because setenv may invalidate the text getenv returned; afterwards the old pointer is
    // only tested for null.
    const std::string saved = before ? before : "";
    setenv("GLOAMWICK_CONTENT_DIR", dir.c_str(), 1);
    eng::Resources::ClearCache();
    {
        std::filesystem::remove(dir / "catalogues" / "arms.json");
        // The missing file is not remembered: the load below succeeds without the cache being
        // cleared in between.
        EXPECT_EQ(FirstPersonArms::Default(), nullptr);

        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is read.
        std::ofstream(dir / "catalogues" / "arms.json") << R"({ "m_FirstPersonArms": [
            { "AccesoryModel": "" }, { "AccesoryModel": "templates/watch.json" } ] })";
        auto catalogue = FirstPersonArms::Default();
        ASSERT_NE(catalogue, nullptr);
        EXPECT_EQ(catalogue->GetFirstPersonArmsCount(), 2);
        EXPECT_EQ(catalogue->GetFirstPersonArms(1)->AccesoryModel, "templates/watch.json");
        EXPECT_EQ(catalogue->GetFirstPersonArms(0)->AccesoryTemplate(), nullptr) << "no accessory";
        EXPECT_EQ(FirstPersonArms::Default(), catalogue) << "loaded once";
    }
    // The cached catalogue would otherwise outlive its folder and reach later tests.
    eng::Resources::ClearCache();
    // A variable that was unset has to be removed again, since an empty value is not the same as
    // none.
    if (before)
        setenv("GLOAMWICK_CONTENT_DIR", saved.c_str(), 1);
    else
        unsetenv("GLOAMWICK_CONTENT_DIR");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Tavrin
