// Floating numbers: rise, face the camera, fade over the end of their life, then go.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/fx/FloatingText.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

TEST(FloatingText, RisesFadesAtTheEndAndDestroysItself) {
    World world;
    // The alpha of 0.8 is deliberately not 1, to show that fading scales the colour's own alpha
    // and does not overwrite it.
    FloatingText* ft = FloatingText::Spawn("-2", {1, 2, 3}, {1, 0, 0, 0.8f});
    ft->riseSpeed = 3.0f;
    ft->lifetime = 1.0f;
    ft->fadeDuration = 0.5f;
    // The reference turns false once the object is destroyed, whereas the plain pointers must not
    // be used after that.
    const Ref<GameObject> go(ft->gameObject());
    TextMesh* label = ft->label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "-2");

    world.Run(24);  // 0.4 s: still whole
    EXPECT_NEAR(go->transform()->position().y, 2.0f + 3.0f * 0.4f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ft->opacity(), 1.0f);
    EXPECT_NEAR(label->color.a, 0.8f, 1e-5f);
    EXPECT_EQ(glm::vec3(label->color), glm::vec3(1, 0, 0));

    world.Run(21);  // 0.75 s: half way through the fade
    // The fade starts at 1 - 0.5 = 0.5 s, so at 0.75 s the opacity is 0.25 / 0.5 = 0.5 and the
    // alpha 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(ft->opacity(), 0.5f, 1e-3f);
    EXPECT_NEAR(label->color.a, 0.4f, 1e-3f);

    world.Run(16);  // past 1 s
    EXPECT_FALSE(go) << "gone at the end of its life";
}

TEST(FloatingText, AFadeLongerThanTheLifeSpansTheWholeLife) {
    World world;
    FloatingText* ft = FloatingText::Spawn("x", glm::vec3(0.0f), glm::vec4(1.0f));
    ft->lifetime = 0.5f;
    ft->fadeDuration = 4.0f;
    world.Run(15);
    // After 0.25 s half of the life is left. The fade is cut down to the life of 0.5 s, so the
    // opacity is 0.5; over the full 4 s it would already be near 0.06.
    EXPECT_NEAR(ft->opacity(), 0.5f, 1e-3f);
}

TEST(FloatingText, TurnsToTheMainCameraUnlessToldNot) {
    World world;
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    // The camera is turned on two axes, so a text that followed only its heading would fail.
    cam->transform()->SetEulerAngles({20, 90, 0});
    FloatingText* turning = FloatingText::Spawn("a", glm::vec3(0.0f), glm::vec4(1.0f));
    FloatingText* fixed = FloatingText::Spawn("b", glm::vec3(0.0f), glm::vec4(1.0f));
    fixed->faceCamera = false;
    world.Run(1);
    EXPECT_LT(Quat::Angle(turning->transform()->rotation(), cam->transform()->rotation()), 0.01f);
    EXPECT_LT(Quat::Angle(fixed->transform()->rotation(), Quat::identity), 0.01f);
}
