// Camera projections and the screen/world conversions built on them.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

using namespace engine;
using namespace engine::test;

// The screen size is static state that cameras without a target texture measure themselves by, so
// it is fixed before each test and reset afterwards.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::Reset(); }
    World world;
};

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    Camera* cam = AddCamera({1, 2, -3}, {15, 30, 0});
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        // The centre, two opposite corners and a point off both axes, so a mix-up of width and
        // height or a flipped axis would show.
        for (glm::vec2 p : {glm::vec2(270, 480), glm::vec2(0, 0), glm::vec2(540, 960), glm::vec2(100, 800)}) {
            const Ray r = cam->ScreenPointToRay(p);
            const glm::vec3 s = cam->WorldToScreenPoint(r.GetPoint(25.0f));
            EXPECT_NEAR(s.x, p.x, 0.05f) << ortho;
            EXPECT_NEAR(s.y, p.y, 0.05f) << ortho;
            const glm::vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 12.0f});
            // The z passed in is depth along the camera's forward direction, not distance along
            // the ray, so the dot product is 12 at the corners too.
            EXPECT_NEAR(glm::dot(w - cam->transform()->position(), cam->transform()->forward()), 12.0f, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ProjectionFollowsFieldOfViewOrthographicSizeAndTarget) {
    Camera* cam = AddCamera({0, 0, 0});
    // Perspective: a point on the top edge of a 60 degree view at distance d is d * tan(30) up.
    const float d = 10.0f;
    EXPECT_NEAR(cam->WorldToViewportPoint({0, d * std::tan(glm::radians(30.0f)), d}).y, 1.0f, 1e-4f);
    // At depth 10 half the view is about 5.77 high and 3.25 wide, so x = 1 lands near 0.65.
    EXPECT_NEAR(cam->WorldToViewportPoint({1, 0, d}).x, 0.5f + 0.5f / (d * std::tan(glm::radians(30.0f)) * cam->aspect()), 1e-4f)
        << "+X is to the right";
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 7}).z, 0.0f) << "z is the distance in front";

    cam->orthographic = true;
    cam->orthographicSize = 5;
    // The orthographic size is half the view's height, so y = 5 sits on the top edge at any depth.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 5, 100}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 5, 3}).y, 1.0f, 1e-4f) << "no perspective";

    cam->targetTexture = RenderTexture::Create(100, 50);
    EXPECT_EQ(cam->pixelWidth(), 100);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // The right half of the 100-pixel texture leaves 50 pixels.
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 50);
}
