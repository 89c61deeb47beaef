/*
 * Turns injected pointer, text and key input into calls on the handler interfaces of UI objects. A
 * pointer event raycasts the root canvases, updates which objects the pointer is over, and then
 * runs the press, drag or click handlers. What must last from one event to the next is kept per
 * pointer id in m_pointers, from the first move or press until the release. Text and edit keys
 * skip the raycast and go to the selected object, while Back is raised as an event of its own.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

template <typename H>
bool HasHandler(const GameObject* go) {
    for (auto& c : go->components()) {
        // The cast goes sideways from the component to the interface, so any component can be a
        // handler by also deriving from it.
        if (dynamic_cast<H*>(c.get()) && !c->destroyed() && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// Runs `f` on every active handler on `go` (not its parents). Targets are gathered first so a
// handler may add or remove components; a target destroyed or disabled on the way is skipped.
template <typename H, typename F>
bool Execute(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) {
        if (dynamic_cast<H*>(c.get()) && !c->destroyed() && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (auto& t : targets) {
        if (Component* c = t.get(); c && !c->destroyed() && c->isActiveAndEnabled()) {
            const OwnerScope scope(c);
            f(*dynamic_cast<H*>(c));
        }
    }
    // True once a handler was found, even if it was destroyed or disabled before its turn.
    return !targets.empty();
}

template <typename H>
GameObject* GetEventHandler(GameObject* go) {
    // The search starts at the object itself, and a null start finds nothing.
    for (GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        if (HasHandler<H>(g)) return g;
    }
    return nullptr;
}

template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, std::forward<F>(f));
    return target;
}

GameObject* ParentOf(GameObject* g) { return g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr; }

}  // namespace

EventSystem& EventSystem::Get() { return World::Get().GetOrAddSystem<EventSystem>(); }

void EventSystem::OnSceneUnload() {
    // Pointers are dropped without up or exit calls, unlike in CancelAllPointers; the selection
    // still goes through the normal deselect path.
    m_pointers.clear();
    SetSelectedGameObject(nullptr);
}

Graphic* EventSystem::RaycastTopmost(glm::vec2 p) {
    UISystem& ui = UISystem::Get();
    ui.UpdateCanvases();
    const std::vector<Canvas*> canvases = ui.RootCanvases();
    // RootCanvases is in draw order, so going backwards tries the topmost canvas first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* g = (*it)->RaycastTopmost(p)) return g;
    }
    return nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 p) {
    UISystem& ui = UISystem::Get();
    ui.UpdateCanvases();
    std::vector<Graphic*> out;
    const std::vector<Canvas*> canvases = ui.RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) (*it)->RaycastAll(p, out);
    return out;
}

void EventSystem::UpdateHover(PointerEventData& p, GameObject* hit) {
    GameObject* old = p.pointerEnter.get();
    if (old == hit) return;
    // The nearest ancestor shared by the old and new object gets neither exit nor enter. Moving
    // from A to B, both children of one panel, exits A and enters B while the panel hears nothing.
    // Without a shared ancestor both chains run all the way up.
    GameObject* common = nullptr;
    if (old && hit) {
        for (GameObject* t = old; t && !common; t = ParentOf(t)) {
            if (hit->transform()->IsChildOf(t->transform())) common = t;
        }
    }
    // Exit handlers get this copy, which still names the old object in pointerEnter; enter
    // handlers see the new one.
    const PointerEventData snapshot = p;
    for (GameObject* t = old; t && t != common; t = ParentOf(t)) {
        Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(snapshot); });
    }
    p.pointerEnter = hit;
    for (GameObject* t = hit; t && t != common; t = ParentOf(t)) {
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
    }
}

void EventSystem::InjectPointerDown(int id, glm::vec2 pos) {
    ++m_pointerDowns;
    PointerEventData p;
    // An entry may exist without a press, left by a hovering pointer; it supplies the previous
    // position for the delta.
    if (auto it = m_pointers.find(id); it != m_pointers.end()) {
        if (it->second.pressed) Release(it->second, false);  // the previous press lost its release
        p = it->second;
        p.delta = pos - p.position;
    }
    p.pointerId = id;
    p.position = pos;
    p.pressPosition = pos;
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;

    Graphic* g = RaycastTopmost(pos);
    GameObject* hit = g ? g->gameObject() : nullptr;
    p.pointerCurrentRaycast = hit;
    UpdateHover(p, hit);

    // Pressing the selected object or something inside it keeps the selection. This comes before
    // OnPointerDown, so a handler that selects its own object there is not undone.
    if (GetEventHandler<ISelectHandler>(hit) != m_selected.get()) SetSelectedGameObject(nullptr);

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // An object that handles clicks but not presses must still be recorded, because Release clicks
    // only the object that took the press.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    p.pointerPress = press;
    p.rawPointerPress = hit;
    p.pointerDrag = GetEventHandler<IDragHandler>(hit);
    m_pointers[id] = p;
}

void EventSystem::InjectPointerMove(int id, glm::vec2 pos) {
    auto it = m_pointers.find(id);
    PointerEventData p;
    if (it != m_pointers.end()) {
        p = it->second;
        p.delta = pos - p.position;
    } else {
        // The first sight of this id is a plain hover, with no earlier position and so a zero
        // delta.
        p.pointerId = id;
    }
    p.position = pos;
    Graphic* g = RaycastTopmost(pos);
    GameObject* hit = g ? g->gameObject() : nullptr;
    p.pointerCurrentRaycast = hit;
    UpdateHover(p, hit);

    if (p.pressed && p.pointerDrag) {
        // Measured from where the press began, so slow movement adds up: three moves of 4 pixels
        // in one direction count as 12.
        if (!p.dragging && glm::length(pos - p.pressPosition) >= dragThreshold) {
            Execute<IBeginDragHandler>(p.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            // Set after OnBeginDrag, which therefore still sees dragging as false; the first
            // OnDrag follows within the same move.
            p.dragging = true;
        }
        if (p.dragging) {
            // When one object takes both the press and the drag, it keeps the press and can still
            // be clicked on release.
            if (p.pointerPress.get() != p.pointerDrag.get()) {
                // The drag belongs to someone else: the press ends here and cannot click any more.
                Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
                p.eligibleForClick = false;
                p.pointerPress = nullptr;
                p.rawPointerPress = nullptr;
            }
            Execute<IDragHandler>(p.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(p); });
        }
    }
    m_pointers[id] = p;
}

void EventSystem::InjectPointerUp(int id, glm::vec2 pos) {
    auto it = m_pointers.find(id);
    // A release without a press is ignored, and any hover state stays as it is.
    if (it == m_pointers.end() || !it->second.pressed) return;
    PointerEventData p = it->second;
    p.delta = pos - p.position;
    p.position = pos;
    Graphic* g = RaycastTopmost(pos);
    p.pointerCurrentRaycast = g ? g->gameObject() : nullptr;
    Release(p, true);
    // Erased by id rather than by the iterator, since the handlers run by Release may have changed
    // the map. The pointer is unknown again until its next move or press.
    m_pointers.erase(id);
}

void EventSystem::Release(PointerEventData& p, bool allowClick) {
    // The handlers for up, click and end of drag all see the state as it was before the fields
    // below are cleared.
    const PointerEventData e = p;
    Execute<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Press and release must lead to the same click handler. Pressing a button's label and lifting
    // over its icon clicks the button; lifting outside it does not.
    if (allowClick && e.eligibleForClick && e.pointerPress &&
        GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.get()) == e.pointerPress.get()) {
        Execute<IPointerClickHandler>(e.pointerPress.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging && e.pointerDrag) Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    // A lifted finger is over nothing any more.
    UpdateHover(p, nullptr);
}

void EventSystem::CancelAllPointers() {
    std::map<int, PointerEventData> pointers;
    // Emptied before any handler runs, so a handler that injects new input cannot disturb this
    // loop.
    pointers.swap(m_pointers);
    for (auto& [id, p] : pointers) {
        if (p.pressed) {
            Release(p, false);
        } else {
            UpdateHover(p, nullptr);
        }
    }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (go == m_selected.get()) return;
    GameObject* old = m_selected.get();
    // Switched before OnDeselect runs, so that handler sees the new selection, and a nested call
    // from it can be noticed below.
    m_selected = go;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (m_selected.get() != go) return;  // a deselect handler chose another selection
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    // Read again because OnSelect may have moved the selection too.
    GameObject* now = m_selected.get();
    const bool textActive = now && HasHandler<ITextInputHandler>(now);
    // Raised only on a change, so going straight from one text field to another raises nothing.
    if (textActive != m_textInputActive) {
        m_textInputActive = textActive;
        textInputActiveChanged.Raise(textActive);
    }
}

void EventSystem::InjectTextInput(std::string_view utf8) {
    // With nothing selected, Execute gets null and the text is dropped.
    Execute<ITextInputHandler>(m_selected.get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::InjectKey(UIKey key) {
    if (key == UIKey::Back) {
        // Back never reaches the selected object; it sets a flag and raises the event instead.
        m_backThisFrame = true;
        backKeyPressed.Raise();
        return;
    }
    Execute<ITextInputHandler>(m_selected.get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

void EventSystem::InjectEditKey(TextEditKey key) {
    switch (key) {
        case TextEditKey::Backspace: InjectKey(UIKey::Backspace); break;
        case TextEditKey::Delete: InjectKey(UIKey::Delete); break;
        case TextEditKey::Left: InjectKey(UIKey::Left); break;
        case TextEditKey::Right: InjectKey(UIKey::Right); break;
        case TextEditKey::Home: InjectKey(UIKey::Home); break;
        case TextEditKey::End: InjectKey(UIKey::End); break;
        // The one key whose name changes: Submit arrives at the handlers as Enter.
        case TextEditKey::Submit: InjectKey(UIKey::Enter); break;
        case TextEditKey::Cancel: InjectKey(UIKey::Cancel); break;
    }
}

const PointerEventData* EventSystem::GetPointer(int id) const {
    auto it = m_pointers.find(id);
    // The result points into the map, so it must not be kept past the release of that pointer.
    return it == m_pointers.end() ? nullptr : &it->second;
}

int EventSystem::pressedPointerCount() const {
    int n = 0;
    for (auto& [id, p] : m_pointers) n += p.pressed ? 1 : 0;
    return n;
}

bool EventSystem::IsPointerOverUI(int id) const {
    const PointerEventData* p = GetPointer(id);
    // Answers from the pointer's last event without a new raycast; an unknown or lifted pointer
    // counts as not over the UI.
    return p && p->pointerCurrentRaycast;
}

}  // namespace engine::ui
