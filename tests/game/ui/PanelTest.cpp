/*
 * Checks that a panel switches its CanvasGroup's alpha and touch flags and reports only real
 * changes of visibility. The fixture builds a panel in code, records what VisibilityChanged sends
 * in a list, and the tests compare that list with the group's state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/Panel.h"

namespace {

using Tavrin::UserInterface::Panel;

// A panel without an animator, switched through its fade group.
class PanelTest : public ::testing::Test {
protected:
    Panel& Make(bool showOnAwake) {
        eng::GameObject& o = eng::CreateObject("Panel");
        group = &o.AddComponent<eng::CanvasGroup>();
        // The object is inactive while the panel is wired up, so the panel starts only at
        // SetActive(true) below, when its group, start mode and listener are in place. Started
        // earlier, it would miss them, and the event of a panel shown on awake would go
        // unrecorded.
        o.SetActive(false);
        auto& panel = o.AddComponent<Panel>();
        panel.m_CanvasGroup.Reset(group);
        panel.m_ShowOnAwake = showOnAwake;
        panel.VisibilityChanged.AddListener([this](bool shown) { sent.push_back(shown); });
        o.SetActive(true);
        return panel;
    }
    eng::Engine engine;
    eng::CanvasGroup* group = nullptr;
    std::vector<bool> sent;
};

TEST_F(PanelTest, ShowingAShownPanelChangesNothingAndHidingLetsTouchesThrough) {
    Panel& panel = Make(false);
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts) << "a hidden panel ignores touches";
    EXPECT_TRUE(sent.empty()) << "the default mode is not a change";

    EXPECT_TRUE(panel.TryShow(true));
    // The second identical request returns false and sends nothing, so the list still holds a
    // single true.
    EXPECT_FALSE(panel.TryShow(true));
    EXPECT_EQ(sent, std::vector<bool>{true});
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable && group->blocksRaycasts);

    EXPECT_TRUE(panel.TryShow(false));
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
    EXPECT_FALSE(group->interactable || group->blocksRaycasts);
    EXPECT_FALSE(panel.TryRefresh()) << "nothing to refresh without an animator";
}

TEST_F(PanelTest, AShowOnAwakePanelStartsShown) {
    Panel& panel = Make(true);
    EXPECT_TRUE(panel.IsVisible());
    EXPECT_EQ(sent, std::vector<bool>{true});
}

}  // namespace
