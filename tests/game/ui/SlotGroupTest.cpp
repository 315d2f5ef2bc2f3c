/*
 * Runs a slot group in a full scene built from JSON text and drives it with simulated touches.
 * Selection shows in four places that have to agree: the group's selected slot, the flag on each
 * slot, the parent of the frame object and the event sent to listeners. The test first reads the
 * state the group reaches by itself, then taps another slot and reads all of it again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "game/ui/Slot.h"
#include "game/ui/SlotGroup.h"

namespace {

using Tavrin::UserInterface::Slot;
using Tavrin::UserInterface::SlotGroup;

// Three slots in a row under a group with a selection frame: the first is selected at start, a tap
// selects another and the frame follows it.
TEST(SlotGroupTest, ATapSelectsTheSlotAndTheFrameFollows) {
    eng::Engine engine;
    eng::Input::Feed().SetScreen(800, 600);
    ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "SlotGroupFixture", "objects": [
      {"name": "Canvas", "components": [{"type": "eng::Canvas", "scaleMode": "ConstantPixelSize"}],
       "children": [
        {"name": "Group", "components": [{"type": "eng::UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Tavrin::UserInterface::SlotGroup", "m_SelectionFrame": {"ref": "/Canvas/Frame", "component": "eng::UiRect"}}],
         "children": [
          {"name": "A", "components": [{"type": "eng::UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100], "anchoredPosition": [0, 0]}, {"type": "eng::Image"}, {"type": "Tavrin::UserInterface::Slot"}]},
          {"name": "B", "components": [{"type": "eng::UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100], "anchoredPosition": [200, 0]}, {"type": "eng::Image"}, {"type": "Tavrin::UserInterface::Slot"}]},
          {"name": "C", "components": [{"type": "eng::UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100], "anchoredPosition": [400, 0]}, {"type": "eng::Image"}, {"type": "Tavrin::UserInterface::Slot"}]}]},
        {"name": "Frame", "active": false, "components": [{"type": "eng::UiRect"}]}]}]})",
                                             "slot-group.json"));
    // No touch has been fed yet, so a selection found after these frames is the group's own doing.
    // The frame object begins inactive under the canvas, so both its parent and its active state
    // must have changed by then.
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
    auto* group = eng::FindFirst<SlotGroup>();
    ASSERT_NE(group, nullptr);
    Slot* a = eng::GameObject::Find("A")->GetComponent<Slot>();
    Slot* b = eng::GameObject::Find("B")->GetComponent<Slot>();
    ASSERT_EQ(group->SelectedSlot(), a);
    EXPECT_TRUE(a->Selected());
    eng::GameObject* frame = eng::GameObject::Find("Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Parent(), &a->gameObject());
    EXPECT_TRUE(frame->ActiveSelf());

    int told = 0;
    // Added after the starting selection, so the count covers the tap alone and must end at
    // exactly 1.
    group->SlotSelected.AddListener([&told](Slot*) { ++told; });
    // Slot B spans x 200 to 300 and y 0 to 100, which puts this touch at its centre and clear of A
    // and C.
    eng::Input::Feed().BeginTouch(1, {250, 50});
    // Frames run between press and release so that the touch is seen held down before it ends.
    for (int i = 0; i < 2; ++i) engine.Step(1.0f / 60);
    eng::Input::Feed().EndTouch(1);
    for (int i = 0; i < 2; ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(group->SelectedSlot(), b);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(frame->Parent(), &b->gameObject());
    EXPECT_EQ(told, 1);
}

}  // namespace
