/*
 * Loads each .glb and .gltf file directly inside the content folder's "models" and checks that it
 * logs no warning, has root nodes, stays within its triangle budget and has no clip of zero
 * length.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/render/ModelAsset.h"
#include "engine/scene/Resources.h"

namespace {

// Every model the game ships loads cleanly, its clip settings included, and keeps to its budget.
TEST(ContentModels, EveryShippedModelLoads) {
    const std::filesystem::path dir = std::filesystem::path(eng::Resources::ContentDir()) / "models";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".glb" && ext != ".gltf") continue;
        const std::string path = "models/" + entry.path().filename().string();
        // A new capture for each model, so a logged line is blamed on the right file.
        eng::LogCapture log;
        std::string error;
        auto m = eng::ModelAsset::LoadAsset(path, &error);
        ASSERT_TRUE(m) << error;
        for (const auto& line : log.Lines())
            EXPECT_LT(static_cast<int>(line.level), static_cast<int>(eng::LogLevel::Warning))
                << path << ": " << line.text;
        EXPECT_FALSE(m->roots.empty()) << path;
        // The limit is exclusive: a model of exactly 5000 triangles fails, or 8000 for the ghost.
        const int budget = entry.path().stem() == "ghost" ? 8000 : 5000;
        EXPECT_LT(m->TriangleCount(), budget) << path;
        for (const auto& c : m->clips) EXPECT_GT(c->length, 0) << path << "#" << c->name;
        ++models;
    }
    // An empty folder would otherwise pass without checking anything.
    EXPECT_GT(models, 0);
}

}  // namespace
