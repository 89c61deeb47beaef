// Pickups, auras, mines and homing on the real level: a touch collects once and pays 0.15 s of real
// time later into the level's counts; generic pickups show their kind's model; the aura names the
// animal next to it; the mine bursts on every touch.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/services/Haptics.h"
#include "game/core/GameConfig.h"
#include "game/core/RunFeed.h"
#include "game/player/AnimalAura.h"
#include "game/elements/CollectibleKey.h"
#include "game/elements/CollectibleSoftCurrency.h"
#include "game/elements/CrowdMine.h"
#include "game/elements/GenericCollectible.h"
#include "game/elements/ObjectGoToPlayer.h"
#include "tests/content/elements/CollectibleFixture.h"

using Quillo::Animal;
using Quillo::AnimalAura;
using Quillo::Collectible;
using Quillo::CollectibleKey;
using Quillo::CollectibleSoftCurrency;
using Quillo::CrowdMine;
using Quillo::GenericCollectible;
using Quillo::test::ElementFixture;

namespace {

// Where a pickup's model hovers, inside its trigger.
glm::vec3 Centre(const Collectible& c) {
    // Probes aim here because the pivot can sit away from the object's own origin; without a pivot
    // the origin has to do.
    return c.m_pivot ? c.m_pivot->transform()->position() : c.transform()->position();
}

// Records each payout with the frame it arrived in, values[i] belonging to frames[i]. The callback
// captures this, so a log must stay where it was built; a copy would leave it writing into the
// first one.
struct CoinLog {
    CoinLog()
        : sub(CollectibleSoftCurrency::onSoftCurrencyCollected.Subscribe([this](int v) {
              values.push_back(v);
              frames.push_back(engine::Time::frameCount());
          })) {}
    std::vector<int> values;
    std::vector<std::uint64_t> frames;
    // Declared last, so it is set up after the vectors the callback fills and released before they
    // are destroyed.
    engine::Subscription sub;
};

}  // namespace

// Follows one coin from touch to payout to clean-up. The event carries the coin's own value, 5,
// while the level and the run display get it multiplied by softGainPerCollectible, 2 * 5 = 10.
TEST(Collectible, ACoinTouchedTwicePaysOnceIntoTheLevel) {
    ElementFixture f;
    CoinLog log;
    std::vector<int> feed;
    const engine::Subscription feedSub = Quillo::RunFeed::onCurrencyGain.Subscribe([&](int gain) { feed.push_back(gain); });
    f.h.content.config->progression.softGainPerCollectible = 2;
    auto info = ElementFixture::Record("CollectibleSoftCurrency", ElementFixture::kFarDistance);
    info.value = 5;
    CollectibleSoftCurrency* coin = f.Place<CollectibleSoftCurrency>(info);
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->value(), 5);
    // Refs, because the coin and later its burst are destroyed during the test: a Ref then reads
    // as false, where the raw coin pointer would dangle.
    const engine::Ref<engine::GameObject> coinObject(coin->gameObject());
    const engine::Ref<engine::ParticleSystem> burst = coin->m_collisionPS;
    ASSERT_TRUE(burst && coin->m_loopPS);
    const int before = f.level().softCurrencyCollected();
    // The haptics counter is shared by the whole process, so only its increase is checked.
    const int light = engine::Haptics::Get().playedCount(engine::HapticTypes::LightImpact);

    const glm::vec3 at = Centre(*coin);
    f.TouchAt(at);
    ASSERT_TRUE(coin->collected());
    EXPECT_FALSE(coin->m_loopPS->isPlaying());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_NE(burst->transform()->parent(), coin->transform()) << "the burst outlives the coin";
    EXPECT_EQ(engine::Haptics::Get().playedCount(engine::HapticTypes::LightImpact), light + 1);
    // Out and straight back in while it shrinks.
    f.MoveProbeAway();
    // Each of these moves runs two frames, so the second entry ends at most six frames after the
    // first touch. That is before the payout at about nine frames, while the coin is still there
    // to be touched.
    f.TouchAt(at);
    f.h.Seconds(0.5);
    EXPECT_EQ(log.values, (std::vector<int>{5}));
    EXPECT_EQ(f.level().softCurrencyCollected(), before + 2 * 5);
    EXPECT_EQ(feed, (std::vector<int>{2 * 5})) << "the run display counts what the level added";
    EXPECT_FALSE(coinObject) << "shrunk away and destroyed";
    EXPECT_TRUE(burst);
    // The burst still lives half a second after the touch; these three seconds carry the clock
    // past its own three-second limit.
    f.h.Seconds(3.0);
    EXPECT_FALSE(burst) << "destroyed 3 s after the touch";
}

// Slowed time tells the two clocks apart. At scale 0.25 a delay counted in scaled time would last
// 0.6 s, or 36 frames, far outside the accepted 8 to 10.
TEST(Collectible, PaysAbout150MillisecondsAfterTheTouchAlsoWhenTimeIsSlowed) {
    for (const float scale : {1.0f, 0.25f}) {
        ElementFixture f;
        CoinLog log;
        auto info = ElementFixture::Record("CollectibleSoftCurrency", ElementFixture::kFarDistance);
        info.value = 5;
        CollectibleSoftCurrency* coin = f.Place<CollectibleSoftCurrency>(info);
        ASSERT_TRUE(coin);
        engine::Time::SetTimeScale(scale);
        // The probe is placed without TouchAt, which would run two frames unobserved and blur the
        // frame of the touch.
        f.Probe(Centre(*coin));
        std::optional<std::uint64_t> touched;
        // Steps one frame at a time to catch the touch, and gives up after 60 frames so that a
        // coin that never pays fails the test instead of hanging it.
        for (int i = 0; i < 60 && log.values.empty(); ++i) {
            f.h.Frames(1);
            if (!touched && coin->collected()) touched = engine::Time::frameCount();
        }
        // Restored before the assertions, since a failed one returns at once and would leave later
        // tests running at the slow scale.
        engine::Time::SetTimeScale(1.0f);
        ASSERT_TRUE(touched) << "scale " << scale;
        ASSERT_EQ(log.values, (std::vector<int>{5})) << "scale " << scale;
        // 0.15 s is 9 frames of 1/60 s.
        const auto frames = static_cast<int>(log.frames[0] - *touched);
        EXPECT_GE(frames, 8) << "scale " << scale;
        EXPECT_LE(frames, 10) << "scale " << scale;
    }
}

TEST(Collectible, AKeyIsCountedByTheLevel) {
    ElementFixture f;
    int keys = 0;
    const engine::Subscription sub = CollectibleKey::onKeyCollected.Subscribe([&keys] { ++keys; });
    CollectibleKey* key = f.Place<CollectibleKey>(ElementFixture::Record("CollectibleKey", ElementFixture::kFarDistance));
    ASSERT_TRUE(key);
    const int before = f.level().keyCollected();
    f.TouchAt(Centre(*key));
    // The count comes with the delayed payout, not with the touch, so wait past 0.15 s.
    f.h.Seconds(0.3);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(f.level().keyCollected(), before + 1);
}

TEST(Collectible, OnlyThePlayerCollects) {
    ElementFixture f;
    CoinLog log;
    CollectibleSoftCurrency* coin =
        f.Place<CollectibleSoftCurrency>(ElementFixture::Record("CollectibleSoftCurrency", ElementFixture::kFarDistance));
    ASSERT_TRUE(coin);
    // Created far below the track so it touches nothing while it still carries the player tag.
    // TouchAt reuses this same probe, which keeps the new tag.
    f.Probe(glm::vec3(0.0f, -500.0f, 0.0f))->SetTag("Untagged");
    f.TouchAt(Centre(*coin));
    f.h.Seconds(0.3);
    EXPECT_FALSE(coin->collected());
    EXPECT_TRUE(log.values.empty());
}

TEST(GenericCollectible, ShowsTheModelOfItsKindClampedButReportsItsOwnKind) {
    ElementFixture f;
    auto& registry = engine::TemplateRegistry::Get();
    const engine::Template gem = registry.Find("GenericCollectible_Gem");
    const engine::Template heart = registry.Find("GenericCollectible_Heart");
    ASSERT_TRUE(gem && heart);
    auto info = ElementFixture::Record("GenericCollectible", ElementFixture::kFarDistance);
    GenericCollectible* pickup = f.Place<GenericCollectible>(info);
    ASSERT_TRUE(pickup);
    EXPECT_EQ(pickup->m_collectibles.size(), 3u) << "one model per kind";
    // Two known models replace the catalogue's three, so the clamp has fixed bounds: index 7 lands
    // on 1, the heart, and -3 on 0, the gem.
    pickup->m_collectibles = {gem, heart};

    // The order matters, as newModel compares with the step before. Going from 1 to 7 keeps the
    // heart because both clamp to index 1, and the first step changes nothing because Place has
    // already shown the gem.
    const struct {
        int colorIndex;
        const char* shown;
        bool newModel;
    } steps[] = {{0, "GenericCollectible_Gem", false}, {1, "GenericCollectible_Heart", true},
                 {1, "GenericCollectible_Heart", false}, {7, "GenericCollectible_Heart", true},
                 {-3, "GenericCollectible_Gem", true}, {7, "GenericCollectible_Heart", true}};
    engine::Ref<engine::GameObject> previous = pickup->m_collectible;
    for (const auto& s : steps) {
        info.colorIndex = s.colorIndex;
        info.value = 3;
        pickup->Configure(info, f.spline());
        f.h.Frames(1);
        ASSERT_TRUE(pickup->m_collectible) << s.colorIndex;
        EXPECT_EQ(pickup->m_collectible->name(), s.shown) << s.colorIndex;
        EXPECT_EQ(pickup->m_collectible->transform()->parent(), pickup->m_pivot->transform());
        EXPECT_EQ(pickup->m_collectible.get() != previous.get(), s.newModel) << s.colorIndex;
        // Only the choice of model is clamped; the reported kind stays 7 or -3 as recorded.
        EXPECT_EQ(static_cast<int>(pickup->type()), s.colorIndex);
        previous = pickup->m_collectible;
    }
    EXPECT_EQ(pickup->m_pivot->transform()->childCount(), 1) << "replaced models are destroyed";

    std::vector<std::pair<int, int>> events;
    const engine::Subscription sub = GenericCollectible::onGenericCollectibleCollected.Subscribe(
        [&events](GenericCollectible::CollectibleType t, int v) { events.emplace_back(static_cast<int>(t), v); });
    // The test's own subscription is one of the two.
    EXPECT_GE(GenericCollectible::onGenericCollectibleCollected.subscriberCount(), 2u) << "the character listens";
    f.TouchAt(Centre(*pickup));
    f.h.Seconds(0.3);
    // The last step left kind 7 and value 3, and the event passes on that unclamped 7.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{7, 3}}));
}

TEST(AnimalAura, MarksTheNearestAnimalWithItsColourAndName) {
    // The name is cut at the first bracket and not trimmed, so "Cat (1)(Clone)" keeps its trailing
    // space.
    EXPECT_EQ(AnimalAura::DisplayName("Cow(Clone)"), "Cow");
    EXPECT_EQ(AnimalAura::DisplayName("Dog"), "Dog");
    EXPECT_EQ(AnimalAura::DisplayName("Cat (1)(Clone)"), "Cat ");
    EXPECT_EQ(AnimalAura::DisplayName("(x)"), "");

    for (const auto color : {AnimalAura::PossibleColor::green, AnimalAura::PossibleColor::red}) {
        ElementFixture f;
        // Far from the track, with one animal right next to it and one a little further.
        const glm::vec3 spot(400.0f, 0.0f, 400.0f);
        // The cow is about 1.12 units from the spot and the dog 2.5, so the cow must win.
        Quillo::AnimalStackPart* cow = f.Spawn(Animal::cow, spot + glm::vec3(1.0f, 0.0f, 0.5f));
        Quillo::AnimalStackPart* dog = f.Spawn(Animal::dog, spot + glm::vec3(-2.5f, 0.0f, 0.0f));
        ASSERT_TRUE(cow && dog);
        cow->gameObject()->SetName("Cow(Clone)");
        for (auto* part : {cow, dog}) {
            if (auto* rb = part->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);  // they stay put
        }

        engine::GameObject* go =
            engine::Instantiate(f.h.content.assets->GetGamePlayElements("AnimalAura"), f.level().transform());
        auto* aura = go->GetComponent<AnimalAura>();
        ASSERT_TRUE(aura && aura->aura && aura->text);
        aura->m_currentColorIndex = color;
        go->transform()->SetPosition(spot);
        // An odd scale, so that the reset to 1 checked below is visible.
        go->transform()->SetLocalScale(glm::vec3(3.0f));
        f.h.Frames(1);

        EXPECT_EQ(aura->closestAnimal(), cow->gameObject());
        EXPECT_EQ(aura->text->text, "Cow");
        EXPECT_EQ(go->transform()->localScale(), glm::vec3(1.0f));
        const glm::vec3 cowAt = cow->transform()->position();
        // The glow takes x and z from the animal but keeps a fixed height of 0.25.
        EXPECT_LT(glm::distance(aura->aura->transform()->position(), glm::vec3(cowAt.x, 0.25f, cowAt.z)), 1e-4f);
        const glm::vec4 tint =
            (color == AnimalAura::PossibleColor::green ? aura->greenMat : aura->redMat)->color();
        const auto glows = aura->aura->GetComponentsInChildren<engine::ParticleSystem>(true);
        // Without this the loop below would pass with nothing to check.
        ASSERT_FALSE(glows.empty());
        for (const auto* ps : glows) EXPECT_EQ(ps->startColor, tint);
    }
}

TEST(AnimalAura, WithNoAnimalInTheSceneItStaysWhereItIsAndShowsNoName) {
    // A bare world instead of the fixture, whose starting tower already holds an animal.
    engine::World world;
    engine::GameObject* go = engine::GameObject::Create("AnimalAura");
    go->transform()->SetPosition({5.0f, 0.0f, 7.0f});
    auto* aura = go->AddComponent<AnimalAura>();
    aura->aura = engine::GameObject::Create("Aura", go->transform());
    aura->text = engine::GameObject::Create("Name", go->transform())->AddComponent<engine::TextMesh>();
    // Text to begin with, so an empty label proves that the aura cleared it.
    aura->text->text = "placeholder";
    world.Run(2);
    EXPECT_EQ(aura->closestAnimal(), nullptr);
    EXPECT_EQ(aura->text->text, "");
    EXPECT_EQ(aura->aura->transform()->position(), glm::vec3(5.0f, 0.0f, 7.0f));
}

TEST(CrowdMine, BurstsOnEveryTouch) {
    ElementFixture f;
    auto info = ElementFixture::Record("CrowdMine", ElementFixture::kFarDistance);
    info.value = 3;
    CrowdMine* mine = f.Place<CrowdMine>(info);
    ASSERT_TRUE(mine && mine->m_model && mine->m_particles);
    // The record's value becomes the range.
    EXPECT_FLOAT_EQ(mine->explosionRange(), 3.0f);
    const glm::vec3 at = mine->transform()->position() + glm::vec3(0.0f, 0.35f, 0.0f);

    f.TouchAt(at);
    EXPECT_TRUE(mine->m_particles->isPlaying());
    f.h.Seconds(0.15);
    EXPECT_FALSE(mine->m_model->activeSelf());
    f.h.Seconds(1.0);
    // The first burst must have ended, or the last check could pass on its leftovers.
    ASSERT_FALSE(mine->m_particles->isPlaying());
    // No used state: the next touch bursts again.
    f.MoveProbeAway();
    f.TouchAt(at);
    EXPECT_TRUE(mine->m_particles->isPlaying());
}

TEST(ObjectGoToPlayer, HomesOntoTheRunnersBody) {
    ElementFixture f;
    const engine::Transform* body = f.runner().body();
    ASSERT_TRUE(body);
    engine::GameObject* go = engine::GameObject::Create("Homing", f.level().transform());
    // Starts about 10.4 units away. At 14 units per second it covers 3.5 in the quarter second, so
    // it is still on its way when measured.
    go->transform()->SetPosition(body->position() + glm::vec3(3.0f, 0.0f, 10.0f));
    go->AddComponent<Quillo::ObjectGoToPlayer>();
    const float start = glm::distance(go->transform()->position(), body->position());
    f.h.Seconds(0.25);
    const glm::vec3 toBody = body->position() - go->transform()->position();
    EXPECT_NEAR(glm::length(toBody), start - 14.0f * 0.25f, 0.05f);
    // The object also has to face its target, to within about 2.6 degrees.
    EXPECT_GT(glm::dot(go->transform()->forward(), glm::normalize(toBody)), 0.999f);
}
