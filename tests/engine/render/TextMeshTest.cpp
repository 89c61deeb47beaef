// World-space text labels: layout of the glyph quads.
#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"

using namespace engine;

class TextMeshTest : public ::testing::Test {
protected:
    // A skip here also skips the test body, so the tests never see text as null.
    void SetUp() override {
        if (!ui::Font::Default()->loaded()) GTEST_SKIP() << "no DejaVu Sans installed";
        text = GameObject::Create("label")->AddComponent<TextMesh>();
    }
    World world;
    TextMesh* text = nullptr;
};

TEST_F(TextMeshTest, AnchorPlacesTheBlockAroundTheOrigin) {
    text->text = "50 lbs";
    struct Case {
        ui::TextAnchor anchor;
        // With y up, an upper left anchor puts the block right of and below the origin, so its
        // centre is at +0.5 width and -0.5 height.
        glm::vec2 expectedCentre;  // as fractions of the block size from the origin
    };
    const Case cases[] = {{ui::TextAnchor::MiddleCenter, {0, 0}},
                          {ui::TextAnchor::UpperLeft, {0.5f, -0.5f}},
                          {ui::TextAnchor::LowerRight, {-0.5f, 0.5f}}};
    for (const Case& c : cases) {
        text->anchor = c.anchor;
        // Built again for each anchor, and before size() is read, so both describe the same
        // layout.
        const Bounds& b = text->BuildMesh()->bounds();
        const glm::vec2 size = text->size();
        ASSERT_GT(size.x, 0);
        // Ink sits inside the line box, so compare with a tolerance of a fraction of an em.
        EXPECT_NEAR(b.center.x, c.expectedCentre.x * size.x, 0.15f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(b.center.y, c.expectedCentre.y * size.y, 0.3f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextMeshTest, SizeFollowsCharacterSizeAndLines) {
    // Two UTF-8 bytes that must decode to one glyph; with the digit that makes 2 quads, or 4
    // triangles.
    text->text = "\xc3\x97 2";  // the multiplication sign of the portals
    text->BuildMesh();
    const glm::vec2 one = text->size();
    EXPECT_EQ(text->BuildMesh()->triangleCount(), 4u) << "two visible glyphs, the space draws nothing";
    text->characterSize = 2;
    text->BuildMesh();
    EXPECT_NEAR(text->size().x, one.x * 2, 1e-4f);
    text->text = "\xc3\x97 2\n\xc3\x97 2";
    text->BuildMesh();
    // The character size is still 2, so one line would be about twice one.y. Two lines must exceed
    // three times it, which leaves room for the line spacing.
    EXPECT_GT(text->size().y, one.y * 2 * 1.5f);
}

TEST_F(TextMeshTest, RebuildsOnlyWhenSomethingChanged) {
    text->text = "A";
    // Held across the rebuilds: the same mesh is refilled in place, and its version tells whether
    // that happened.
    const auto mesh = text->BuildMesh();
    const auto v = mesh->version();
    text->BuildMesh();
    EXPECT_EQ(mesh->version(), v);
    text->color = {1, 0, 0, 1};
    text->BuildMesh();
    EXPECT_NE(mesh->version(), v);
    EXPECT_EQ(mesh->colors.front(), glm::vec4(1, 0, 0, 1));
}
