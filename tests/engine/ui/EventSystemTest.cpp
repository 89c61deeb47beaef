/*
 * Checks how injected pointer and key input is turned into events on UI objects. A test places
 * graphics, attaches handlers that append "name:event" to one shared log, injects input in screen
 * pixels and compares the whole log, so both the receivers and the order of events are tested.
 * Raycasts pick the topmost graphic, and from there a press or a drag goes to the nearest object
 * that handles it. Since the log is global, it has to be cleared before each new sequence.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace uitest {
namespace {

// Shared by all handler classes below, so that events of different objects appear in one order.
std::vector<std::string> g_log;

// Records every pointer event it receives, prefixed by its object's name.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    // Also keeps where the press began, which differs from the pointer's current position because
    // a drag starts only after some movement.
    void OnBeginDrag(const PointerEventData& e) override {
        Note("begin");
        pressPositions.push_back(e.pressPosition);
    }
    void OnDrag(const PointerEventData& e) override {
        Note("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }
    void Note(const char* what) { g_log.push_back(gameObject()->name() + ":" + what); }
    // Holds one entry for each OnDrag, in order of arrival.
    std::vector<glm::vec2> deltas;
    std::vector<glm::vec2> pressPositions;
};

// Takes presses and clicks only, like a button.
class ClickOnly : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void OnPointerDown(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":down"); }
    void OnPointerUp(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":up"); }
    void OnPointerClick(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":click"); }
};

// Takes drags only, like a scroll area or the steering slide area.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":begin"); }
    void OnDrag(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":drag"); }
    void OnEndDrag(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":end"); }
};

using Log = std::vector<std::string>;

class UiEventSystemTest : public UiTest {
protected:
    // The log outlives a single test, so it is emptied here. A covers x -150..50 and B x -50..150,
    // both y -100..100, which lets x = -120 reach only A and x = 120 only B.
    void SetUp() override {
        UiTest::SetUp();
        g_log.clear();
        // Two overlapping squares: B is drawn after A, so it is on top where they overlap (x -50..50).
        a = MakeGraphic("A", canvas, {-50, 0}, {200, 200});
        b = MakeGraphic("B", canvas, {50, 0}, {200, 200});
    }
    // Takes a position in canvas units from the centre, converts it to screen pixels and names the
    // graphic hit there, or gives "none" when the raycast returns null.
    std::string HitName(glm::vec2 canvasPos) {
        Graphic* g = events().RaycastTopmost(Screen(canvasPos));
        return g ? g->gameObject()->name() : "none";
    }
    Graphic* a = nullptr;
    Graphic* b = nullptr;
};

TEST_F(UiEventSystemTest, RaycastPicksTheTopmostTarget) {
    EXPECT_EQ(HitName({0, 0}), "B");
    EXPECT_EQ(HitName({-120, 0}), "A");
    EXPECT_EQ(HitName({400, 0}), "none");
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(HitName({0, 0}), "A");
    // A child is drawn over its parent.
    MakeGraphic("A.child", a, {0, 0}, {20, 20});
    // The child is centred on A, at canvas x -50, and reaches only from -60 to -40. That is why it
    // is not among the hits counted at x = 0 below.
    EXPECT_EQ(HitName({-50, 0}), "A.child");
    // A later canvas with a lower sorting order stays below.
    Canvas* low = MakeCanvas("Low", -1);
    MakeGraphic("LowCover", low, {0, 0}, {1000, 1000});
    // LowCover spans the whole area, yet its canvas sorts below the main one, so A still wins.
    EXPECT_EQ(HitName({0, 0}), "A");
    Canvas* high = MakeCanvas("High", 5);
    MakeGraphic("HighCover", high, {0, 0}, {10, 10});
    EXPECT_EQ(HitName({0, 0}), "HighCover");
    EXPECT_EQ(events().RaycastAll(Screen({0, 0})).size(), 4u);  // HighCover, A, B, LowCover
}

TEST_F(UiEventSystemTest, RaycastSkipsWhatCannotBeHit) {
    // Each way of hiding B is undone before the next one, so that the fall through to A has one
    // cause at a time.
    b->SetRaycastTarget(false);
    EXPECT_EQ(HitName({0, 0}), "A");
    b->SetRaycastTarget(true);

    b->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0}), "A");
    b->SetEnabled(true);

    b->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "A");
    b->gameObject()->SetActive(true);

    // A transparent graphic still catches the pointer (touch areas rely on it).
    b->SetColor({1, 1, 1, 0});
    EXPECT_EQ(HitName({0, 0}), "B");

    // Groups: a non-blocking group lets rays through its whole subtree, unless a child group
    // ignores its parents.
    auto* group = b->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Graphic* inner = MakeGraphic("B.inner", b, {-50, 0}, {40, 40});  // canvas x -20..20
    EXPECT_EQ(HitName({0, 0}), "A");
    // A ends at x = 50, so nothing lies behind B here.
    EXPECT_EQ(HitName({100, 0}), "none");
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitName({0, 0}), "B.inner");
    // A disabled group no longer shields its object from the groups above, so B's non-blocking
    // group applies to the inner graphic again.
    innerGroup->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0}), "A");
}

TEST_F(UiEventSystemTest, ClickNeedsDownAndUpOnTheSameTarget) {
    a->gameObject()->AddComponent<ClickOnly>();
    b->gameObject()->AddComponent<ClickOnly>();
    Tap(Screen({-120, 0}));
    EXPECT_EQ(g_log, (Log{"A:down", "A:up", "A:click"}));

    g_log.clear();
    events().InjectPointerDown(0, Screen({-120, 0}));
    // A took the press, so A gets the release as well. B hears nothing, and there is no click
    // because the pointer is no longer over A.
    events().InjectPointerUp(0, Screen({120, 0}));  // released over B
    EXPECT_EQ(g_log, (Log{"A:down", "A:up"}));

    // Leaving and coming back before the release still clicks: nothing took the drag.
    g_log.clear();
    events().InjectPointerDown(0, Screen({-120, 0}));
    events().InjectPointerMove(0, Screen({120, 0}));
    events().InjectPointerMove(0, Screen({-110, 0}));
    events().InjectPointerUp(0, Screen({-110, 0}));
    EXPECT_EQ(g_log, (Log{"A:down", "A:up", "A:click"}));

    // An up without a down does nothing.
    g_log.clear();
    // Pointer 3 was never pressed, so there is no target to tell.
    events().InjectPointerUp(3, Screen({-120, 0}));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(UiEventSystemTest, DragStartsPastTheThresholdAndReportsDeltas) {
    auto* probe = a->gameObject()->AddComponent<Probe>();
    events().InjectPointerDown(0, Screen({-120, 0}));
    events().InjectPointerMove(0, Screen({-116, 0}));  // 4 px: still a press
    EXPECT_EQ(g_log, (Log{"A:down"}));
    // This lies (12, 3) from the press, past the threshold. One move causes both the begin and the
    // first drag.
    events().InjectPointerMove(0, Screen({-108, 3}));
    events().InjectPointerMove(0, Screen({-100, 3}));
    events().InjectPointerUp(0, Screen({-100, 3}));
    // The click still arrives after a drag, because A took both the press and the drag and the
    // release is over A.
    EXPECT_EQ(g_log, (Log{"A:down", "A:begin", "A:drag", "A:drag", "A:up", "A:click", "A:end"}));
    ASSERT_EQ(probe->deltas.size(), 2u);
    // The first drag runs from (-116, 0) to (-108, 3). The 4 pixels moved before the threshold was
    // passed are not part of it.
    EXPECT_EQ(probe->deltas[0], glm::vec2(8, 3));  // since the previous event, not since the press
    EXPECT_EQ(probe->deltas[1], glm::vec2(8, 0));
    EXPECT_EQ(probe->pressPositions[0], Screen({-120, 0}));

    // The drag keeps going to its object after the pointer has left it.
    g_log.clear();
    events().InjectPointerDown(0, Screen({-120, 0}));
    // A single long move is enough to start the drag. With the release outside A, the click is
    // missing this time.
    events().InjectPointerMove(0, Screen({600, 0}));
    events().InjectPointerUp(0, Screen({600, 0}));
    EXPECT_EQ(g_log, (Log{"A:down", "A:begin", "A:drag", "A:up", "A:end"}));
}

TEST_F(UiEventSystemTest, EventsBubbleToTheNearestHandler) {
    // B has no handler; its parent does. A disabled handler on the way is passed over.
    Graphic* child = MakeGraphic("Child", b, {0, 0}, {50, 50});
    auto* skipped = b->gameObject()->AddComponent<ClickOnly>();
    skipped->SetEnabled(false);
    RectTransform* holder = MakeRect("Holder", canvas);
    // Moves B and its child below the holder, which puts the disabled handler on B between the
    // tapped graphic and the enabled one.
    b->transform()->SetParent(holder->transform(), true);
    holder->gameObject()->AddComponent<ClickOnly>();
    // The rectangle's centre is already in screen pixels, so it does not go through Screen().
    Tap(child->rectTransform()->GetScreenRect().center());
    EXPECT_EQ(g_log, (Log{"Holder:down", "Holder:up", "Holder:click"}));
}

TEST_F(UiEventSystemTest, ADragTakenByAParentCancelsTheChildsClick) {
    RectTransform* area = MakeRect("Area", canvas, {0, 0}, {1080, 1920});
    area->gameObject()->AddComponent<DragOnly>();
    Graphic* button = MakeGraphic("Button", area, {0, 0}, {300, 300});
    button->gameObject()->AddComponent<ClickOnly>();
    events().InjectPointerDown(0, Screen({0, 0}));
    // Area takes the drag with this move. Button is sent its up at once, between Area's begin and
    // first drag, so that it does not stay pressed.
    events().InjectPointerMove(0, Screen({20, 0}));
    events().InjectPointerMove(0, Screen({30, 0}));
    events().InjectPointerUp(0, Screen({30, 0}));
    // The release at x = 30 is still inside Button, which spans -150..150. The click is therefore
    // missing because of the drag, not because of the position, and Button gets no second up.
    EXPECT_EQ(g_log, (Log{"Button:down", "Area:begin", "Button:up", "Area:drag", "Area:drag", "Area:end"}));
}

TEST_F(UiEventSystemTest, PointersAreTrackedSeparately) {
    auto* pa = a->gameObject()->AddComponent<Probe>();
    auto* pb = b->gameObject()->AddComponent<Probe>();
    events().InjectPointerDown(0, Screen({-120, 0}));
    events().InjectPointerDown(1, Screen({120, 0}));
    EXPECT_EQ(events().pressedPointerCount(), 2);
    // The pointers move and lift in a different order from the presses, so state shared between
    // them would show up as an event on the wrong object or as a wrong delta.
    events().InjectPointerMove(1, Screen({140, 0}));
    events().InjectPointerMove(0, Screen({-120, -30}));
    events().InjectPointerUp(1, Screen({140, 0}));
    EXPECT_EQ(events().pressedPointerCount(), 1);
    EXPECT_TRUE(events().IsPointerOverUI(0));
    events().InjectPointerUp(0, Screen({-120, -30}));
    // Both releases happen over the object pressed, at x = 140 inside B and y = -30 inside A, so
    // both give a click.
    EXPECT_EQ(g_log, (Log{"A:down", "B:down", "B:begin", "B:drag", "A:begin", "A:drag", "B:up", "B:click", "B:end", "A:up",
                          "A:click", "A:end"}));
    EXPECT_EQ(pb->deltas, (std::vector<glm::vec2>{{20, 0}}));
    EXPECT_EQ(pa->deltas, (std::vector<glm::vec2>{{0, -30}}));
    EXPECT_EQ(events().pressedPointerCount(), 0);

    // Cancelling releases without clicks.
    g_log.clear();
    events().InjectPointerDown(0, Screen({-120, 0}));
    // The pressed object still gets its up, so it can leave its pressed state. Afterwards the
    // pointer itself is forgotten.
    events().CancelAllPointers();
    EXPECT_EQ(g_log, (Log{"A:down", "A:up"}));
    EXPECT_EQ(events().GetPointer(0), nullptr);
}

TEST_F(UiEventSystemTest, BackKeyIsAnEventAndAFrameFlag) {
    int backs = 0;
    Subscription s = events().backKeyPressed.Subscribe([&] { ++backs; });
    events().InjectKey(UIKey::Back);
    // The subscriber has already run when InjectKey returns. The flag is for code that polls, and
    // it lasts until the world steps.
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(events().backKeyPressedThisFrame());
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(events().backKeyPressedThisFrame());
}

}  // namespace
}  // namespace uitest
