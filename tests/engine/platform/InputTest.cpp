// Input built from SDL events pushed into the queue, as the platform reads them each frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PointerSink.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInputSink.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// One pointer call in a form that can be compared and printed. Positions are compared exactly,
// which works because the expected coordinates are halves and whole numbers that a float holds
// without rounding.
struct PointerCall {
    char kind;  // 'd'own, 'm'ove, 'u'p
    int id;
    glm::vec2 pos;
    bool operator==(const PointerCall&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it in failure messages, so
// a mismatch reads like `d0@(50,300)` instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const PointerCall& c) {
    return os << c.kind << c.id << "@(" << c.pos.x << "," << c.pos.y << ")";
}

// Keeps downs, moves and ups in a single list, so a test checks their order relative to one
// another as well as their contents.
class RecordingPointerSink : public PointerSink {
public:
    void InjectPointerDown(int id, glm::vec2 p) override { calls.push_back({'d', id, p}); }
    void InjectPointerMove(int id, glm::vec2 p) override { calls.push_back({'m', id, p}); }
    void InjectPointerUp(int id, glm::vec2 p) override { calls.push_back({'u', id, p}); }
    std::vector<PointerCall> calls;
};

class RecordingTextSink : public TextInputSink {
public:
    void InjectText(std::string_view utf8) override { text += utf8; }
    void InjectEditKey(TextEditKey k) override { keys.push_back(k); }
    std::string text;
    std::vector<TextEditKey> keys;
};

// Writes both application callbacks into one list, so a test can check how pause and focus changes
// interleave.
class AppNotes : public Component {
public:
    void OnApplicationPause(bool p) override { notes.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { notes.push_back(f ? "focus" : "blur"); }
    std::vector<std::string> notes;
};

// Tests queue made-up SDL events with the helpers and then call `Frame`, which makes the platform
// read the queue. Several events pushed before one `Frame` are handled in that same frame, in the
// order pushed; many tests rely on this. The window is 200 by 400, which the expected positions
// are worked out from.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseOffscreenDrivers();
        PlatformConfig cfg;
        cfg.hidden = true;
        cfg.width = 200;
        cfg.height = 400;
        cfg.audio = false;
        cfg.renderer = false;
        ASSERT_TRUE(platform.Init(cfg));
        // Drop whatever the window announced about itself.
        Frame();
        Input::SetPointerSink(&pointer);
    }
    // The sinks live in the fixture or in a test's body while `Input` is static, so both are
    // detached before they go out of scope. Keys a test left held are released so that they don't
    // carry into the next one.
    void TearDown() override {
        Input::SetPointerSink(nullptr);
        Input::SetTextInputSink(nullptr);
        Input::ReleaseAll();
        platform.Shutdown();
        Screen::Reset();
    }
    void Frame() { platform.RunFrame(world, 1.0 / 60.0); }

    // `SDL_PushEvent` copies the event and returns 1 when it was queued, 0 when a filter dropped
    // it and a negative value on error. A failed ASSERT leaves just this helper: the test is
    // marked as failed but goes on running.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // `x` and `y` are window coordinates from the top left. `which` is the mouse's id; passing
    // `SDL_TOUCH_MOUSEID` imitates the mouse events SDL makes up from touches. Motion and button
    // events use different members of the `SDL_Event` union, hence the two branches.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, and the
    // finger ids can be any number.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Fills in the scancode but leaves the key symbol at zero, so these tests cover input that
    // goes by physical key, not by keyboard layout.
    void Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    // The event carries the id of the platform's own window, as a real one would.
    void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        e.window.windowID = SDL_GetWindowID(platform.window());
        Push(e);
    }

    World world;
    Platform platform;
    RecordingPointerSink pointer;
};

}  // namespace

TEST_F(InputTest, MouseBecomesPointerZeroWithTheOriginBottomLeft) {
    Mouse(SDL_MOUSEMOTION, 5, 5);  // hovering: no pointer call
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 60);
    Mouse(SDL_MOUSEBUTTONUP, 30, 60);
    Mouse(SDL_MOUSEMOTION, 40, 60);
    // Touch-emulated mouse events are dropped: the finger events count.
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);
    Frame();
    const int id = Input::kMousePointerId;
    // A pixel's centre is used and y is flipped: x 10 becomes 10.5, and y 20 in a window 400 high
    // becomes 400 - 20 - 0.5 = 379.5.
    const std::vector<PointerCall> expected = {
        {'d', id, {10.5f, 379.5f}}, {'m', id, {30.5f, 339.5f}}, {'u', id, {30.5f, 339.5f}}};
    EXPECT_EQ(pointer.calls, expected);
    // The last hovering move to (40, 60) still updates the position although it made no pointer
    // call. The dropped touch-emulated press at (1, 1) leaves it alone.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(40.5f, 339.5f));
}

TEST_F(InputTest, FingersGetSmallIdsReusedAfterTheyLift) {
    Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 2002, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 1001, 0.25f, 0.5f);
    Finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 3003, 1.0f, 1.0f);
    Finger(SDL_FINGERMOTION, 4004, 0.1f, 0.1f);  // never went down: ignored
    Frame();
    // Fractions are scaled by the window and y is flipped, with no half pixel added: (0.25, 0.25)
    // becomes (50, 300). Finger 1001 frees id 0 when it lifts, so 3003 takes 0 even though 2002
    // still holds 1.
    const std::vector<PointerCall> expected = {{'d', 0, {50, 300}}, {'d', 1, {100, 200}}, {'m', 0, {50, 200}},
                                               {'u', 0, {50, 200}}, {'d', 0, {200, 0}}};
    EXPECT_EQ(pointer.calls, expected);
}

TEST_F(InputTest, KeysMakeTheRawAxes) {
    struct Case {
        std::vector<SDL_Scancode> held;
        float horizontal;
        float vertical;
    };
    // Arrows and WASD feed the same axes. Two keys for one direction still give -1, not -2, while
    // opposite keys cancel to 0 even when one is a letter and the other an arrow.
    const Case cases[] = {
        {{}, 0, 0},
        {{SDL_SCANCODE_RIGHT}, 1, 0},
        {{SDL_SCANCODE_D}, 1, 0},
        {{SDL_SCANCODE_LEFT}, -1, 0},
        {{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, -1, 0},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0},
        {{SDL_SCANCODE_W}, 0, 1},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}, 1, -1},
        {{SDL_SCANCODE_S, SDL_SCANCODE_UP}, 0, 0},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode sc : c.held) Key(sc, true);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.held.size() << " keys";
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.held.size() << " keys";
        for (SDL_Scancode sc : c.held) Key(sc, false);
        Frame();
        // Proves the keys were really let go, so one case can't leak into the next.
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    }
    // An unknown name reads as 0. It is asked for twice so that the single error shows the second
    // request stays quiet.
    LogCapture log;
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(log.ErrorCount(), 1) << "an unknown axis is reported once";
}

TEST_F(InputTest, KeyDownAndUpLastOneFrame) {
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // A frame with no events ends the "down" state but keeps the key held.
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Key(SDL_SCANCODE_SPACE, false);
    Key(SDL_SCANCODE_SPACE, true);  // a tap and a new press inside one frame
    Key(SDL_SCANCODE_SPACE, false);
    Frame();
    // Edges are collected over the whole frame while the held state follows the last event. The
    // key was held, then released, pressed and released again, so both edges are reported and the
    // key ends up not held.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, EscapeAndSystemBackRaiseTheBackKeyUnlessATextFieldHasFocus) {
    int backs = 0;
    Subscription s = Input::onBackKey.Subscribe([&] { ++backs; });
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    // Never released, so the count of 2 below shows that the press alone raises the back key.
    Key(SDL_SCANCODE_AC_BACK, true);
    Frame();
    EXPECT_EQ(backs, 2);

    RecordingTextSink text;
    Input::SetTextInputSink(&text);
    // Setting a text sink also starts SDL's text input, and clearing it stops it again, as the
    // last lines of this test check.
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed-size array, so the copy is bounded. The second character takes
    // two bytes in UTF-8 and must arrive whole.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "h\xc3\xa9");
    Push(e);
    Key(SDL_SCANCODE_BACKSPACE, true);
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_ESCAPE, true);
    Frame();
    EXPECT_EQ(text.text, "h\xc3\xa9");
    EXPECT_EQ(text.keys, (std::vector<TextEditKey>{TextEditKey::Backspace, TextEditKey::Submit, TextEditKey::Cancel}));
    EXPECT_EQ(backs, 2) << "Escape ended the edit instead";
    // `text` is local to this test, so `Input` must let go of it before the function returns.
    Input::SetTextInputSink(nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(InputTest, WindowEventsPauseResumeAndQuit) {
    auto* notes = GameObject::Create("app")->AddComponent<AppNotes>();
    // No key-up event ever follows, so when the axis reads 0 further down, it is the loss of focus
    // that released the key.
    Key(SDL_SCANCODE_D, true);
    Frame();
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(world.paused());
    EXPECT_TRUE(AudioOutput::Main().paused()) << "the sound holds too";
    // Both events land in one frame: restoring resumes the world, then losing focus pauses it
    // again, so the world is paused once the frame is over.
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(world.paused()) << "still paused without focus";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "keys are released on focus loss";
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(world.paused());
    EXPECT_FALSE(AudioOutput::Main().paused());
    // Minimising gives "pause" and restoring gives "resume". Losing focus gives "blur" then
    // "pause", and regaining it gives "focus" then "resume".
    EXPECT_EQ(notes->notes, (std::vector<std::string>{"pause", "resume", "blur", "pause", "focus", "resume"}));
    EXPECT_FALSE(world.quitRequested());
    Window(SDL_WINDOWEVENT_CLOSE);
    Frame();
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(InputTest, ScreenFollowsTheWindowSize) {
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 400);
    EXPECT_EQ(Input::screenWidth(), 200);
    SDL_SetWindowSize(platform.window(), 300, 500);
    // The pushed event leaves its size fields at zero; the 300 by 500 expected below is the
    // window's own size.
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    Frame();
    EXPECT_EQ(Input::screenWidth(), 300);
    EXPECT_EQ(Input::screenHeight(), 500);
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    Frame();
    ASSERT_EQ(pointer.calls.size(), 1u);
    // The flip uses the new height: 500 - 0 - 0.5 = 499.5. With the old height it would be 399.5.
    EXPECT_EQ(pointer.calls[0].pos, glm::vec2(0.5f, 499.5f));
}

TEST(PlatformTest, ParsesWindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // Either case of the "x" is accepted. A missing side, zero, a negative number, spaces,
    // anything after the height and a width as large as 99999 are all refused.
    const Case cases[] = {{"540x960", true, 540, 960}, {"720X1280", true, 720, 1280}, {"1x1", true, 1, 1},
                          {"540", false, 0, 0},        {"x960", false, 0, 0},         {"540x", false, 0, 0},
                          {"0x960", false, 0, 0},      {"-5x10", false, 0, 0},        {"540x960x2", false, 0, 0},
                          {"540 x 960", false, 0, 0},  {"99999x10", false, 0, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(Platform::ParseWindowSize(c.text, w, h), c.ok) << c.text;
        // The sizes are compared just for accepted text; what a refused one leaves in `w` and `h`
        // is not part of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        }
    }
}
