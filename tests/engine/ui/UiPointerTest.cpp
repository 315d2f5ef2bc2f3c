/*
 * Checks which objects receive pointer events and in what order, for touches and for the mouse.
 * Small components append a line to a shared log whenever one of their handlers is called; a test
 * feeds input, runs a frame with Step and compares the log taken since the last look. Most input
 * changes get a frame of their own, because the expected order depends on what each frame sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixtures.h"

namespace uitest {
namespace {

using eng::PointerEvent;
using eng::Vector2;

// Shared by the handler components so that the order of calls across different objects can be
// compared, not just the calls on one of them.
std::vector<std::string> g_Log;

// Handles the events it is told to and writes them down.
class Press : public eng::Component {
public:
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
    // Writes the object's name, the event, the kind of pointer and its id: a touch with id 1 gives
    // "Row:down(t1)", while the mouse gives "m" and its own id.
    void Note(const char* what, const PointerEvent& e) {
        g_Log.push_back(gameObject().Name() + ":" + what + (e.isTouch ? "(t" : "(m") +
                        std::to_string(e.pointerId) + ")");
    }
};
class Drag : public eng::Component {
public:
    void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Note("end", e); }
    void Note(const char* what, const PointerEvent& e) {
        g_Log.push_back(gameObject().Name() + ":" + what);
        // A copy is kept so that a test can examine the event after the frame that sent it.
        last = e;
    }
    PointerEvent last;
};
class Hover : public eng::Component {
public:
    void OnPointerEnter(const PointerEvent&) override { g_Log.push_back(gameObject().Name() + ":enter"); }
    void OnPointerExit(const PointerEvent&) override { g_Log.push_back(gameObject().Name() + ":exit"); }
};

class UiPointerTest : public UiTest {
protected:
    // The log is global and outlives a test, so leftovers of the previous one must go first.
    void SetUp() override { g_Log.clear(); }
    // Hands over the entries and leaves the log empty, so each check covers just what happened
    // since the one before.
    std::vector<std::string> Take() { return std::exchange(g_Log, {}); }
    eng::InputFeed& feed = eng::Input::Feed();
};

TEST_F(UiPointerTest, EnterAndExitFollowTheMouseThroughTheHierarchy) {
    auto& canvas = MakeCanvas();
    auto& panel = MakeImage(canvas.gameObject(), "Panel", {0, 0, 400, 400});
    panel.gameObject().AddComponent<Hover>();
    MakeImage(panel.gameObject(), "A", {0, 0, 100, 100}).gameObject().AddComponent<Hover>();
    MakeImage(panel.gameObject(), "B", {200, 0, 100, 100}).gameObject().AddComponent<Hover>();
    feed.SetMousePosition({50, 50});
    Step();
    // The deepest object is told first, then its ancestors.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:enter", "Panel:enter"}));
    feed.SetMousePosition({250, 50});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:exit", "B:enter"}));  // still over the panel
    // A pointer that rests causes no further enter or exit.
    Step();
    EXPECT_TRUE(Take().empty());
    feed.SetMousePosition({700, 50});
    Step();
    // Exits run in the same order, from the object under the pointer upwards.
    EXPECT_EQ(Take(), (std::vector<std::string>{"B:exit", "Panel:exit"}));
    // A finger enters where it lands and leaves when lifted.
    feed.BeginTouch(2, {50, 50});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:enter", "Panel:enter"}));
    // The mouse has stayed at (700, 50), off the panel, so these exits belong to the finger alone.
    feed.EndTouch(2);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:exit", "Panel:exit"}));
}

// The touch at (20, 20) lands on the icon, which sits in the row, which sits in the list. Presses
// climb to the row's Press and drags climb further to the list's Drag, so one touch can serve two
// objects.
TEST_F(UiPointerTest, PressesGoToTheFirstHandlerUpTheHierarchy) {
    auto& canvas = MakeCanvas();
    auto& list = MakeImage(canvas.gameObject(), "List", {0, 0, 400, 400});
    auto& drag = list.gameObject().AddComponent<Drag>();
    auto& row = MakeImage(list.gameObject(), "Row", {0, 0, 400, 50});
    row.gameObject().AddComponent<Press>();
    MakeImage(row.gameObject(), "Icon", {0, 0, 50, 50});  // no handlers: the row takes its presses

    feed.BeginTouch(1, {20, 20});
    Step();
    feed.MoveTouch(1, {25, 22});  // below the drag threshold
    Step();
    feed.EndTouch(1);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Row:down(t1)", "Row:up(t1)", "Row:click(t1)"}));

    // Dragging the list from a row lets the row go without a click.
    feed.BeginTouch(1, {20, 20});
    Step();
    // A move of 40 is enough to start a drag. In that one frame the list begins, the row gets its
    // up without a click, and the list gets its first drag.
    feed.MoveTouch(1, {20, 60});
    Step();
    EXPECT_EQ(drag.last.pressPosition, Vector2(20, 20));
    // The delta is the movement since the previous frame, 60 - 20 = 40, whereas pressPosition
    // stays where the finger landed.
    EXPECT_EQ(drag.last.delta, Vector2(0, 40));
    EXPECT_TRUE(drag.last.dragging);
    // It names the object that handles the drag, not the icon under the finger.
    EXPECT_EQ(drag.last.dragged, &list.gameObject());
    feed.MoveTouch(1, {20, 80});
    Step();
    feed.EndTouch(1);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Row:down(t1)", "List:begin", "Row:up(t1)", "List:drag",
                                                "List:drag", "List:end"}));

    // The mouse's other buttons press too, as pointers of their own.
    feed.SetMousePosition({30, 30});
    // This button reports under pointer id -2 and marked as mouse, which sets it apart from
    // touches in the log.
    feed.Hold("mouse 1");
    Step();
    feed.Release("mouse 1");
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Row:down(m-2)", "Row:up(m-2)", "Row:click(m-2)"}));

    // A disabled handler is passed over.
    row.gameObject().GetComponent<Press>()->SetEnabled(false);
    feed.BeginTouch(1, {20, 20});
    Step();
    feed.EndTouch(1);
    Step();
    // The list above has no press handler, and the finger did not move, so there is nothing to
    // drag either.
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiPointerTest, ALockedCursorIsNotAPointer) {
    auto& canvas = MakeCanvas();
    MakeImage(canvas.gameObject(), "Row", {0, 0, 400, 50}).gameObject().AddComponent<Press>();
    eng::MouseMode::SetCursorLocked(true);
    feed.SetMousePosition({20, 20});
    feed.Hold("mouse 0");
    Step();
    feed.Release("mouse 0");
    Step();
    EXPECT_TRUE(Take().empty());
    // The position is inside the row, yet a locked cursor counts as being over nothing.
    EXPECT_FALSE(eng::IsPointerOverUi(PointerEvent::kMousePointer));
    // The answer changes without another Step, so the lock is taken into account when the question
    // is asked. The checks above do not abort the test, so the cursor is unlocked even if they
    // fail.
    eng::MouseMode::SetCursorLocked(false);
    EXPECT_TRUE(eng::IsPointerOverUi(PointerEvent::kMousePointer));
}

}  // namespace
}  // namespace uitest
