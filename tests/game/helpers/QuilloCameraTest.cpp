// The main camera's sky copy and its scrolling with yaw and pitch.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/helpers/QuilloCamera.h"

using Quillo::Helpers::QuilloCamera;

namespace {

// Without the flag the property is absent rather than zero, because the tests tell a sky that
// lacks _Tiling from one that has it.
engine::MaterialPtr Sky(bool withTiling, glm::vec2 tiling = {2.0f, 1.0f}) {
    auto m = std::make_shared<engine::Material>(engine::Shaders::Skybox, "sky");
    m->SetColor("_SkyColor", {0.3f, 0.6f, 0.9f, 1.0f});
    if (withTiling) m->SetVector("_Tiling", {tiling.x, tiling.y, 0.0f, 0.0f});
    return m;
}

class QuilloCameraTest : public ::testing::Test {
protected:
    // RenderSettings is static, so a sky left by one test would otherwise be seen by the next one.
    void SetUp() override { engine::RenderSettings::Reset(); }
    void TearDown() override { engine::RenderSettings::Reset(); }

    // A 720x1280 camera: a render target fixes the aspect whatever the screen is.
    QuilloCamera* MakeCamera(bool offsetSkybox) {
        // Whatever sky is in RenderSettings when this runs is the one the component copies, so a
        // test that wants a copy at once has to set it first.
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        camera = go->AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        camera->targetTexture = std::make_shared<engine::RenderTexture>(720, 1280);
        // The object is switched off while the component is added, so that m_offsetSkyboxTexture
        // is already set when activation runs the setup.
        go->SetActive(false);
        auto* q = go->AddComponent<QuilloCamera>();
        q->m_offsetSkyboxTexture = offsetSkybox;
        go->SetActive(true);
        return q;
    }

    engine::World world;
    engine::Camera* camera = nullptr;
};

}  // namespace

TEST_F(QuilloCameraTest, ASkyWithoutTilingIsCopiedButTheSceneKeepsItsSky) {
    const engine::MaterialPtr plain = Sky(false);
    engine::RenderSettings::skybox = plain;
    QuilloCamera* q = MakeCamera(true);
    EXPECT_EQ(engine::RenderSettings::skybox, plain);
    ASSERT_NE(q->skyboxMaterial(), nullptr);
    EXPECT_NE(q->skyboxMaterial(), plain) << "it is still copied";
    EXPECT_EQ(q->skyboxMaterial()->GetColor("_SkyColor"), plain->GetColor("_SkyColor"));

    // Both angles are non-zero, so an offset would show up on the plain material if scrolling were
    // applied to it.
    camera->transform()->SetEulerAngles({20.0f, 45.0f, 0.0f});
    world.Run(1);
    EXPECT_FALSE(plain->HasProperty("_Offset")) << "no scrolling is visible";

    // A tiled sky on the next setup is installed; the plain one is left alone.
    engine::RenderSettings::skybox = Sky(true);
    // Kept before SetupSkybox replaces the global sky, so that the installed copy can be told from
    // its source.
    const engine::MaterialPtr tiled = engine::RenderSettings::skybox;
    q->SetupSkybox();
    EXPECT_EQ(engine::RenderSettings::skybox, q->skyboxMaterial());
    EXPECT_NE(engine::RenderSettings::skybox, tiled);
    EXPECT_EQ(q->skyboxTextureTiling(), glm::vec2(2.0f, 1.0f));
}

TEST_F(QuilloCameraTest, OffsetsFollowYawAndSignedPitch) {
    engine::RenderSettings::skybox = Sky(true, {2.0f, 1.5f});
    QuilloCamera* q = MakeCamera(true);
    // Read after MakeCamera, so this is the installed copy that receives the offsets and not the
    // material made by Sky.
    const engine::MaterialPtr sky = engine::RenderSettings::skybox;
    // The horizontal angle follows from the vertical 60 degrees and the aspect: tan(30) * 0.5625
    // is about 0.325, which gives roughly 36 degrees. A yaw of 90 with a tiling of 2 therefore
    // scrolls by about 5.
    const float hfov = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 720.0f / 1280.0f));

    struct Case {
        glm::vec3 euler;
        float x, y;
    };
    // Pitch is folded to a signed angle, so 350 counts as -10 and gives +0.25, while 20 gives
    // -0.5. Yaw is not folded: 300 stays 300.
    const Case cases[] = {
        {{350.0f, 0.0f, 0.0f}, 0.0f, -(-10.0f * 1.5f) / 60.0f},   // p = -10
        {{20.0f, 0.0f, 0.0f}, 0.0f, -(20.0f * 1.5f) / 60.0f},
        {{0.0f, 90.0f, 0.0f}, 90.0f / hfov * 2.0f, 0.0f},
        {{10.0f, 300.0f, 0.0f}, 300.0f / hfov * 2.0f, -(10.0f * 1.5f) / 60.0f},
    };
    for (const Case& c : cases) {
        camera->transform()->SetEulerAngles(c.euler);
        // The offsets are read only after a frame, since turning the transform does not itself
        // write them.
        world.Run(1);
        EXPECT_NEAR(q->XOffset(), c.x, 1e-3f) << "yaw " << c.euler.y;
        EXPECT_NEAR(q->YOffset(), c.y, 1e-4f) << "pitch " << c.euler.x;
        EXPECT_EQ(sky->GetVector("_Offset"), glm::vec4(q->XOffset(), q->YOffset(), 0.0f, 0.0f));
    }
    // No frame runs between this call and the check, so the setter itself has to write the
    // material.
    q->SetXOffset(0.25f);
    EXPECT_EQ(sky->GetVector("_Offset").x, 0.25f) << "a set offset is written at once";
}

TEST_F(QuilloCameraTest, ALevelLoadCopiesTheNewSkyAndAWaterfallScrollsOverTime) {
    QuilloCamera* q = MakeCamera(true);
    EXPECT_TRUE(camera->depthTextureMode) << "depth is rendered by default";
    q->m_waterfall = true;
    q->m_waterfallSpeed = 0.5f;
    EXPECT_EQ(q->skyboxMaterial(), nullptr) << "no sky yet";

    const engine::MaterialPtr themeSky = Sky(true);
    // A starting x value shows that the waterfall moves only y and keeps what the theme set in x.
    themeSky->SetVector("_PreOffset", {0.3f, 0.0f, 0.0f, 0.0f});
    engine::RenderSettings::skybox = themeSky;
    camera->transform()->SetEulerAngles({24.0f, 0.0f, 0.0f});
    // The new sky must already be in RenderSettings when the event is raised, because the handler
    // copies whatever is there.
    Quillo::GameManager::onLevelLoaded.Raise();
    const engine::MaterialPtr sky = engine::RenderSettings::skybox;
    ASSERT_NE(sky, themeSky);
    world.Run(30);
    // The tiling in y is 1 here, so a pitch of 24 gives -(24 * 1) / 60 = -0.4.
    EXPECT_NEAR(sky->GetVector("_Offset").y, -24.0f / 60.0f, 1e-4f);
    const glm::vec4 pre = sky->GetVector("_PreOffset");
    EXPECT_EQ(pre.x, 0.3f);
    EXPECT_NEAR(pre.y, static_cast<float>(engine::Time::time()) * 0.5f, 1e-5f);
    // Keeps the comparison above from passing with a clock that stands still: 30 frames of 1/60 s
    // at speed 0.5 give about 0.25.
    EXPECT_GT(pre.y, 0.2f);
    EXPECT_FALSE(themeSky->HasProperty("_Offset")) << "the theme's own material is never written";

    // The next level load starts from a fresh copy with the camera where it is.
    Quillo::GameManager::onLevelLoaded.Raise();
    ASSERT_NE(engine::RenderSettings::skybox, sky);
    world.Run(1);
    // The offset comes from the current pitch and is not added up, so the new copy reaches the
    // same -0.4 after one frame.
    EXPECT_NEAR(engine::RenderSettings::skybox->GetVector("_Offset").y, -24.0f / 60.0f, 1e-4f);
}
