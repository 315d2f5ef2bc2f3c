/*
 * Checks which object a screen point hits when several overlap. The order comes from the hierarchy
 * and the canvases' sorting order, while raycastTarget and canvas groups decide who can be hit at
 * all. Most tests change the scene and probe it through Hit, which refreshes the interface before
 * each raycast; the last one goes through fed input and Step instead.
 */
#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/ui/CanvasGroup.h"

namespace uitest {
namespace {

class UiRaycastTest : public UiTest {
protected:
    // Refreshing first lets a test change the scene and probe at once. A miss comes back as
    // "none", so a failed check prints a readable name.
    std::string Hit(eng::Vector2 p) {
        Ui().Refresh();
        eng::GameObject* o = Ui().Raycast(p);
        return o ? o->Name() : "none";
    }
};

TEST_F(UiRaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    auto& canvas = MakeCanvas();
    auto& back = MakeImage(canvas.gameObject(), "Back", {0, 0, 400, 400});
    MakeImage(back.gameObject(), "BackChild", {50, 50, 100, 100});
    MakeImage(canvas.gameObject(), "Front", {300, 300, 200, 200});
    EXPECT_EQ(Hit({10, 10}), "Back");
    EXPECT_EQ(Hit({60, 60}), "BackChild");
    // Back reaches to 400 and Front starts at 300, so both cover this point and the later sibling
    // wins.
    EXPECT_EQ(Hit({350, 350}), "Front");
    EXPECT_EQ(Hit({450, 450}), "Front");
    EXPECT_EQ(Hit({700, 100}), "none");
    // RaycastAll is called without Hit, so the refresh has to be done here.
    Ui().Refresh();
    const auto all = Ui().RaycastAll({350, 350});
    ASSERT_EQ(all.size(), 2u);
    // The list runs from the topmost object down, which puts the one hidden below second.
    EXPECT_EQ(all[1]->Name(), "Back");
}

// The images are 100, 200 and 300 wide from the same corner, so each probe further out loses the
// topmost one. High is made first, which shows that sorting order outranks creation; between equal
// orders the later canvas wins.
TEST_F(UiRaycastTest, CanvasesStackBySortingOrderThenHierarchyOrder) {
    auto& high = MakeCanvas("High", 5);
    auto& low = MakeCanvas("Low", 0);
    auto& lowLater = MakeCanvas("LowLater", 0);
    MakeImage(high.gameObject(), "OnHigh", {0, 0, 100, 100});
    MakeImage(low.gameObject(), "OnLow", {0, 0, 300, 300});
    MakeImage(lowLater.gameObject(), "OnLowLater", {0, 0, 200, 200});
    EXPECT_EQ(Hit({50, 50}), "OnHigh");
    EXPECT_EQ(Hit({150, 150}), "OnLowLater");
    EXPECT_EQ(Hit({250, 250}), "OnLow");
    Ui().Refresh();
    const auto order = Ui().Canvases();
    ASSERT_EQ(order.size(), 3u);
    // Canvases are listed from back to front, the reverse of the raycast order.
    EXPECT_EQ(order[0], &low);
    EXPECT_EQ(order[2], &high);

    high.SetEnabled(false);  // a disabled canvas neither draws nor catches pointers
    EXPECT_EQ(Hit({50, 50}), "OnLowLater");
    lowLater.gameObject().SetActive(false);
    EXPECT_EQ(Hit({50, 50}), "OnLow");
}

TEST_F(UiRaycastTest, RaycastTargetAndCanvasGroupsDecideWhatBlocks) {
    auto& canvas = MakeCanvas();
    MakeImage(canvas.gameObject(), "Floor", {0, 0, 800, 600});
    // This rect fills the canvas but carries no image, so it catches nothing itself and just holds
    // the group.
    auto& panel = MakeRect(canvas.gameObject(), "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto& group = panel.gameObject().AddComponent<eng::CanvasGroup>();
    auto& button = MakeImage(panel.gameObject(), "Button", {100, 100, 100, 100});
    auto& label = MakeImage(button.gameObject(), "Label", {0, 0, 100, 100});
    // The label covers the button exactly and lies on top of it; without this it would be hit in
    // the button's place.
    label.raycastTarget = false;
    EXPECT_EQ(Hit({150, 150}), "Button");

    group.blocksRaycasts = false;
    // The group reaches everything below the panel, so the ray passes the button and lands on the
    // floor.
    EXPECT_EQ(Hit({150, 150}), "Floor");
    // A group that ignores its parents starts afresh.
    auto& inner = button.gameObject().AddComponent<eng::CanvasGroup>();
    inner.ignoreParentGroups = true;
    EXPECT_EQ(Hit({150, 150}), "Button");
    // A disabled group has no say, so the button falls back under the panel's group, which still
    // lets rays through.
    inner.SetEnabled(false);
    EXPECT_EQ(Hit({150, 150}), "Floor");

    group.blocksRaycasts = true;
    group.alpha = 0;  // invisible still blocks, as authored
    EXPECT_EQ(Hit({150, 150}), "Button");
    // The button has no alpha of its own here; the zero comes down from the panel's group.
    EXPECT_FALSE(eng::CanvasGroup::Effective(button.gameObject()).alpha > 0);
}

TEST_F(UiRaycastTest, PointerOverUiFollowsTheTouchesAndTheMouse) {
    auto& canvas = MakeCanvas();
    MakeImage(canvas.gameObject(), "Button", {0, 0, 100, 100});
    eng::Input::Feed().BeginTouch(4, {50, 50});
    eng::Input::Feed().BeginTouch(5, {500, 500});
    eng::Input::Feed().SetMousePosition({90, 10});
    Step();
    EXPECT_TRUE(eng::IsPointerOverUi(4));
    EXPECT_FALSE(eng::IsPointerOverUi(5));
    // Touch 9 was never begun, and an unknown pointer is over nothing.
    EXPECT_FALSE(eng::IsPointerOverUi(9));
    EXPECT_TRUE(eng::IsPointerOverUi(eng::PointerEvent::kMousePointer));
    // The button ends at 100, so 190 is outside it; the new position counts after the next Step.
    eng::Input::Feed().SetMousePosition({190, 10});
    Step();
    EXPECT_FALSE(eng::IsPointerOverUi(eng::PointerEvent::kMousePointer));
}

}  // namespace
}  // namespace uitest
