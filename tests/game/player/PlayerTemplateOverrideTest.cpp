#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerDeath.h"

namespace {

// A scene may override a list of references that the player template fills: the scene's list is the
// one kept, and the template's fix-ups never write into the list it replaced.
TEST(PlayerTemplateOverride, TheScenesListOfBehavioursReplacesTheTemplates) {
    eng::Engine engine;
    const struct {
        const char* list;
        size_t count;
    } cases[] = {{"[]", 0}, {R"([ { "ref": "/Player", "component": "Tavrin::PlayerMovement" } ])", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const std::string scene =
            std::string(R"({ "objects": [ { "name": "Player", "template": "templates/player.json",
            "components": [ { "type": "Tavrin::PlayerDeath", "m_BehavioursToDisable": )") +
            c.list + " } ] } ] }";
        ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "override.json"));
        auto* death = eng::GameObject::Find("Player")->GetComponent<Tavrin::PlayerDeath>();
        ASSERT_NE(death, nullptr);
        ASSERT_EQ(death->m_BehavioursToDisable.size(), c.count);
        for (const auto& b : death->m_BehavioursToDisable) {
            ASSERT_TRUE(b);
            EXPECT_EQ(b->Type()->name, "Tavrin::PlayerMovement");
        }
        // The template's own references still resolve.
        EXPECT_TRUE(death->m_Camera);
    }
}

}  // namespace
