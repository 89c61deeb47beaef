/*
 * Keeps a list of open SDL pads, keyed by instance id, and plays haptic types on them as two-motor
 * rumble. Pads enter through OnDeviceAdded, called directly or by OpenPresent, and leave through
 * OnDeviceRemoved or CloseAll. Each change ends in UpdateHapticsBackend, which installs or clears
 * the haptics callback when the list stops or starts being empty. That callback leads to Rumble,
 * which takes its motor levels from StrengthFor.
 */
#include "engine/platform/Gamepad.h"

#include <algorithm>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

struct Gamepad::Impl {
    // A pad in the list has exactly one of the two handles set; the other methods test them to
    // pick the matching SDL call.
    struct Pad {
        int instanceId = -1;
        SDL_GameController* controller = nullptr;
        SDL_Joystick* joystick = nullptr;  // only for pads without a controller mapping
    };
    std::vector<Pad> pads;
    bool backendInstalled = false;

    // The result points into the vector, so adding or erasing a pad can invalidate it. Use it at
    // once and don't keep it.
    Pad* Find(int instanceId) {
        auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.instanceId == instanceId; });
        return it == pads.end() ? nullptr : &*it;
    }
};

Gamepad::Gamepad() : m_impl(std::make_unique<Impl>()) {}

Gamepad::~Gamepad() { CloseAll(); }

void Gamepad::OnDeviceAdded(int deviceIndex, bool asController) {
    const int instanceId = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL also sends added events for pads found at start-up, so one opened by OpenPresent can
    // arrive again; the id check stops a second open.
    if (instanceId < 0 || m_impl->Find(instanceId)) return;
    Impl::Pad pad;
    pad.instanceId = instanceId;
    if (asController) {
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (!pad.controller) {
            Log::Warning(std::string("Gamepad - could not open controller: ") + SDL_GetError());
            return;
        }
    } else {
        pad.joystick = SDL_JoystickOpen(deviceIndex);
        if (!pad.joystick) {
            Log::Warning(std::string("Gamepad - could not open joystick: ") + SDL_GetError());
            return;
        }
    }
    m_impl->pads.push_back(pad);
    Log::Info(std::string("Gamepad - connected ") +
              (pad.controller ? SDL_GameControllerName(pad.controller) : SDL_JoystickName(pad.joystick)));
    UpdateHapticsBackend();
}

void Gamepad::OnDeviceRemoved(int instanceId) {
    auto& pads = m_impl->pads;
    auto it = std::find_if(pads.begin(), pads.end(), [&](const Impl::Pad& p) { return p.instanceId == instanceId; });
    if (it == pads.end()) return;
    // Pad has no destructor, so its handle must be closed before the entry is erased.
    if (it->controller) SDL_GameControllerClose(it->controller);
    if (it->joystick) SDL_JoystickClose(it->joystick);
    pads.erase(it);
    UpdateHapticsBackend();
}

void Gamepad::OpenPresent() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OnDeviceAdded(i, SDL_IsGameController(i) == SDL_TRUE);
}

void Gamepad::CloseAll() {
    for (auto& p : m_impl->pads) {
        if (p.controller) SDL_GameControllerClose(p.controller);
        if (p.joystick) SDL_JoystickClose(p.joystick);
    }
    m_impl->pads.clear();
    // The list is now empty, so this clears the callback, which holds `this`; the destructor
    // depends on that.
    UpdateHapticsBackend();
}

int Gamepad::count() const { return static_cast<int>(m_impl->pads.size()); }

bool Gamepad::IsController(int instanceId) const {
    auto* p = m_impl->Find(instanceId);
    return p && p->controller;
}

bool Gamepad::IsRawJoystick(int instanceId) const {
    auto* p = m_impl->Find(instanceId);
    return p && p->joystick;
}

RumbleStrength Gamepad::StrengthFor(HapticTypes type) {
    // Heavier feedback drives the big (low-frequency) motor harder and longer.
    switch (type) {
        case HapticTypes::Selection: return {0.0f, 0.20f, 25};
        case HapticTypes::Success: return {0.35f, 0.60f, 120};
        case HapticTypes::Warning: return {0.60f, 0.40f, 150};
        case HapticTypes::Failure: return {0.90f, 0.50f, 250};
        case HapticTypes::LightImpact: return {0.15f, 0.35f, 40};
        case HapticTypes::MediumImpact: return {0.45f, 0.60f, 60};
        case HapticTypes::HeavyImpact: return {0.90f, 0.90f, 90};
        case HapticTypes::RigidImpact: return {0.70f, 0.95f, 45};
        case HapticTypes::SoftImpact: return {0.25f, 0.10f, 50};
        // Both fall through to a zero duration, which Rumble takes as nothing to play.
        case HapticTypes::None:
        case HapticTypes::Count: break;
    }
    return {};
}

bool Gamepad::Rumble(HapticTypes type) {
    const RumbleStrength strength = StrengthFor(type);
    if (strength.durationMs == 0) return false;
    // Scales 0..1 to SDL's 16-bit range, dropping the fraction: 0.35 becomes 22937.
    const auto low = static_cast<Uint16>(strength.lowFrequency * 65535.0f);
    const auto high = static_cast<Uint16>(strength.highFrequency * 65535.0f);
    bool any = false;
    for (auto& p : m_impl->pads) {
        const int rc = p.controller ? SDL_GameControllerRumble(p.controller, low, high, strength.durationMs)
                                    : SDL_JoystickRumble(p.joystick, low, high, strength.durationMs);
        // The SDL call comes first, so one pad's success doesn't skip the rest.
        any = any || rc == 0;
    }
    return any;
}

void Gamepad::UpdateHapticsBackend() {
    const bool want = !m_impl->pads.empty();
    // Acts only on a switch between no pads and some; a second pad changes nothing.
    if (want == m_impl->backendInstalled) return;
    m_impl->backendInstalled = want;
    if (want) {
        Haptics::Get().SetBackend([this](HapticTypes t) { Rumble(t); });
    } else {
        Haptics::Get().SetBackend(nullptr);
    }
}

}  // namespace engine
