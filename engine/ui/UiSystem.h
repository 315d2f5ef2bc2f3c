#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class Joystick;

// The interface of one engine. At the start of every frame (after the input snapshot) it lays the
// canvases out and routes the pointers (touches and the mouse) to what lies under them; in the
// render phase it lays them out again and draws them, then the immediate-mode list, into the
// renderer's overlay. Headless the same happens, and the drawing is only recorded (LastDrawn()).
class UiSystem : public Subsystem {
public:
    static constexpr int kOrder = 900;  // draws before the renderer (1000) takes the overlay

    UiSystem();
    ~UiSystem() override;
    int Order() const override { return kOrder; }
    void Animate(float dt) override;
    void Render() override;

    // Screen pixels the canvases fill (the input's screen size).
    Vector2 ScreenSize() const;

    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    // Enabled root canvases in drawing order: sortingOrder, then hierarchy order.
    std::vector<Canvas*> Canvases() const;

    // Lays out every canvas and gathers what is drawn and hit (done every frame; tests call it
    // after changing things between frames).
    void Refresh();

    // The topmost raycast target under a screen point, or null.
    GameObject* Raycast(Vector2 screen) const;
    // Every raycast target under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screen) const;
    // Whether the mouse (PointerEvent::kMousePointer) or that finger is over an interface element
    // that catches pointers.
    bool IsPointerOverUi(int pointerId) const;

    // What the last render phase drew: the canvases, then the immediate-mode list.
    const DrawList2D& LastDrawn() const { return m_Drawn; }
    // The immediate-mode pass (eng::Gui) appends here; drawn over the canvases this frame.
    DrawList2D& ImmediateList() { return m_Immediate; }
    // Pointer releases of this frame, for immediate-mode buttons.
    const std::vector<PointerRouter::Release>& Releases() const { return m_Router.Releases(); }

    void TrackFade(Graphic& g);
    // A held stick whose canvas stops showing lets go (the map covering the HUD, say).
    void TrackHeld(Joystick& j);

    struct Item {
        Ref<Graphic> graphic;
        UiGeometry geometry;
        CanvasGroup::State group;
        bool clipped = false;  // by a mask above: drawn and hit only inside `clip`
        Rect clip;
    };
    const std::vector<Item>& Items() const { return m_Items; }

private:
    void FrameStart();
    // The clip of the masks above (screen pixels), when `clipped`.
    struct Clip {
        bool clipped = false;
        Rect rect;
    };
    void Visit(GameObject& o, const UiGeometry& parent, CanvasGroup::State group, Clip clip, bool root);
    // The item's object when it catches a pointer at that point, else null.
    static GameObject* Catches(const Item& it, Vector2 screen);

    // Canvases() into `out` (emptied first), sorted in kept working space.
    void SortedCanvases(std::vector<Canvas*>& out) const;
    struct CanvasEntry {
        Canvas* canvas = nullptr;
        std::vector<int> key;  // hierarchy position
        size_t index = 0;      // order of joining, for ties
    };

    std::vector<Ref<Canvas>> m_Canvases;
    mutable std::vector<CanvasEntry> m_CanvasOrder;
    std::vector<Canvas*> m_Visiting;  // the canvases Refresh walks
    std::vector<Item> m_Items;
    std::vector<Ref<Graphic>> m_Fading;
    std::vector<Ref<Joystick>> m_Held;
    std::vector<const Joystick*> m_Shown;
    DrawList2D m_Drawn, m_Immediate;
    PointerRouter m_Router;
};

// For the game: is that pointer over the interface (touch controls ignore such fingers)?
bool IsPointerOverUi(int pointerId);

}  // namespace eng
