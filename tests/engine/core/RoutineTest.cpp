/*
 * Runs coroutines on a component in a World stepped by hand at 1/60 s, and reads their progress
 * from log entries that mostly carry the frame number. Each routine of Runner exercises one kind
 * of wait, and Steps chains several, one of them a nested routine. Objects are created without
 * naming a world, yet they run in the fixture's, whose routineCount shows whether finished or
 * stopped routines are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Steps() {
        log.push_back("start@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.5f);
        log.push_back("half@" + std::to_string(Time::frameCount()));
        // Steps stays suspended until Inner has finished, then goes on in the same frame, so both
        // entries carry the same number.
        co_await Inner(3);
        log.push_back("after-inner@" + std::to_string(Time::frameCount()));
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag@" + std::to_string(Time::frameCount()));
    }
    Routine Inner(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        log.push_back("inner-done@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    Routine RealTime() {
        co_await WaitForSecondsRealtime(0.1f);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back("eof@" + std::to_string(Time::frameCount()));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Time::SetFixedDeltaTime(1.0f / 60.0f); }
    World world;
};

}  // namespace

TEST_F(RoutineTest, WaitsNestedRoutinesAndPredicates) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    RoutineHandle h = r->StartCoroutine(r->Steps());
    ASSERT_EQ(r->log, std::vector<std::string>{"start@0"});  // runs at once until the first wait
    world.Step(1.0 / 60.0);                                  // frame 1
    EXPECT_EQ(r->log.back(), "next@1");
    // The wait began in frame 1 and 0.5 s is 30 frames of 1/60 s, hence 31.
    world.Run(30);                                           // 0.5 s later: frame 31
    EXPECT_EQ(r->log.back(), "half@31");
    // Inner waits one frame three times from frame 31: 32, 33, 34.
    world.Run(3);
    EXPECT_EQ(r->log[3], "inner-done@34");
    EXPECT_EQ(r->log.back(), "after-inner@34");
    // Frames 35 to 39 pass with the flag still false, so the step after setting it is frame 40.
    world.Run(5);
    EXPECT_TRUE(h.running());
    r->flag = true;
    world.Step(1.0 / 60.0);
    EXPECT_EQ(r->log.back(), "flag@40");
    EXPECT_FALSE(h.running());
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, StoppedWithOwnerDeactivationDestructionOrByHandle) {
    GameObject* go = GameObject::Create("r");
    auto* r = go->AddComponent<Runner>();
    RoutineHandle a = r->StartCoroutine(r->Forever());
    world.Run(2);
    EXPECT_EQ(r->log.size(), 2u);
    r->StopCoroutine(a);
    world.Run(2);
    EXPECT_EQ(r->log.size(), 2u);

    r->StartCoroutine(r->Forever());
    r->SetEnabled(false);  // disabling the component does not stop its routines
    world.Run(1);
    EXPECT_EQ(r->log.size(), 3u);
    go->SetActive(false);  // deactivating the object does
    world.Run(2);
    EXPECT_EQ(r->log.size(), 3u);
    EXPECT_FALSE(r->StartCoroutine(r->Forever()));  // cannot start on an inactive object

    go->SetActive(true);
    // Still has most of its 100 frames to wait when its owner is destroyed, so it can only leave
    // the count by being stopped.
    r->StartCoroutine(r->Inner(100));
    Object::DestroyImmediate(go);
    world.Run(2);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, RealTimeIgnoresTimeScaleAndEndOfFrameRunsSameFrame) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    Time::SetTimeScale(0.0f);
    r->StartCoroutine(r->RealTime());
    r->StartCoroutine(r->Steps());
    world.Run(6);  // 0.1 s of real time
    EXPECT_EQ(r->log.back(), "real@6");
    world.Run(60);
    // NextFrame counts frames and passes at time scale 0. The log then holds start@0, next@1 and
    // real@6, and the 0.5 s wait adds nothing.
    EXPECT_EQ(r->log[1], "next@1");
    EXPECT_EQ(r->log.size(), 3u);  // game-time wait frozen at time scale 0
    Time::SetTimeScale(1.0f);
    r->log.clear();
    // Frame 67, after 6 + 60 frozen ones. The routine started after it first meets an end of frame
    // in 68, while Steps has had only two frames of its half second and stays silent.
    world.Step(1.0 / 60.0);
    r->StartCoroutine(r->EndOfFrame());
    EXPECT_TRUE(r->log.empty());
    world.Step(1.0 / 60.0);
    EXPECT_EQ(r->log, std::vector<std::string>{"eof@68"});
}
