#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;

// Scenes written into a content directory of the test's own.
class AsyncSceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("gloamwick_async_" + std::to_string(::getpid()));
        fs::create_directories(m_Dir / "scenes");
        m_OldContent = std::getenv("GLOAMWICK_CONTENT_DIR") ? std::getenv("GLOAMWICK_CONTENT_DIR") : "";
        ::setenv("GLOAMWICK_CONTENT_DIR", m_Dir.c_str(), 1);
    }
    void TearDown() override {
        ::setenv("GLOAMWICK_CONTENT_DIR", m_OldContent.c_str(), 1);
        fs::remove_all(m_Dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_Dir / "scenes" / (name + ".json")) << text;
    }
    // A scene of `roots` objects, each with children, big enough to take several frames.
    void WriteBig(const std::string& name, int roots) {
        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < roots; ++i) {
            nlohmann::json kids = nlohmann::json::array();
            for (int k = 0; k < 40; ++k)
                kids.push_back({{"name", "K" + std::to_string(k)}, {"position", {k, 0, i}}});
            objects.push_back({{"name", "R" + std::to_string(i)}, {"children", kids}});
        }
        objects.push_back({{"name", "Last"}, {"components", {{{"type", "eng::BoxCollider"}}}}});
        Write(name, nlohmann::json{{"name", name}, {"objects", objects}}.dump());
    }
    fs::path m_Dir;
    std::string m_OldContent;
};

// The progress rises through the build stage frame by frame, stops at 0.9 while activation is held
// back, and the old scene runs until the new one is activated.
TEST_F(AsyncSceneLoadTest, ProgressIsRealAndActivationWaits) {
    WriteBig("Big", 3000);
    Write("Small", R"({"name": "Small", "objects": [{"name": "Old"}]})");
    eng::Engine engine;
    ASSERT_TRUE(engine.Scenes().Load("Small"));
    auto op = engine.Scenes().LoadAsync("Big");
    op->allowSceneActivation = false;
    std::vector<float> seen;
    // The parse runs on a worker: frames go on, on real time, until it is done.
    for (int f = 0; f < 5000 && (seen.empty() || seen.back() < 0.9f); ++f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.Step(1.0f / 60);
        seen.push_back(op->Progress());
        ASSERT_EQ(engine.Scenes().Active()->Name(), "Small");
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    int between = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
        between += seen[i] > 0.1f && seen[i] < 0.85f;
    }
    EXPECT_GE(between, 2) << "the build stage should span frames";
    for (int f = 0; f < 5; ++f) engine.Step(1.0f / 60);
    EXPECT_FALSE(op->IsDone());
    op->allowSceneActivation = true;
    engine.Step(1.0f / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(engine.Scenes().Active()->Name(), "Big");
    EXPECT_NE(engine.Scenes().Active()->Roots().back(), nullptr);
}

// A broken file, a missing one and a bad object: the load fails, the old scene goes on.
TEST_F(AsyncSceneLoadTest, ABadSceneFailsAndTheOldSceneStays) {
    Write("Small", R"({"name": "Small", "objects": [{"name": "Old"}]})");
    Write("Cut", R"({"name": "Cut", "objects": [{"name": "A"}, )");
    Write(
        "BadField",
        R"({"name": "BadField", "objects": [{"name": "A", "components": [{"type": "eng::NoSuchThing"}]}]})");
    eng::Engine engine;
    ASSERT_TRUE(engine.Scenes().Load("Small"));
    for (const char* name : {"Cut", "Missing", "BadField"}) {
        auto op = engine.Scenes().LoadAsync(name);
        for (int f = 0; f < 5000 && !op->IsDone(); ++f) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.Step(1.0f / 60);
        }
        EXPECT_TRUE(op->IsDone()) << name;
        EXPECT_TRUE(op->Failed()) << name;
        EXPECT_EQ(engine.Scenes().Active()->Name(), "Small") << name;
    }
}

// The engine goes away while the worker still reads the scene and its templates: the shutdown waits
// for the worker and frees what it read (the leak checker of the sanitizer builds sees the rest).
TEST_F(AsyncSceneLoadTest, ShuttingDownMidParseLosesNothing) {
    fs::create_directories(m_Dir / "templates");
    for (int t = 0; t < 20; ++t) {
        nlohmann::json kids = nlohmann::json::array();
        for (int k = 0; k < 200; ++k) kids.push_back({{"name", "T" + std::to_string(k)}});
        std::ofstream(m_Dir / "templates" / ("t" + std::to_string(t) + ".json"))
            << nlohmann::json{{"name", "Tpl"}, {"children", kids}}.dump();
    }
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 2000; ++i)
        objects.push_back({{"name", "R" + std::to_string(i)},
                           {"template", "templates/t" + std::to_string(i % 20) + ".json"}});
    Write("Templated", nlohmann::json{{"name", "Templated"}, {"objects", objects}}.dump());
    // Torn down at once, after the parse, and part way through the build.
    for (int frames : {0, 1, 3}) {
        std::shared_ptr<eng::SceneLoadOperation> kept;
        {
            eng::Engine engine;
            kept = engine.Scenes().LoadAsync("Templated");
            for (int f = 0; f < frames; ++f) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                engine.Step(1.0f / 60);
            }
        }
        // A holder that outlives the engine sees an unfinished load, not a dangling one.
        EXPECT_FALSE(kept->IsDone()) << frames;
    }
}

}  // namespace
