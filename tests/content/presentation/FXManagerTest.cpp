// The effects service on the booted game: the rate-limited vibration, the vibration setting, and the
// confetti a won level throws in front of the camera.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Haptics.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/presentation/FXManager.h"
#include "tests/support/GameHarness.h"

using engine::HapticTypes;
using Quillo::FXManager;
using Quillo::test::GameHarness;

namespace {

int Pulses() { return engine::Haptics::Get().playedCount(HapticTypes::RigidImpact); }

// Calls the rate-limited vibration every frame for `frames` frames; returns the frames that pulsed.
std::vector<int> Hold(GameHarness& h, FXManager& fx, int frames) {
    std::vector<int> pulsed;
    for (int i = 1; i <= frames; ++i) {
        h.Frames(1);
        const int before = Pulses();
        fx.LaunchVibrationOnUpdate(HapticTypes::RigidImpact);
        if (Pulses() > before) pulsed.push_back(i);
    }
    return pulsed;
}

}  // namespace

TEST(FXManager, ContinuousVibrationPulsesOncePerTickAndAfterAQuietSpellAtOnce) {
    GameHarness h;
    h.BootAndSettle();
    FXManager& fx = *FXManager::Instance();

    // The first request waits a full tick (0.5 s), then one pulse per tick while it keeps asking.
    const std::vector<int> pulsed = Hold(h, fx, 125);
    ASSERT_EQ(pulsed.size(), 4u);
    EXPECT_NEAR(pulsed[0], 30, 1);
    for (std::size_t i = 1; i < pulsed.size(); ++i) EXPECT_NEAR(pulsed[i] - pulsed[i - 1], 30, 1);

    // Quiet for longer than the reset time (1 s): the next request pulses at once.
    h.Seconds(1.2);
    EXPECT_EQ(fx.currentVibrationResetTimer(), 0.0f);
    EXPECT_EQ(Hold(h, fx, 1), std::vector<int>{1});
    // Quiet for less: the timing carries on instead.
    h.Seconds(0.5);
    EXPECT_TRUE(Hold(h, fx, 1).empty());
}

TEST(FXManager, WithVibrationOffNothingPulsesAndTheLimiterStandsStill) {
    GameHarness h;
    h.BootAndSettle();
    FXManager& fx = *FXManager::Instance();
    Hold(h, fx, 10);
    h.datas().SetIsVibrationActive(false);
    const float spam = fx.currentVibrationSpamTime();
    const float reset = fx.currentVibrationResetTimer();
    const int before = engine::Haptics::Get().totalPlayed();
    for (int i = 0; i < 60; ++i) {
        fx.LaunchVibrationOnUpdate(HapticTypes::RigidImpact);
        fx.LaunchVibrationOnFixedUpdate(HapticTypes::RigidImpact);
    }
    FXManager::LaunchVibration(HapticTypes::HeavyImpact);
    EXPECT_EQ(fx.currentVibrationSpamTime(), spam);
    EXPECT_EQ(fx.currentVibrationResetTimer(), reset);
    EXPECT_EQ(engine::Haptics::Get().totalPlayed(), before);
}

TEST(FXManager, AWonLevelThrowsConfettiInFrontOfTheCamera) {
    GameHarness h;
    h.BootAndSettle();
    h.Frames(4);  // the first level
    Quillo::GameManager& gm = *Quillo::GameManager::Instance();
    gm.StartGame();
    h.Frames(1);
    engine::Transform* camera = engine::Camera::main()->transform();
    ASSERT_EQ(camera->Find("Confetti"), nullptr);
    gm.LevelWon();
    engine::Transform* confetti = camera->Find("Confetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_GT(confetti->gameObject()->GetComponentsInChildren<engine::ParticleSystem>().size(), 0u);
    // A burst, not a fixture: it clears itself away.
    h.Seconds(3.5);
    EXPECT_EQ(camera->Find("Confetti"), nullptr);
}
