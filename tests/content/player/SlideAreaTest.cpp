/*
 * Feeds pointer and key events to the gameplay slide area in a bare world and checks what the game
 * reads back. Presses and drags act on the area at once, changing its touch count, position and
 * pending delta; the next frame turns the pending delta, or a held key, into the movement for that
 * frame. The input manager then scales that movement by the sensitivity, so a test injects events
 * first, steps a frame and reads last.
 */
#include <gtest/gtest.h>

#include "content/player/GameplayInput.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/player/InputManager.h"
#include "game/player/SlideArea.h"

using namespace Quillo::InputControllers;

namespace {

// The gameplay input layer alone in a world, on a 540 x 960 screen (canvas scale 0.5) with no
// camera (the default orthographic size, 5: a full-height drag is 10 units).
struct SlideAreaTest : ::testing::Test {
    void SetUp() override {
        engine::Time::Reset();
        // Key and pointer state is global, not part of the world, so it is cleared here and again
        // in TearDown; a key left held would replace the drags of a later test.
        engine::Input::ReleaseAll();
        engine::ui::UISystem::Get().SetScreenSize({540, 960});
        Quillo::Content::BuildGameplayInput();
        area = InputManager::singleton->m_slideArea.get();
        downs = area->onPointerDownAction.Subscribe([this] { ++downCount; });
        slides = area->onHorizontalSlideAction.Subscribe([this] { ++slideCount; });
        world.Step(1.0 / 60.0);
    }
    void TearDown() override { engine::Input::ReleaseAll(); }
    engine::ui::EventSystem& events() { return engine::ui::EventSystem::Get(); }
    void Frame() { world.Step(1.0 / 60.0); }
    // Presses pointer `id` mid-screen and drags it by `pixels` (well past the drag threshold).
    void PressAndDrag(glm::vec2 pixels, int id = 1) {
        events().InjectPointerDown(id, kCentre);
        events().InjectPointerMove(id, kCentre + pixels);
    }

    static constexpr glm::vec2 kCentre{270, 480};
    // Declared before the subscriptions, so it is destroyed after them.
    engine::World world;
    SlideArea* area = nullptr;
    engine::Subscription downs, slides;
    int downCount = 0, slideCount = 0;
};

}  // namespace

TEST_F(SlideAreaTest, TouchCountFollowsFingersAndNeverGoesBelowZero) {
    events().InjectPointerDown(1, kCentre);
    events().InjectPointerDown(2, kCentre + glm::vec2(50, 0));
    EXPECT_EQ(area->touchCount(), 2);
    EXPECT_EQ(downCount, 2);
    events().InjectPointerUp(1, kCentre);
    // One of two fingers is still down, so the area goes on moving; only the second release ends
    // it.
    EXPECT_TRUE(area->isMoving());
    EXPECT_TRUE(InputManager::isMoving());
    events().InjectPointerUp(2, kCentre);
    EXPECT_FALSE(area->isMoving());
    // Without the floor at zero the count would drop to -1, and the next real press would bring it
    // just to 0.
    area->OnPointerUp({});  // a stray release
    EXPECT_EQ(area->touchCount(), 0);

    // Disabling forgets a finger still down.
    events().InjectPointerDown(3, kCentre);
    area->SetEnabled(false);
    area->SetEnabled(true);
    EXPECT_EQ(area->touchCount(), 0);
}

TEST_F(SlideAreaTest, TouchPositionIsInScreenPixelsFromThePivot) {
    events().InjectPointerDown(1, {405, 720});
    // The pivot is mid-screen: 405 - 270 = 135 and 720 - 480 = 240. The ratio divides by half the
    // screen, so 135 / 270 and 240 / 480 both give 0.5.
    EXPECT_FLOAT_EQ(area->touchPosition.x, 135.0f);
    EXPECT_FLOAT_EQ(area->touchPosition.y, 240.0f);
    EXPECT_FLOAT_EQ(InputManager::touchPosRatio().x, 0.5f);
    EXPECT_FLOAT_EQ(InputManager::touchPosRatio().y, 0.5f);
    events().InjectPointerUp(1, {405, 720});
    EXPECT_EQ(area->touchPosition, glm::vec2(0.0f));
    EXPECT_EQ(area->touchPosRatio, glm::vec2(0.0f));

    // A rectangle the point cannot be placed in: counted, but no event and no new position.
    area->m_rectTransform->transform()->SetLocalScale(glm::vec3(0.0f));
    engine::ui::PointerEventData e;
    e.position = {400, 400};
    area->OnPointerDown(e);
    EXPECT_EQ(area->touchCount(), 1);
    // Still the one event from the first press; the failed press added a touch but raised nothing.
    EXPECT_EQ(downCount, 1);
    EXPECT_EQ(area->touchPosition, glm::vec2(0.0f));
}

TEST_F(SlideAreaTest, ADragMovesForExactlyOneFrame) {
    PressAndDrag({96, 0});  // a tenth of the screen height: 1 unit
    // The drag event fills pointerDelta() immediately, while delta() changes only in a frame,
    // which also empties the pending value.
    EXPECT_FLOAT_EQ(area->pointerDelta().x, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(area->delta().x, 1.0f);
    EXPECT_TRUE(area->moved());
    EXPECT_EQ(area->pointerDelta(), glm::vec2(0.0f));
    Frame();  // the finger is held still: no drag event, no movement
    EXPECT_EQ(area->delta(), glm::vec2(0.0f));
    EXPECT_FALSE(area->moved());
    EXPECT_TRUE(area->isMoving());

    // Several drags in one frame: the last one wins.
    events().InjectPointerMove(1, kCentre + glm::vec2(96 + 48, 0));
    events().InjectPointerMove(1, kCentre + glm::vec2(96 + 48 + 24, 0));
    Frame();
    // The last move is 24 pixels, 24 / 96 = 0.25 units; adding both moves would give 0.75.
    EXPECT_FLOAT_EQ(area->delta().x, 0.25f);
    // Slide events are raised per drag, not per frame: one from the first drag and two from this
    // frame.
    EXPECT_EQ(slideCount, 3);
}

TEST_F(SlideAreaTest, HorizontalOnlyDropsTheVerticalPart) {
    // Drags are in pixels and deltas in units, so -48 pixels become -0.5. With horizontalOnly on,
    // a purely vertical drag raises no slide event either.
    struct Case {
        bool horizontalOnly;
        glm::vec2 drag;
        glm::vec2 delta;
        int slides;
    } cases[] = {
        {true, {96, 96}, {1, 0}, 1},
        {true, {0, 96}, {0, 0}, 0},
        {false, {96, -48}, {1, -0.5f}, 1},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag.x);
        area->horizontalOnly = c.horizontalOnly;
        slideCount = 0;
        // A fresh pointer for each case, released at its end, keeps one case's touch out of the
        // next.
        PressAndDrag(c.drag, ++id);
        Frame();
        EXPECT_FLOAT_EQ(area->delta().x, c.delta.x);
        EXPECT_FLOAT_EQ(area->delta().y, c.delta.y);
        EXPECT_EQ(slideCount, c.slides);
        events().InjectPointerUp(id, kCentre + c.drag);
    }
}

TEST_F(SlideAreaTest, HeldKeysReplaceTheDragUntilReleased) {
    engine::Input::SetKeyState(engine::KeyCode::RightArrow, true);
    Frame();
    // A held key moves at 2 units per second, about 0.033 in a frame of 1/60 s.
    EXPECT_FLOAT_EQ(area->delta().x, 2.0f * engine::Time::deltaTime());
    engine::Input::SetKeyState(engine::KeyCode::RightArrow, false);
    engine::Input::SetKeyState(engine::KeyCode::A, true);
    PressAndDrag({96, 0});
    Frame();
    // The key wins over the one-unit drag to the right, which stays pending instead of being
    // dropped.
    EXPECT_FLOAT_EQ(area->delta().x, -2.0f * engine::Time::deltaTime());
    EXPECT_EQ(area->delta().y, 0.0f);
    // The drag made meanwhile is applied in the first frame after the key is let go.
    engine::Input::SetKeyState(engine::KeyCode::A, false);
    Frame();
    EXPECT_FLOAT_EQ(area->delta().x, 1.0f);
}

TEST_F(SlideAreaTest, MoveDeltaScalesWithTheSensitivity) {
    PressAndDrag({96, 0});
    Frame();
    InputManager::SetSensitivity(1.5f);
    // The sensitivity is applied on reading, so a change shows at once, without another frame: the
    // stored delta of 1 reads as 1.5 and then as 0.
    EXPECT_FLOAT_EQ(InputManager::moveDelta().x, 1.5f);
    InputManager::SetSensitivity(0.0f);
    EXPECT_EQ(InputManager::moveDelta(), glm::vec2(0.0f));
}

TEST_F(SlideAreaTest, ASecondInputManagerRemovesItself) {
    InputManager* first = InputManager::singleton.get();
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("SecondInput");
    second->AddComponent<InputManager>();
    Frame();
    EXPECT_EQ(InputManager::singleton.get(), first);
    // The reference tests false once its object is destroyed, so this shows that the whole object
    // went, not just the component.
    EXPECT_FALSE(second);
}
