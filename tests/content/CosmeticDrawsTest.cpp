// What only looks or sounds different draws from a sequence of its own: a silent game, or one that
// draws many more cosmetic numbers, plays the same runs as the plain one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "game/elements/AlternateDoorsMovement.h"
#include "game/elements/BallMovement.h"
#include "game/elements/PendulumMovement.h"
#include "game/elements/RotatingTrapMovement.h"
#include "game/elements/SpringTrap.h"
#include "game/elements/TrapMovement.h"
#include "game/bot/AutoPlayer.h"
#include "game/presentation/SoundManager.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;

namespace {

// Stands for particles, shakes and other looks switched on: a few cosmetic draws every frame.
class BusyLooks : public engine::Component {
public:
    void Update() override {
        for (int i = 0; i < 5; ++i) engine::CosmeticRandom().value();
    }
};

// How every mover of a level started, in the order the level holds them.
std::vector<float> MoverStarts(const RunnerLevel& level) {
    std::vector<float> out;
    const engine::GameObject* root = level.gameObject();
    for (const auto* m : root->GetComponentsInChildren<TrapMovement>(true)) {
        out.insert(out.end(), {m->startedLeft() ? 1.0f : 0.0f, m->startDelay()});
    }
    for (const auto* m : root->GetComponentsInChildren<PendulumMovement>(true)) {
        out.insert(out.end(), {m->startedLeft() ? 1.0f : 0.0f, m->startDelay()});
    }
    for (const auto* m : root->GetComponentsInChildren<BallMovement>(true)) out.push_back(m->startDelay());
    for (const auto* m : root->GetComponentsInChildren<AlternateDoorsMovement>(true)) out.push_back(m->startDelay());
    for (const auto* m : root->GetComponentsInChildren<RotatingTrapMovement>(true)) out.push_back(m->m_yRotation);
    for (const auto* m : root->GetComponentsInChildren<SpringTrap>(true)) out.push_back(static_cast<float>(m->firstPart()));
    return out;
}

struct Outcome {
    std::vector<std::vector<float>> moverStarts;  // per level played
    std::vector<std::string> runs;                // level, result, how and where each run ended
};

enum class Looks { Plain, Silent, Busy };

// The bot plays levels 6 and 7 through the real screens: level 7's movers start after a whole level
// of footsteps, pickups, debris and shakes.
Outcome PlayTwoLevels(Looks looks) {
    GameManager::SetSessionLevel(5);
    engine::Random::InitState(77);
    engine::CosmeticRandom().InitState(1);
    Outcome out;
    {
        test::GameHarness h;
        h.BootAndSettle();
        AutoPlayer* bot = test::GameHarness::AddBot();
        if (looks == Looks::Busy) bot->gameObject()->AddComponent<BusyLooks>();
        if (looks == Looks::Silent) {
            EXPECT_NE(SoundManager::Instance(), nullptr);
            if (SoundManager* s = SoundManager::Instance()) engine::Object::DestroyImmediate(s->gameObject());
        }
        // Read when a run ends: every mover the runner met has drawn its start by then.
        for (int frame = 0; frame < 60 * 90 && bot->runs().size() < 2; ++frame) {
            const std::size_t before = bot->runs().size();
            h.Frames(1);
            const RunnerLevel* level = RunnerLevel::Current();
            if (bot->runs().size() > before && level) out.moverStarts.push_back(MoverStarts(*level));
        }
        for (const AutoPlayer::Run& r : bot->runs()) {
            out.runs.push_back(std::to_string(r.levelIndex + 1) + (r.won ? " won " : " lost ") + r.end + " at " +
                               std::to_string(static_cast<int>(r.distance)));
        }
    }
    GameManager::SetSessionLevel(-1);
    return out;
}

}  // namespace

TEST(CosmeticDraws, NeitherSilenceNorBusierLooksChangeTheMoversOrTheRuns) {
    const Outcome plain = PlayTwoLevels(Looks::Plain);
    ASSERT_EQ(plain.runs.size(), 2u);
    ASSERT_EQ(plain.moverStarts.size(), 2u);
    ASSERT_FALSE(plain.moverStarts[1].empty()) << "level 7 has movers";
    for (Looks looks : {Looks::Silent, Looks::Busy}) {
        SCOPED_TRACE(looks == Looks::Silent ? "silent" : "busy looks");
        const Outcome other = PlayTwoLevels(looks);
        EXPECT_EQ(other.moverStarts, plain.moverStarts);
        EXPECT_EQ(other.runs, plain.runs);
    }
}
