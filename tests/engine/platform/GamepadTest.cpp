// Gamepads through SDL's virtual joysticks: hot-plug, stick axes, buttons and rumble.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/platform/EventPump.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PointerSink.h"
#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "engine/services/Haptics.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// One rumble request as the pad's driver receives it: a strength per motor, where 0 is off and
// 65535 is full.
struct RumbleCall {
    Uint16 low, high;
};

// SDL calls this through `desc.Rumble`, with `user` being `desc.userdata`, the fixture's `rumbles`
// vector. Returning 0 tells SDL that the rumble worked; a negative result would make the pad look
// as if it had no rumble.
int RecordRumble(void* user, Uint16 low, Uint16 high) {
    static_cast<std::vector<RumbleCall>*>(user)->push_back({low, high});
    return 0;
}

// Records presses and releases so that a test can prove no pad button was turned into a screen
// tap. Moves are ignored because no test here looks at them.
class CountingSink : public PointerSink {
public:
    void InjectPointerDown(int id, glm::vec2 p) override { downs.push_back({id, p}); }
    void InjectPointerMove(int, glm::vec2) override {}
    void InjectPointerUp(int id, glm::vec2) override { ups.push_back(id); }
    std::vector<std::pair<int, glm::vec2>> downs;
    std::vector<int> ups;
};

// Each test gets a running platform with one virtual pad already plugged in. A test changes the
// pad through `joystick`, runs a frame so that the engine reads the change, and then asks `Input`
// or `rumbles` what came of it. SDL keeps a pointer to `rumbles`, so the vector has to live as
// long as the pad is attached.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseOffscreenDrivers();
        // The play counts outlive a single test, and the haptics test expects an exact number of
        // heavy impacts.
        Haptics::Get().ResetCounts();
        PlatformConfig cfg;
        cfg.hidden = true;
        cfg.width = 200;
        cfg.height = 400;
        cfg.audio = false;
        cfg.renderer = false;
        ASSERT_TRUE(platform.Init(cfg));
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // This type makes SDL treat the device as a game controller rather than a bare joystick.
        // The axis and button counts below cover SDL's whole controller enums, so the helpers can
        // pass an enum value straight through as the device's axis or button index.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        desc.userdata = &rumbles;
        desc.Rumble = &RecordRumble;
        // Attaching needs SDL's joystick subsystem, so it comes after `Init`. The result is a
        // device index, negative on failure.
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        // The test's own handle, needed to set axes and buttons on the virtual device. The test
        // also has to close it.
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr);
        // The pad's arrival is an event like any other, so one frame must run before the engine
        // counts it as connected.
        Frame();
        Input::SetPointerSink(&sink);
    }
    // `Input` is static and would keep a pointer to the fixture's sink, so the sink is detached
    // first. The joystick is closed while the platform is still up; it is null if the test has
    // already unplugged it.
    void TearDown() override {
        Input::SetPointerSink(nullptr);
        if (joystick) SDL_JoystickClose(joystick);
        platform.Shutdown();
        Input::ReleaseAll();
        Screen::Reset();
    }
    void Frame() { platform.RunFrame(world, 1.0 / 60.0); }
    // Setting the axis just stores a value in the virtual device. SDL turns it into an event at
    // its next joystick update, which is why a frame follows. `Button` works the same way.
    void Axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(joystick, a, v);
        Frame();
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
        Frame();
    }

    World world;
    Platform platform;
    CountingSink sink;
    std::vector<RumbleCall> rumbles;
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

}  // namespace

TEST_F(GamepadTest, HapticsRumbleThePadWithStrengthByType) {
    ASSERT_EQ(platform.events().gamepad().count(), 1);
    EXPECT_TRUE(Input::gamepadConnected());
    const HapticTypes types[] = {HapticTypes::LightImpact, HapticTypes::MediumImpact, HapticTypes::HeavyImpact,
                                 HapticTypes::SoftImpact,  HapticTypes::Success,      HapticTypes::Failure};
    for (HapticTypes t : types) EXPECT_TRUE(Haptics::Get().Play(t));
    ASSERT_EQ(rumbles.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // The expected values repeat the conversion from a fraction to SDL's range, including the
        // cast that cuts off the decimals: a strength of 0.5 gives 32767.5, which becomes 32767.
        const RumbleStrength strength = Gamepad::StrengthFor(types[i]);
        EXPECT_EQ(rumbles[i].low, static_cast<Uint16>(strength.lowFrequency * 65535.0f)) << i;
        EXPECT_EQ(rumbles[i].high, static_cast<Uint16>(strength.highFrequency * 65535.0f)) << i;
    }
    // Indexes 0, 1 and 2 are light, medium and heavy in `types`, so reordering that array would
    // break these two checks.
    EXPECT_LT(rumbles[0].low, rumbles[1].low) << "light < medium";
    EXPECT_LT(rumbles[1].low, rumbles[2].low) << "medium < heavy";
    rumbles.clear();

    // Haptics switched off: no rumble.
    Haptics::Get().SetHapticsActive(false);
    EXPECT_FALSE(Haptics::Get().Play(HapticTypes::HeavyImpact));
    // The switch belongs to the shared `Haptics` object, so it is turned back on for the rest of
    // this test and for the tests that follow.
    Haptics::Get().SetHapticsActive(true);
    EXPECT_TRUE(rumbles.empty());

    // Unplugged: haptics fall back to the counted no-op.
    SDL_JoystickClose(joystick);
    // Null tells `TearDown` that the handle is already closed; closing it twice would be an error.
    joystick = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex);
    Frame();
    EXPECT_EQ(platform.events().gamepad().count(), 0);
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_TRUE(Haptics::Get().Play(HapticTypes::HeavyImpact));
    EXPECT_TRUE(rumbles.empty());
    // One heavy impact came from the loop and one from after the unplugging. The one refused while
    // haptics were off is not counted.
    EXPECT_EQ(Haptics::Get().playedCount(HapticTypes::HeavyImpact), 2);
}

TEST_F(GamepadTest, LeftStickDrivesTheAxesPastItsDeadZone) {
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* name;
        float expected;
    };
    // Both ends of SDL's uneven range, 32767 and -32768, must give a full 1 or -1. A value of 4000
    // is about 12% of the way and falls inside the dead zone, so it reads as 0. SDL's vertical
    // axis grows downwards, hence the flipped sign.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, 4000, "Horizontal", 0.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Vertical", 1.0f},  // up on the stick is up in the game
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, "Vertical", -1.0f},
    };
    for (const Case& c : cases) {
        Axis(c.axis, c.value);
        EXPECT_NEAR(Input::GetAxisRaw(c.name), c.expected, 1e-4f) << c.name << " " << c.value;
        // Centres the stick so that the next case starts from rest.
        Axis(c.axis, 0);
    }
    // The stick is held fully right while the left arrow goes down. Adding the two would give 0,
    // so -1 shows that the key replaces the stick.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_LEFT;
    SDL_PushEvent(&key);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f) << "keys win over the stick";
}

TEST_F(GamepadTest, ButtonsAreKeysAndBGoesBack) {
    int backs = 0;
    // Declared after `backs`, which the callback captures by reference, so it is destroyed before
    // the counter.
    Subscription s = Input::onBackKey.Subscribe([&] { ++backs; });
    struct Case {
        SDL_GameControllerButton button;
        KeyCode key;
    };
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, KeyCode::JoystickButtonA},
                          Case{SDL_CONTROLLER_BUTTON_START, KeyCode::JoystickButtonStart},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::DpadUp},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::DpadLeft}}) {
        // Press and release run in separate frames because `GetKeyDown` and `GetKeyUp` report just
        // the frame in which the change happened.
        Button(c.button, true);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << static_cast<int>(c.key);
        EXPECT_TRUE(Input::GetKey(c.key));
        Button(c.button, false);
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    // A press is for the UI's focus to use, not a tap somewhere on the screen.
    EXPECT_TRUE(sink.downs.empty());
    EXPECT_EQ(backs, 0);
    Button(SDL_CONTROLLER_BUTTON_B, true);
    Button(SDL_CONTROLLER_BUTTON_B, false);
    // A full press and release raises the back key once, not once per edge.
    EXPECT_EQ(backs, 1);
    // The d-pad steers like the arrow keys.
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}
