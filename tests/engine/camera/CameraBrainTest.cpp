// Virtual cameras and the brain that drives the real camera from them.
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Sets up a main camera that carries both the Camera and the CameraBrain. Tests add virtual
// cameras with AddVcam, change them and then call Frames, since the brain makes its choice and
// moves the real camera while the world runs.
class CameraBrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // Records each switch as an (incoming, outgoing) pair; either side can be null.
        sub = brain->onCameraActivated.Subscribe([this](VirtualCamera* in, VirtualCamera* out) { activations.push_back({in, out}); });
    }
    VirtualCamera* AddVcam(const char* name, int priority, const glm::vec3& pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        // Set after the component was added, which works because priorities are read when the next
        // frame runs.
        v->priority = priority;
        return v;
    }
    glm::vec3 CameraPosition() const { return camera->transform()->position(); }
    void Frames(int n) { world.Run(n); }

    // Declared first, so it exists before SetUp creates objects and is destroyed after the
    // subscription and the recorded pointers.
    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    Subscription sub;
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
};

}  // namespace

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndTheLatestEnabledOnTies) {
    VirtualCamera* low = AddVcam("low", 0, {0, 0, 0});
    VirtualCamera* high = AddVcam("high", 10, {5, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    EXPECT_TRUE(high->isLive());
    EXPECT_FALSE(low->isLive());
    EXPECT_EQ(CameraPosition(), glm::vec3(5, 0, 0)) << "the first camera cuts in";
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0], std::make_pair(high, static_cast<VirtualCamera*>(nullptr)));

    // Both now have priority 10. high was added later and so keeps the view; switching low off and
    // on again makes low the latest enabled.
    low->priority = 10;
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high) << "equal priority: the one enabled last";
    low->SetEnabled(false);
    low->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), low);

    high->priority = 100;
    low->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    // Destroys the live camera while low is inactive. The brain has to let go of it and report the
    // switch to no camera, with null as the incoming side.
    Object::DestroyImmediate(high->gameObject());
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    EXPECT_EQ(activations.back().first, nullptr);
}

TEST_F(CameraBrainTest, BlendsEaseInOutOverTheBlendTime) {
    VirtualCamera* a = AddVcam("a", 10, {0, 0, 0});
    a->lens.fieldOfView = 40;
    // Makes a live before b exists. Otherwise b would be the first camera shown and would cut in
    // without a blend.
    Frames(1);
    VirtualCamera* b = AddVcam("b", 20, {12, 0, 0});
    b->lens.fieldOfView = 80;
    int bActivated = 0;
    VirtualCamera* replaced = nullptr;
    Subscription s = b->onCameraActivated.Subscribe([&](VirtualCamera* prev) {
        ++bActivated;
        replaced = prev;
    });
    const float dt = 1.0f / 60.0f;
    std::vector<float> xs;
    // The blend takes 30 frames; the other 10 show that the view then stays put. xs[i] holds the
    // position after frame i + 1, so xs[7] has progress 8/30 and weight 0.175, xs[14] is exactly
    // half way and xs[29] is the end.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        xs.push_back(CameraPosition().x);
    }
    EXPECT_EQ(bActivated, 1);
    EXPECT_EQ(replaced, a);
    // Default blend: 0.5 s ease in-out. Frame k has progress k/30.
    const auto weight = [](float t) { return t * t * (3 - 2 * t); };
    EXPECT_NEAR(xs[7] / 12.0f, weight(8 * dt / 0.5f), 1e-3f) << "a quarter in: slower than linear";
    EXPECT_LT(xs[7] / 12.0f, 0.25f);
    EXPECT_NEAR(xs[14], 6.0f, 0.02f) << "half way at half time";
    EXPECT_GT(xs[22] / 12.0f, 0.75f) << "three quarters in: ahead of linear";
    EXPECT_FLOAT_EQ(xs[29], 12.0f);
    EXPECT_FALSE(brain->isBlending());
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]) << "never goes back";
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
}

TEST_F(CameraBrainTest, CustomBlendsOverrideTheDefault) {
    brain->customBlends.push_back({"menu", CustomCameraBlend::kAnyCamera, {CameraBlendDefinition::Style::Cut, 0}});
    // The wildcard entry comes first in the list and also matches this switch, yet the exact pair
    // is used, so a more specific entry wins whatever the order.
    brain->customBlends.push_back({"menu", "game", {CameraBlendDefinition::Style::Linear, 1.0f}});
    VirtualCamera* menu = AddVcam("menu", 100, {0, 0, 0});
    VirtualCamera* game = AddVcam("game", 10, {10, 0, 0});
    AddVcam("won", 5, {-10, 0, 0});
    Frames(1);

    // With menu at 0, game's 10 is the highest priority. 30 frames are half of the 1 s linear
    // blend, so x is 5; the 40 frames after that finish it.
    menu->priority = 0;
    Frames(30);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 0.2f) << "menu to game: the exact pair, linear over 1 s";
    Frames(40);

    // won, at priority 5, is now ahead of menu at 0. The view goes from 10 to -10, so the middle
    // of the blend is 0.
    game->SetEnabled(false);
    Frames(15);
    EXPECT_NEAR(CameraPosition().x, 0.0f, 0.2f) << "game to won: the default blend, midway at 0.25 s";
    Frames(30);

    menu->priority = 100;
    // Lets the default blend back to menu finish, so that the next switch starts from a settled
    // view.
    Frames(60);
    // won takes over again. No entry names the pair menu and won, so the wildcard applies and a
    // single frame is enough to arrive.
    menu->priority = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(CameraPosition().x, -10.0f) << "menu to anything: cut";
}

TEST_F(CameraBrainTest, AChangeDuringABlendStartsFromWhereTheViewIs) {
    AddVcam("a", 10, {0, 0, 0});
    Frames(1);
    VirtualCamera* b = AddVcam("b", 20, {10, 0, 0});
    Frames(15);
    const float mid = CameraPosition().x;
    ASSERT_GT(mid, 1.0f);
    // The view is about half way, near 5, when b goes away. The new blend to a starts there and
    // moves it by less than 0.02 in its first frame; starting from b's own place would jump to
    // about 10.
    b->SetEnabled(false);
    Frames(1);
    EXPECT_NEAR(CameraPosition().x, mid, 0.1f) << "no jump back";
    Frames(40);
    EXPECT_FLOAT_EQ(CameraPosition().x, 0.0f);
}

TEST_F(CameraBrainTest, FramingKeepsTheDistanceBehindTheTargetWithDamping) {
    GameObject* runner = GameObject::Create("runner");
    VirtualCamera* v = AddVcam("game", 10, {0, 0, 0});
    v->transform()->SetEulerAngles({30, 0, 0});
    v->SetFollow(runner->transform());
    v->cameraDistance = 10;
    v->framing.damping = glm::vec3(0.5f);
    Frames(1);
    // With a follow target the camera sits at the target minus its forward direction times the
    // distance, so the position given to AddVcam does not matter. The runner is at the origin,
    // which makes the expected place -back.
    const glm::vec3 back = v->transform()->forward() * 10.0f;
    EXPECT_NEAR(glm::distance(CameraPosition(), -back), 0.0f, 1e-4f) << "goes live at its place at once";

    runner->transform()->SetPosition({0, 0, 20});
    Frames(1);
    // back.z is about 8.66, so the undamped place would be z = 11.34. After one frame the camera
    // must still be more than 1 unit short of it.
    EXPECT_LT(CameraPosition().z, 20.0f - back.z - 1.0f) << "damped: lags behind";
    Frames(60);
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 0, 20) - back), 0.0f, 0.05f) << "settles after the damping time";

    v->cameraDistance = 16;
    // A changed distance is damped as well; 90 frames are 1.5 s, three times the damping of 0.5 s.
    Frames(90);
    EXPECT_NEAR(glm::distance(CameraPosition(), runner->transform()->position()), 16.0f, 0.05f);

    Object::DestroyImmediate(runner);
    Frames(1);
    EXPECT_EQ(v->follow(), nullptr) << "a destroyed target reads as none";
}

TEST_F(CameraBrainTest, LookAtTurnsTowardTheTarget) {
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({10, 0, 10});
    VirtualCamera* v = AddVcam("v", 10, {0, 0, 0});
    v->SetLookAt(target->transform());
    Frames(1);
    // A dot product of 1 between unit vectors means the same direction. It says nothing about roll
    // around that direction.
    EXPECT_NEAR(glm::dot(camera->transform()->forward(), glm::normalize(glm::vec3(1, 0, 1))), 1.0f, 1e-5f);
}

TEST_F(CameraBrainTest, NoiseScalesWithItsGains) {
    VirtualCamera* v = AddVcam("v", 10, {0, 0, 0});
    Frames(1);
    ASSERT_EQ(v->noise(), nullptr);
    NoiseChannel& n = v->GetOrAddNoise();
    EXPECT_EQ(&v->GetOrAddNoise(), &n) << "one channel per camera";
    n.noiseProfile = NoiseSettings::Shake();

    struct Case {
        float amplitude;
        float frequency;
    };
    auto sample = [&](Case c) {
        n.amplitudeGain = c.amplitude;
        n.frequencyGain = c.frequency;
        // Rewinds the noise clock so that each run reads the same 120 frames of noise. Without
        // that the peaks of two runs could not be compared as exact multiples.
        n.time = 0;
        float maxOffset = 0, maxAngle = 0;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            // The virtual camera stands at the origin without rotation, so the real camera's
            // distance from the origin and its angle from identity are the noise itself.
            maxOffset = std::max(maxOffset, glm::length(CameraPosition()));
            maxAngle = std::max(maxAngle, Quat::Angle(camera->transform()->rotation(), Quat::identity));
        }
        return std::make_pair(maxOffset, maxAngle);
    };
    const auto none = sample({0, 1});
    const auto base = sample({1, 1});
    const auto doubled = sample({2, 1});
    EXPECT_EQ(none.first, 0.0f);
    EXPECT_EQ(none.second, 0.0f);
    EXPECT_GT(base.second, 0.5f);
    EXPECT_NEAR(doubled.first, 2 * base.first, 1e-3f);
    EXPECT_NEAR(doubled.second, 2 * base.second, 0.05f);
    EXPECT_EQ(v->transform()->position(), glm::vec3(0)) << "noise moves the view, not the rig";

    // The frequency gain runs the noise clock faster.
    n.amplitudeGain = 1;
    n.frequencyGain = 3;
    n.time = 0;
    Frames(10);
    // Ten frames of 1/60 s at three times the speed move the clock by 0.5 s.
    EXPECT_NEAR(n.time, 3.0f * 10.0f / 60.0f, 1e-4f);
}

TEST(NoiseSettingsTest, NoiseIsSmoothBoundedAndChannelsDiffer) {
    float prev = NoiseSettings::Noise1D(0);
    EXPECT_EQ(prev, 0.0f);
    float lo = 0, hi = 0;
    // Steps of 0.01 cover the inputs from 0 to 40. A change below 0.05 per step rules out jumps,
    // and the later limits of 0.3 either way rule out a curve that is smooth just because it is
    // nearly flat.
    for (int i = 1; i < 4000; ++i) {
        const float v = NoiseSettings::Noise1D(static_cast<float>(i) * 0.01f);
        EXPECT_LT(std::abs(v - prev), 0.05f) << "smooth at " << i;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        prev = v;
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, -0.3f);
    EXPECT_GT(hi, 0.3f);

    auto profile = NoiseSettings::Handheld();
    glm::vec3 p, e;
    profile->Evaluate(3.7f, 0, p, e);
    EXPECT_NE(p.x, p.y);
    EXPECT_NE(e.x, e.y);
    glm::vec3 p2, e2;
    // Same time as before and another seed, so a difference can come from the seed alone.
    profile->Evaluate(3.7f, 500, p2, e2);
    EXPECT_NE(p, p2) << "another seed reads other noise";
}
