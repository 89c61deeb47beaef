/*
 * Answers axis and key queries from one shared state that the event side writes. SetKeyState turns
 * changes into held flags plus down and up edges; BeginFrame clears those edges and has to run
 * before a frame's events, or old presses would be seen again.
 */
#include "engine/platform/Input.h"

#include <initializer_list>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
bool Held(const Input::State& st, KeyCode k) { return st.held[static_cast<int>(k)]; }

// Each side counts once however many of its keys are held: Left and D together give 1 - 1 = 0.
float KeyAxis(const Input::State& st, std::initializer_list<KeyCode> negative, std::initializer_list<KeyCode> positive) {
    auto any = [&](std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) {
            if (Held(st, k)) return 1.0f;
        }
        return 0.0f;
    };
    return any(positive) - any(negative);
}
}  // namespace

float Input::GetAxisRaw(std::string_view axisName) {
    if (axisName == "Horizontal") {
        const float keys = KeyAxis(s, {KeyCode::LeftArrow, KeyCode::A, KeyCode::DpadLeft},
                                   {KeyCode::RightArrow, KeyCode::D, KeyCode::DpadRight});
        // Opposite keys cancel to 0, which lets the stick through just as no key does.
        return keys != 0.0f ? keys : s.stick.x;
    }
    if (axisName == "Vertical") {
        const float keys = KeyAxis(s, {KeyCode::DownArrow, KeyCode::S, KeyCode::DpadDown},
                                   {KeyCode::UpArrow, KeyCode::W, KeyCode::DpadUp});
        return keys != 0.0f ? keys : s.stick.y;
    }
    if (!s.warnedUnknownAxis) {
        s.warnedUnknownAxis = true;
        Log::Error("Input - axis '" + std::string(axisName) + "' is not set up");
    }
    return 0.0f;
}

// Count is the arrays' size, so as an index it would be one past the end.
bool Input::GetKey(KeyCode key) { return key != KeyCode::Count && s.held[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::Count && s.down[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::Count && s.up[static_cast<int>(key)]; }

int Input::screenWidth() { return Screen::width(); }
int Input::screenHeight() { return Screen::height(); }

void Input::SetTextInputSink(TextInputSink* sink) {
    // Read before the overwrite, so moving from one field to another doesn't restart text input.
    const bool wasOn = s.textSink != nullptr;
    s.textSink = sink;
    // Only touch SDL when its video part runs; headless runs just keep the sink.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (sink && !wasOn) SDL_StartTextInput();
    if (!sink && wasOn) SDL_StopTextInput();
}

void Input::BeginFrame() {
    s.down.fill(false);
    s.up.fill(false);
}

void Input::SetKeyState(KeyCode key, bool pressed) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    const int i = static_cast<int>(key);
    // Key repeats change nothing and so raise no new edge. A press and release within one frame
    // leaves both edges set.
    if (s.held[i] == pressed) return;
    s.held[i] = pressed;
    (pressed ? s.down : s.up)[i] = true;
}

void Input::ReleaseAll() {
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        if (s.held[i]) {
            s.held[i] = false;
            // Held keys get an up edge, so code waiting for a release still sees one.
            s.up[i] = true;
        }
    }
    s.stick = glm::vec2(0.0f);
}

}  // namespace engine
