#include "game/helpers/ScreenShakeHelper.h"

#include <iterator>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/helpers/DestroyNotifier.h"

namespace Quillo::Helpers {

namespace {

void Rest(engine::NoiseChannel* channel) {
    if (!channel) return;
    channel->amplitudeGain = 0.0f;
    channel->frequencyGain = 1.0f;
}

}  // namespace

ScreenShakeHelper::NoiseChannelRef::NoiseChannelRef(engine::VirtualCamera* camera) : m_camera(camera) {}

engine::NoiseChannel* ScreenShakeHelper::NoiseChannelRef::get() const {
    engine::VirtualCamera* camera = m_camera.get();
    return camera ? camera->noise() : nullptr;
}

void ScreenShakeHelper::ReadPreset(ShakePreset preset, float& gain, float& duration,
                                   std::optional<engine::Ease>& ease, float& frequency) {
    struct Values {
        float gain, duration;
        std::optional<engine::Ease> ease;
        float frequency;
    };
    static const Values kPresets[] = {
        {0.5f, 0.5f, engine::Ease::InSine, 1.0f},      // Light
        {1.0f, 0.2f, std::nullopt, 3.0f},              // Subtle
        {3.0f, 0.5f, engine::Ease::InOutSine, 3.0f},   // Hard
        {5.0f, 2.0f, engine::Ease::OutSine, 0.05f},    // Explosion
    };
    static const Values kOther{1.0f, 1.0f, std::nullopt, 1.0f};
    const auto i = static_cast<std::size_t>(preset);
    const Values& v = i < std::size(kPresets) ? kPresets[i] : kOther;
    gain = v.gain;
    duration = v.duration;
    ease = v.ease;
    frequency = v.frequency;
}

void ScreenShakeHelper::Awake() {
    m_brain = GetComponent<engine::CameraBrain>();
    if (!m_brain) {
        engine::Log::Error("ScreenShakeHelper - needs a CameraBrain on " + gameObject()->name());
        return;
    }
    subscriptions += m_brain->onCameraActivated.Subscribe(
        [this](engine::VirtualCamera* incoming, engine::VirtualCamera*) { OnCameraActivated(incoming); });
    // Added to a brain that already shows a camera: that one is current now.
    if (engine::VirtualCamera* live = m_brain->activeVirtualCamera()) OnCameraActivated(live);
}

void ScreenShakeHelper::OnCameraActivated(engine::VirtualCamera* camera) {
    if (!camera) return;
    SelectCamera(*camera);
    // A shake asked for just before a camera cut (a death, then the failed camera) goes on in the
    // camera now shown instead of dying out in the one left behind.
    engine::NoiseChannel* shaken = m_shakenChannel.get();
    engine::NoiseChannel* current = m_currentNoiseChannel.get();
    if (shaken && current && shaken != current && shaken->amplitudeGain > 0.0f) {
        current->amplitudeGain = shaken->amplitudeGain;
        current->frequencyGain = shaken->frequencyGain;
        Rest(shaken);
        m_shakenChannel = m_currentNoiseChannel;
    }
}

void ScreenShakeHelper::SelectCamera(engine::VirtualCamera& cameraRef) {
    engine::VirtualCamera* camera = &cameraRef;
    engine::GameObject* object = camera->gameObject();
    for (const ShakeCamera& record : m_cameraSetupList) {
        if (record.virtualCameraObject.get() == object) {
            m_currentNoiseChannel = record.noiseChannel;
            return;
        }
    }
    const bool added = camera->noise() == nullptr;
    engine::NoiseChannel& channel = camera->GetOrAddNoise();
    // A new channel starts at rest; otherwise every shake weaker than its default gain of 1 would
    // count as interrupting a stronger one.
    if (added) Rest(&channel);
    channel.noiseProfile = m_noiseProfile;
    m_currentNoiseChannel = NoiseChannelRef(camera);

    auto* notifier = object->GetComponent<DestroyNotifier>();
    if (!notifier) notifier = object->AddComponent<DestroyNotifier>();
    ShakeCamera record;
    record.virtualCameraObject = object;
    record.noiseChannel = m_currentNoiseChannel;
    record.destroyed = notifier->onDestroyed.Subscribe([this](engine::GameObject* gone) { RemoveCamera(gone); });
    m_cameraSetupList.push_back(std::move(record));
}

void ScreenShakeHelper::RemoveCamera(const engine::GameObject* object) {
    std::erase_if(m_cameraSetupList,
                  [object](const ShakeCamera& r) { return r.virtualCameraObject.get() == object; });
}

void ScreenShakeHelper::ClearCameraList() { m_cameraSetupList.clear(); }

void ScreenShakeHelper::Shake(ShakePreset preset) {
    float gain = 1, duration = 1, frequency = 1;
    std::optional<engine::Ease> ease;
    ReadPreset(preset, gain, duration, ease, frequency);
    Shake(preset, gain);
}

void ScreenShakeHelper::Shake(ShakePreset preset, float overrideGain) {
    float gain = 1, duration = 1, frequency = 1;
    std::optional<engine::Ease> ease;
    ReadPreset(preset, gain, duration, ease, frequency);
    if (ease) Shake(overrideGain, duration, *ease, frequency);
    else Shake(overrideGain, duration, frequency);
}

engine::NoiseChannel* ScreenShakeHelper::BeginShake(float totalGain) {
    engine::NoiseChannel* channel = m_currentNoiseChannel.get();
    // No live virtual camera: nothing to shake.
    if (!channel) return nullptr;
    if (totalGain < channel->amplitudeGain) return nullptr;
    CancelShake();
    m_shakenChannel = m_currentNoiseChannel;
    return channel;
}

void ScreenShakeHelper::Shake(float gain, float duration, float frequency) {
    const float g = m_masterGain * gain;
    engine::NoiseChannel* channel = BeginShake(g);
    if (!channel) return;
    channel->amplitudeGain = g;
    channel->frequencyGain = frequency;
    m_currentShakeRoutine = StartCoroutine(SteppedShake(duration));
}

engine::Routine ScreenShakeHelper::SteppedShake(float duration) {
    co_await engine::WaitForSeconds(duration);
    // The channel shaken by then: a camera cut carries a running shake over.
    Rest(m_shakenChannel.get());
    m_currentShakeRoutine.reset();
}

void ScreenShakeHelper::Shake(float gain, float duration, engine::Ease ease, float frequency) {
    const float g = m_masterGain * gain;
    engine::NoiseChannel* channel = BeginShake(g);
    if (!channel) return;
    channel->frequencyGain = frequency;
    // Written now as well as by the tween's first update, so a weaker shake asked for in the same
    // frame already sees this one.
    channel->amplitudeGain = g;
    m_tweenedGain = g;
    // Written into the channel shaken at each update: a camera cut carries a running shake over.
    m_currentShakeTween =
        engine::Tweens::To([this] { return m_tweenedGain; }, [this](float v) { m_tweenedGain = v; }, 0.0f, duration)
            .SetEase(ease)
            .SetLink(this)
            .OnUpdate([this] {
                if (engine::NoiseChannel* c = m_shakenChannel.get()) c->amplitudeGain = m_tweenedGain;
            })
            .OnComplete([this] {
                if (engine::NoiseChannel* c = m_shakenChannel.get()) c->frequencyGain = 1.0f;
            });
}

void ScreenShakeHelper::CancelShake() {
    if (m_currentShakeRoutine) StopCoroutine(m_currentShakeRoutine);
    m_currentShakeRoutine.reset();
    // Killed rather than paused: a cancelled shake never resumes, and a paused tween would stay
    // in the manager for good.
    m_currentShakeTween.Kill();
    Rest(m_shakenChannel.get());
    Rest(m_currentNoiseChannel.get());
    m_shakenChannel = NoiseChannelRef();
}

}  // namespace Quillo::Helpers
