// Screen shakes through the live virtual camera's noise channel.
#include <gtest/gtest.h>

#include <optional>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/NoiseSettings.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/helpers/DestroyNotifier.h"
#include "game/helpers/ScreenShakeHelper.h"

using namespace Quillo::Helpers;

namespace {

// The main camera with its brain and shake helper, and one live virtual camera.
class ScreenShakeTest : public ::testing::Test {
protected:
    // The brain picks its live camera during a frame, so the first frame has to run after the
    // virtual camera is added. Only then does the helper have a noise channel that Amplitude and
    // Frequency can read. The profile is set before that frame too, because the channel receives
    // it when the camera is set up.
    void SetUp() override {
        world.GetOrAddSystem<engine::TweenSystem>();
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->AddComponent<engine::Camera>();
        brain = go->AddComponent<engine::CameraBrain>();
        shake = go->AddComponent<ScreenShakeHelper>();
        shake->m_noiseProfile = profile;
        vcam = AddVcam("LevelCamera", 10);
        Frames(1);
    }
    // The camera with the highest priority becomes live on the next frame, not at the moment it is
    // added.
    engine::VirtualCamera* AddVcam(const char* name, int priority) {
        auto* v = engine::GameObject::Create(name)->AddComponent<engine::VirtualCamera>();
        v->priority = priority;
        return v;
    }
    void Frames(int n) { world.Run(n); }
    // Like Frequency, this dereferences the channel unchecked, so it may only be called while a
    // live camera has one.
    float Amplitude() const { return shake->CurrentNoiseChannel()->amplitudeGain; }
    float Frequency() const { return shake->CurrentNoiseChannel()->frequencyGain; }

    engine::World world;
    std::shared_ptr<engine::NoiseSettings> profile = engine::NoiseSettings::Shake();
    engine::CameraBrain* brain = nullptr;
    ScreenShakeHelper* shake = nullptr;
    engine::VirtualCamera* vcam = nullptr;
};

}  // namespace

TEST(ScreenShakePresets, ReadPresetGivesTheTableAndAFallbackForOtherValues) {
    struct Case {
        int preset;
        float gain, duration;
        std::optional<engine::Ease> ease;
        float frequency;
    };
    // Presets 4 and -1 are outside the table and get gain 1, one second, no ease and frequency 1.
    const Case cases[] = {
        {0, 0.5f, 0.5f, engine::Ease::InSine, 1.0f},   {1, 1.0f, 0.2f, std::nullopt, 3.0f},
        {2, 3.0f, 0.5f, engine::Ease::InOutSine, 3.0f}, {3, 5.0f, 2.0f, engine::Ease::OutSine, 0.05f},
        {4, 1.0f, 1.0f, std::nullopt, 1.0f},           {-1, 1.0f, 1.0f, std::nullopt, 1.0f},
    };
    for (const Case& c : cases) {
        float gain = 0, duration = 0, frequency = 0;
        // Starts with an ease set, so that a preset without one has to clear it and cannot pass by
        // leaving the argument alone.
        std::optional<engine::Ease> ease = engine::Ease::Linear;
        ScreenShakeHelper::ReadPreset(static_cast<ShakePreset>(c.preset), gain, duration, ease, frequency);
        EXPECT_EQ(gain, c.gain) << "preset " << c.preset;
        EXPECT_EQ(duration, c.duration) << "preset " << c.preset;
        EXPECT_EQ(ease, c.ease) << "preset " << c.preset;
        EXPECT_EQ(frequency, c.frequency) << "preset " << c.preset;
    }
}

TEST_F(ScreenShakeTest, TheLiveCameraGetsAChannelAtRestWithTheProfile) {
    ASSERT_NE(shake->CurrentNoiseChannel(), nullptr);
    EXPECT_EQ(shake->CurrentNoiseChannel(), vcam->noise());
    EXPECT_EQ(vcam->noise()->noiseProfile, profile);
    EXPECT_EQ(Amplitude(), 0.0f) << "a shake weaker than 1 must not count as interrupting the idle channel";
    EXPECT_EQ(Frequency(), 1.0f);
    // The notifier sits on the camera's own object, which lets the helper drop its record when
    // that object is destroyed.
    EXPECT_NE(vcam->gameObject()->GetComponent<DestroyNotifier>(), nullptr);
    ASSERT_EQ(shake->cameraSetupList().size(), 1u);
}

TEST_F(ScreenShakeTest, ALightShakeDuringAHardOneIsIgnored) {
    shake->Shake(ShakePreset::Hard);
    EXPECT_EQ(Amplitude(), 3.0f);
    EXPECT_EQ(Frequency(), 3.0f);
    Frames(6);
    const float during = Amplitude();
    // The faded value must still be above the light preset's gain of 0.5, or the next shake would
    // rightly take over.
    EXPECT_GT(during, 0.5f);
    EXPECT_LT(during, 3.0f) << "the eased shake fades";

    // A new shake is weighed against the amplitude of the moment, and a weaker one changes neither
    // the gain nor the frequency.
    shake->Shake(ShakePreset::Light);
    EXPECT_EQ(Amplitude(), during);
    EXPECT_EQ(Frequency(), 3.0f);
    Frames(26);  // 0.53 s after the hard shake began
    EXPECT_EQ(Amplitude(), 0.0f);
    EXPECT_EQ(Frequency(), 1.0f);
}

// The light shake begins at gain 0.5, so the hard one with gain 3 is stronger and takes the
// channel over at once.
TEST_F(ScreenShakeTest, AHardShakeDuringALightOneReplacesIt) {
    shake->Shake(ShakePreset::Light);
    EXPECT_EQ(Amplitude(), 0.5f);
    EXPECT_EQ(Frequency(), 1.0f);
    Frames(3);
    shake->Shake(ShakePreset::Hard);
    EXPECT_EQ(Amplitude(), 3.0f);
    EXPECT_EQ(Frequency(), 3.0f);
    // Past the light shake's end: had it kept running, it would have set the frequency back to 1.
    Frames(28);
    EXPECT_GT(Amplitude(), 0.0f);
    EXPECT_EQ(Frequency(), 3.0f);
    // The hard shake has run 28 of its 30 frames by now, so four more carry it past its end and
    // back to rest.
    Frames(4);
    EXPECT_EQ(Amplitude(), 0.0f);
    EXPECT_EQ(Frequency(), 1.0f);
}

TEST_F(ScreenShakeTest, ASubtleShakeRestsExactlyPointTwoSecondsLater) {
    shake->Shake(ShakePreset::Subtle);
    EXPECT_EQ(Amplitude(), 1.0f);
    EXPECT_EQ(Frequency(), 3.0f);
    // The preset lasts 0.2 s, which is 12 frames, so this stops one frame short. There is no slack
    // on either side: if the summed frame times fell short of 0.2 through rounding, the shake
    // would rest a frame late.
    Frames(11);
    EXPECT_EQ(Amplitude(), 1.0f) << "stepped: held, not faded";
    EXPECT_EQ(Frequency(), 3.0f);
    Frames(1);  // 12 frames of 1/60 s
    EXPECT_EQ(Amplitude(), 0.0f);
    EXPECT_EQ(Frequency(), 1.0f);
}

TEST_F(ScreenShakeTest, MasterGainScalesTheShakeAndCancelRests) {
    shake->m_masterGain = 1.5f;
    // The explicit gain replaces the preset's 5 and is then scaled: 2 * 1.5 = 3. The frequency
    // still comes from the preset.
    shake->Shake(ShakePreset::Explosion, 2.0f);
    EXPECT_EQ(Amplitude(), 3.0f);
    EXPECT_EQ(Frequency(), 0.05f);
    shake->Shake(ShakePreset::Subtle);  // 1.5 < 3: ignored
    EXPECT_EQ(Amplitude(), 3.0f);

    Frames(5);
    shake->CancelShake();
    EXPECT_EQ(Amplitude(), 0.0f);
    EXPECT_EQ(Frequency(), 1.0f);
    // 150 frames are 2.5 s, longer than the explosion's 2 s, so a tween that had survived the
    // cancel would have written by now.
    Frames(150);
    EXPECT_EQ(Amplitude(), 0.0f) << "the cancelled tween writes nothing more";
}

TEST_F(ScreenShakeTest, CameraListFollowsActivationsAndDestruction) {
    // Priority 20 beats the first camera's 10, so this one goes live and adds a second record.
    engine::VirtualCamera* other = AddVcam("WonCamera", 20);
    Frames(1);
    EXPECT_EQ(shake->CurrentNoiseChannel(), other->noise());
    ASSERT_EQ(shake->cameraSetupList().size(), 2u);

    // Back to the first camera: its record is reused and its channel is current again.
    other->priority = 0;
    // The priority change takes effect only when the brain runs again.
    Frames(1);
    EXPECT_EQ(shake->CurrentNoiseChannel(), vcam->noise());
    EXPECT_EQ(shake->cameraSetupList().size(), 2u);

    // A shake on a camera that goes away: nothing dangles and the channel reads as absent.
    shake->Shake(ShakePreset::Hard);
    engine::Object::DestroyImmediate(vcam->gameObject());
    ASSERT_EQ(shake->cameraSetupList().size(), 1u);
    EXPECT_EQ(shake->cameraSetupList()[0].virtualCameraObject.get(), other->gameObject());
    // No frame has run since the destruction, so the brain has not yet moved on to the remaining
    // camera.
    EXPECT_EQ(shake->CurrentNoiseChannel(), nullptr);
    shake->Shake(ShakePreset::Explosion);  // no live channel: dropped
    // Outlasts the hard shake's 0.5 s, so a tween still aimed at the destroyed camera's channel
    // would have had its chance to write.
    Frames(40);

    other->priority = 20;
    Frames(1);
    EXPECT_EQ(shake->CurrentNoiseChannel(), other->noise());
    shake->ClearCameraList();
    EXPECT_TRUE(shake->cameraSetupList().empty());
    // After a clear the next activation sets the camera up again, without a second notifier.
    other->priority = 0;
    // Priority 5 beats the 0 just given to the other camera, so live status moves away and can
    // then return as a fresh activation.
    AddVcam("ThirdCamera", 5);
    Frames(1);
    other->priority = 30;
    Frames(1);
    EXPECT_EQ(shake->cameraSetupList().size(), 2u);
    // Clearing the list leaves the notifier on the object, so setting the camera up again has to
    // find the existing one.
    EXPECT_EQ(other->gameObject()->GetComponents<DestroyNotifier>().size(), 1u);
}
