/*
 * Walks the enabled root canvases twice a frame, once before pointers are routed and once before
 * drawing, and flattens them into one list of graphics with their geometry, group state and clip.
 * That list is in drawing order, so rendering reads it forwards and hit tests read it backwards.
 * Canvases, fading graphics and held joysticks are kept as Refs, which are checked for null before
 * use. Raycasts answer from the latest Refresh, so a layout change made since then is not seen
 * until the next one.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/MouseMode.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {

// Where an object sits in hierarchy order: scene, root index, then sibling indices.
void HierarchyKey(const GameObject& o, std::vector<int>& key) {
    // Indices are collected from the object up to its root, then the scene, and reversed: the
    // second child of root 3 in scene 0 gives 0, 3, 1. A scene not found among the loaded ones
    // counts as 0.
    key.clear();
    for (const GameObject* p = &o; p; p = p->Parent()) key.push_back(p->SiblingIndex());
    int scene = 0;
    if (Engine* e = Engine::Current()) {
        const auto loaded = e->Scenes().Loaded();
        for (size_t i = 0; i < loaded.size(); ++i)
            if (loaded[i] == o.GetScene()) scene = static_cast<int>(i);
    }
    key.push_back(scene);
    std::reverse(key.begin(), key.end());
}

}  // namespace

UiSystem::UiSystem() {
    // The input takes its snapshot at the start of the frame; the pointers are routed right after.
    Engine& e = Engine::Get();
    e.GetSubsystem<InputSystem>();
    // The engine runs its hooks only while it lives, and this system lives as long as the engine.
    e.AddFrameStartHook([this] { FrameStart(); });
}

UiSystem::~UiSystem() = default;

Vector2 UiSystem::ScreenSize() const {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void UiSystem::AddCanvas(Canvas& c) {
    // Adding a canvas twice keeps its first place, which decides ties in the sort.
    for (auto& r : m_Canvases)
        if (r.get() == &c) return;
    m_Canvases.emplace_back(&c);
}

void UiSystem::RemoveCanvas(Canvas& c) {
    // Entries whose canvas is gone are swept out along with the one asked for.
    m_Canvases.erase(std::remove_if(m_Canvases.begin(), m_Canvases.end(),
                                    [&](const Ref<Canvas>& r) { return !r || r.get() == &c; }),
                     m_Canvases.end());
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    SortedCanvases(out);
    return out;
}

void UiSystem::SortedCanvases(std::vector<Canvas*>& out) const {
    size_t used = 0;
    for (const auto& r : m_Canvases) {
        Canvas* c = r.get();
        if (!c || c->IsDestroyed() || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        // Entries are reused from call to call so that their key vectors keep their memory. Those
        // past `used` are leftovers of an earlier call and must stay out of the sort and the
        // result.
        if (used == m_CanvasOrder.size()) m_CanvasOrder.emplace_back();
        CanvasEntry& e = m_CanvasOrder[used];
        e.canvas = c;
        e.index = used++;
        HierarchyKey(c->gameObject(), e.key);
    }
    // Ties keep the order of joining (std::stable_sort would take a buffer every frame).
    std::sort(m_CanvasOrder.begin(), m_CanvasOrder.begin() + static_cast<std::ptrdiff_t>(used),
              [](const CanvasEntry& a, const CanvasEntry& b) {
                  if (a.canvas->sortingOrder != b.canvas->sortingOrder)
                      return a.canvas->sortingOrder < b.canvas->sortingOrder;
                  // Vectors compare element by element and a prefix sorts first, so an object
                  // comes before its own descendants.
                  if (a.key != b.key) return a.key < b.key;
                  return a.index < b.index;
              });
    out.clear();
    for (size_t i = 0; i < used; ++i) out.push_back(m_CanvasOrder[i].canvas);
}

// Rebuilds m_Items and m_Shown from nothing, so references into Items() do not outlive this call.
void UiSystem::Refresh() {
    m_Items.clear();
    m_Shown.clear();
    const Vector2 screen = ScreenSize();
    SortedCanvases(m_Visiting);
    for (Canvas* c : m_Visiting)
        Visit(c->gameObject(), c->RootGeometry(screen), CanvasGroup::State{}, Clip{}, true);
    // A held stick that the walk above did not reach is recentred, which is why this has to follow
    // the visits; sticks no longer held then leave the list.
    for (auto& r : m_Held) {
        Joystick* j = r.get();
        if (j && j->IsHeld() && std::find(m_Shown.begin(), m_Shown.end(), j) == m_Shown.end()) j->Recenter();
    }
    m_Held.erase(std::remove_if(m_Held.begin(), m_Held.end(),
                                [](const Ref<Joystick>& r) { return !r || !r->IsHeld(); }),
                 m_Held.end());
}

void UiSystem::TrackHeld(Joystick& j) {
    for (auto& r : m_Held)
        if (r.get() == &j) return;
    m_Held.emplace_back(&j);
}

// Group and clip are passed by value, so what one child narrows does not leak into its siblings.
// An inactive object ends its whole branch.
void UiSystem::Visit(GameObject& o, const UiGeometry& parent, CanvasGroup::State group, Clip clip,
                     bool root) {
    if (o.IsDestroyed() || !o.ActiveSelf()) return;
    // A disabled nested canvas hides everything below it, while other disabled components are
    // merely skipped one by one. Root canvases were already checked by SortedCanvases.
    if (!root)
        if (const Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
    const UiGeometry g =
        root ? parent : UiRect::ChildGeometry(parent, o.GetComponent<UiRect>(), o.transform());
    group = CanvasGroup::Apply(o, group);
    clip.rect = RectMask2D::Apply(o, g, clip.rect, clip.clipped);
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed() || !c->Enabled()) continue;
        // Layout groups and sliders act before the children are visited, so changes they make to
        // child rects count in this same pass.
        if (auto* layout = dynamic_cast<LayoutGroup*>(c.get())) layout->Arrange(g.local);
        if (auto* slider = dynamic_cast<Slider*>(c.get())) slider->UpdateVisuals();
        if (auto* s = dynamic_cast<Selectable*>(c.get())) s->RefreshState(group.interactable);
        // Parents are added before their children and earlier siblings before later ones, so a
        // later item lies on top.
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()))
            m_Items.push_back({Ref<Graphic>(graphic), g, group, clip.clipped, clip.rect});
        if (auto* stick = dynamic_cast<const Joystick*>(c.get())) m_Shown.push_back(stick);
    }
    // Children may be added by callbacks later in the frame; walk by index.
    for (size_t i = 0; i < o.Children().size(); ++i) Visit(*o.Children()[i], g, group, clip, false);
}

// The item may be older than the latest callbacks, so destroyed, enabled and active are asked of
// the live object, while geometry, group and clip are those stored by Refresh.
GameObject* UiSystem::Catches(const Item& it, Vector2 screen) {
    const Graphic* g = it.graphic.get();
    if (!g || g->IsDestroyed() || !g->raycastTarget || !it.group.blocksRaycasts || !g->Enabled())
        return nullptr;
    if (!g->gameObject().ActiveInHierarchy() || !it.geometry.Contains(screen)) return nullptr;
    if (it.clipped && !it.clip.Contains(screen)) return nullptr;
    return &g->gameObject();
}

GameObject* UiSystem::Raycast(Vector2 screen) const {
    // Counts down with an unsigned index: the test compares before decrementing, so the body sees
    // size - 1 down to 0, and an empty list is skipped.
    for (size_t i = m_Items.size(); i-- > 0;)
        if (GameObject* o = Catches(m_Items[i], screen)) return o;
    return nullptr;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 screen) const {
    std::vector<GameObject*> out;
    for (size_t i = m_Items.size(); i-- > 0;)
        if (GameObject* o = Catches(m_Items[i], screen)) out.push_back(o);
    return out;
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
    // Negative ids mean the mouse. A locked cursor points at nothing, so it is over no element.
    if (pointerId < 0) {
        if (MouseMode::CursorLocked()) return false;
        return Raycast(Input::MousePosition()) != nullptr;
    }
    for (const Touch& t : Input::Touches())
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    // A finger no longer among the touches is tested at the last position the router holds for it;
    // an id the router does not know gives false.
    Vector2 p;
    return m_Router.LastPosition(pointerId, p) && Raycast(p) != nullptr;
}

void UiSystem::FrameStart() {
    // Layout first, so that the router tests pointers against this frame's positions.
    Refresh();
    m_Router.Process(*this);
}

void UiSystem::TrackFade(Graphic& g) {
    for (auto& r : m_Fading)
        if (r.get() == &g) return;
    m_Fading.emplace_back(&g);
}

void UiSystem::Animate(float dt) {
    const float unscaled = Time::UnscaledDelta();
    // Finished fades are erased after the loop, not inside it, so the iteration stays valid.
    for (auto& r : m_Fading)
        if (Graphic* g = r.get()) g->TickFade(dt, unscaled);
    m_Fading.erase(std::remove_if(m_Fading.begin(), m_Fading.end(),
                                  [](const Ref<Graphic>& r) { return !r || !r->IsFading(); }),
                   m_Fading.end());
}

void UiSystem::Render() {
    // Laid out again because game code may have moved, added or hidden things since the frame
    // started.
    Refresh();
    m_Drawn.Clear();
    for (const Item& it : m_Items) {
        const Graphic* g = it.graphic.get();
        // Fully transparent items are left out of the drawing but can still catch pointers, since
        // Catches does not look at alpha.
        if (!g || g->IsDestroyed() || !g->Enabled() || it.group.alpha <= 0) continue;
        if (it.clipped) m_Drawn.PushClip(it.clip);
        g->Populate(m_Drawn, it.geometry, it.group.alpha);
        if (it.clipped) m_Drawn.PopClip();
    }
    for (const DrawQuad2D& q : m_Immediate.Quads()) m_Drawn.Add(q);
    // Emptied once copied, even without a renderer, so that quads do not pile up over frames.
    m_Immediate.Clear();
    if (Engine* e = Engine::Current())
        if (RenderSystem* r = e->FindSubsystem<RenderSystem>()) {
            // The window may have more pixels than the input reports (high-density screens).
            const Vector2 screen = ScreenSize(), target = r->ScreenSize();
            // An input size of 1280x720 on a 2560x1440 target gives k = 2, moving a corner from
            // (100, 50) to (200, 100). A zero input size falls back to 1 instead of dividing by
            // it.
            const Vector2 k = screen.x > 0 && screen.y > 0 ? target / screen : Vector2(1);
            DrawList2D& overlay = r->Overlay();
            // Each quad is copied before scaling, so LastDrawn() stays in the input's pixels.
            for (DrawQuad2D q : m_Drawn.Quads()) {
                if (k != Vector2(1)) {
                    for (auto& c : q.corners) c *= k;
                    if (q.clipped)
                        q.clip = {q.clip.x * k.x, q.clip.y * k.y, q.clip.width * k.x, q.clip.height * k.y};
                }
                overlay.Add(std::move(q));
            }
        }
}

// Gives false when there is no engine or it has no interface system.
bool IsPointerOverUi(int pointerId) {
    Engine* e = Engine::Current();
    if (!e) return false;
    UiSystem* ui = e->FindSubsystem<UiSystem>();
    return ui && ui->IsPointerOverUi(pointerId);
}

}  // namespace eng
