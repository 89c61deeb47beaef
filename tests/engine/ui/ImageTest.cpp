/*
 * Checks the meshes an Image makes for filled, sliced and simple sprites. A test sets the image's
 * type, sprite and size, takes the mesh and reduces it with Measure to area, bounds, winding and
 * triangle count. Some tests then look at single vertices and draw commands as well. Positions are
 * in the image's local space, centred on its rectangle. An expected total area detects both gaps
 * and overlaps, because overlapping triangles count twice.
 */
#include <algorithm>
#include <string>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace uitest {
namespace {

// The bounds start inside out, so a mesh without triangles keeps 1e9 and -1e9, the values the
// empty fill case lists.
struct Shape {
    float area = 0;
    glm::vec2 min{1e9f}, max{-1e9f};
    bool allCounterClockwise = true;
    std::size_t triangles = 0;
};

Shape Measure(const UIDrawList& mesh) {
    Shape s;
    // Written as i + 2 < size so that an empty index list does not wrap below zero and an
    // incomplete last triangle is not read.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        // Half the cross product of two edges, positive for counter-clockwise corners with y
        // pointing up: (0,0), (2,0), (0,2) gives 0.5 x 4 = 2.
        const float signedArea = 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        s.area += std::abs(signedArea);
        // A triangle of zero area passes as well, so degenerate pieces do not fail the winding
        // check.
        s.allCounterClockwise = s.allCounterClockwise && signedArea >= 0;
        for (glm::vec2 p : {a, b, c}) {
            s.min = glm::min(s.min, p);
            s.max = glm::max(s.max, p);
        }
        ++s.triangles;
    }
    return s;
}

class UiImageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        image = MakeGraphic<Image>("Image", canvas, {0, 0}, {200, 100});  // local rect -100..100 x -50..50
    }
    Image* image = nullptr;
};

TEST_F(UiImageTest, RadialFillSweepsFromTheTop) {
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(FillOrigin::Top);
    // The area is the fraction of 200 x 100 that is swept, so a quarter is 5000. At 0.125 the
    // bounds equal those of the quarter, and only the area, 0.5 x 100 x 50 = 2500, shows that the
    // sweep ended at the corner.
    const struct {
        float amount;
        bool clockwise;
        float area;
        glm::vec2 min, max;
    } cases[] = {
        {0.0f, true, 0, {1e9f, 1e9f}, {-1e9f, -1e9f}},
        {0.25f, true, 5000, {0, 0}, {100, 50}},        // the top-right quarter
        {0.25f, false, 5000, {-100, 0}, {0, 50}},      // the top-left quarter
        {0.125f, true, 2500, {0, 0}, {100, 50}},       // up to the corner, whatever the aspect
        {0.5f, true, 10000, {0, -50}, {100, 50}},      // the right half
        {1.0f, true, 20000, {-100, -50}, {100, 50}},   // all of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.clockwise ? " clockwise" : " counter-clockwise"));
        image->SetFillAmount(c.amount);
        image->SetFillClockwise(c.clockwise);
        const Shape s = Measure(image->GetMesh());
        EXPECT_NEAR(s.area, c.area, 0.05f);
        EXPECT_TRUE(s.allCounterClockwise);
        // An empty mesh has no real bounds to compare, so only the absence of triangles is
        // checked.
        if (c.area > 0) {
            EXPECT_NEAR(s.min.x, c.min.x, 1e-3f);
            EXPECT_NEAR(s.min.y, c.min.y, 1e-3f);
            EXPECT_NEAR(s.max.x, c.max.x, 1e-3f);
            EXPECT_NEAR(s.max.y, c.max.y, 1e-3f);
        } else {
            EXPECT_EQ(s.triangles, 0u);
        }
    }
    // UVs follow positions over the sprite's rectangle.
    image->SetSprite("circle");
    image->SetFillAmount(0.25f);
    const Sprite& sprite = *image->sprite();
    for (const UIVertex& v : image->GetMesh().vertices) {
        // Position as a fraction of the whole rectangle, not of the filled part: the centre (0, 0)
        // gives (0.5, 0.5). A partial fill must cut the sprite instead of squeezing it into the
        // visible area.
        const glm::vec2 n = (v.position - glm::vec2(-100, -50)) / glm::vec2(200, 100);
        EXPECT_NEAR(v.uv.x, sprite.uv.x + n.x * sprite.uv.width, 1e-6f);
        EXPECT_NEAR(v.uv.y, sprite.uv.y + n.y * sprite.uv.height, 1e-6f);
    }
}

TEST_F(UiImageTest, LinearFillsCutFromTheirOrigin) {
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.3f);
    // A fill of 0.3 covers 60 of the 200 units of width or 30 of the 100 units of height, measured
    // from the origin's side: from the left -100..-40, from the top 20..50.
    const struct {
        FillMethod method;
        FillOrigin origin;
        glm::vec2 min, max;
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, {-100, -50}, {-40, 50}},
        {FillMethod::Horizontal, FillOrigin::Right, {40, -50}, {100, 50}},
        {FillMethod::Vertical, FillOrigin::Bottom, {-100, -50}, {100, -20}},
        {FillMethod::Vertical, FillOrigin::Top, {-100, 20}, {100, 50}},
    };
    for (const auto& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        const Shape s = Measure(image->GetMesh());
        EXPECT_NEAR(s.min.x, c.min.x, 1e-3f);
        EXPECT_NEAR(s.min.y, c.min.y, 1e-3f);
        EXPECT_NEAR(s.max.x, c.max.x, 1e-3f);
        EXPECT_NEAR(s.max.y, c.max.y, 1e-3f);
    }
}

TEST_F(UiImageTest, SlicedKeepsBordersAndShrinksThemWhenTooSmall) {
    image->SetSprite("rounded_rect");  // 128 px, borders 48
    image->SetType(ImageType::Sliced);
    image->rectTransform()->SetSizeDelta({300, 200});
    const UIDrawList& mesh = image->GetMesh();
    EXPECT_EQ(Measure(mesh).area, 300.0f * 200.0f) << "the cells tile the rectangle";
    // Neighbouring cells meet at the same x, so sorting and removing duplicates leaves just the
    // column lines, here 48 in from each side.
    std::vector<float> xs;
    for (const UIVertex& v : mesh.vertices) xs.push_back(v.position.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-150, -102, 102, 150}));

    // Two borders of 48 need 96 units and only 60 are there, so both shrink until they meet in the
    // middle.
    image->rectTransform()->SetSizeDelta({60, 200});  // borders 30 each, no middle column
    xs.clear();
    for (const UIVertex& v : image->GetMesh().vertices) xs.push_back(v.position.x);
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), -30);
    EXPECT_EQ(Measure(image->GetMesh()).area, 60.0f * 200.0f);

    image->SetFillCenter(false);
    image->rectTransform()->SetSizeDelta({300, 200});
    // The centre is what the borders leave: 300 - 96 = 204 by 200 - 96 = 104.
    EXPECT_EQ(Measure(image->GetMesh()).area, 300.0f * 200.0f - 204.0f * 104.0f) << "a hole where the centre was";
    // The two borders alone, 48 + 48, independent of the current size.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 96);

    // Half the pixels per unit: borders twice as large.
    image->SetPixelsPerUnitMultiplier(0.5f);
    xs.clear();
    for (const UIVertex& v : image->GetMesh().vertices) xs.push_back(v.position.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // Borders are now 96 units wide, so the inner lines move to -150 + 96 = -54 and 54.
    EXPECT_EQ(xs, (std::vector<float>{-150, -54, 54, 150}));
}

TEST_F(UiImageTest, SimpleImagesCanKeepTheSpriteAspect) {
    image->SetSprite("star");
    image->SetPreserveAspect(true);
    const Shape s = Measure(image->GetMesh());
    // A square sprite in a 200 x 100 rectangle is limited by the height and centred, which gives
    // 100 x 100.
    EXPECT_EQ(s.min, glm::vec2(-50, -50));
    EXPECT_EQ(s.max, glm::vec2(50, 50));
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), glm::vec2(256, 256));
}

TEST_F(UiImageTest, SlicedCellsOfOneCoverageArePlainRectangles) {
    // Triangles come in pairs, one pair for each rectangle. The rounded rectangle has four
    // textured corners (8) and three plain pieces (6), and the frame has eight textured cells (16)
    // round an undrawn centre.
    struct Case {
        const char* sprite;
        float alpha;
        std::size_t texturedTriangles;  // cells whose coverage varies, drawn from the atlas first
        std::size_t plainTriangles;     // then the rest as plain rectangles
        bool plainOpaque;
    };
    const Case cases[] = {
        // Soft corners; the solid edges and centre as the middle row from edge to edge, and the
        // top and bottom edges between the corners.
        {"rounded_rect", 1.0f, 8, 6, true},
        {"rounded_rect", 0.5f, 8, 6, false},  // plain, but blended at half alpha
        {"rounded_frame", 1.0f, 16, 0, false}, // a frame's edges are soft and its centre empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " alpha " + std::to_string(c.alpha));
        image->SetSprite(c.sprite);
        image->SetType(ImageType::Sliced);
        image->SetColor({0.2f, 0.4f, 0.6f, c.alpha});
        image->rectTransform()->SetSizeDelta({300, 200});
        const UIDrawList& mesh = image->GetMesh();
        ASSERT_FALSE(mesh.commands.empty());
        EXPECT_EQ(mesh.commands.front().texture, SpriteLibrary::Instance().atlas());
        EXPECT_EQ(mesh.commands.front().indexCount, c.texturedTriangles * 3);
        EXPECT_FALSE(mesh.commands.front().opaque) << "the corners have soft edges";
        if (c.plainTriangles == 0) {
            EXPECT_EQ(mesh.commands.size(), 1u);
            // The frame has no plain command to look at, and its hollow centre would not meet the
            // full area expected below.
            continue;
        }
        ASSERT_EQ(mesh.commands.size(), 2u);
        const UIDrawCommand& plain = mesh.commands.back();
        EXPECT_EQ(plain.texture, kNoTexture);
        EXPECT_EQ(plain.indexCount, c.plainTriangles * 3);
        EXPECT_EQ(plain.opaque, c.plainOpaque);
        // Keeps all vertices but takes only the indices of the second plain rectangle. Measure
        // goes by the indices, so vertices that are not referenced do not affect the result.
        UIDrawList part;
        part.vertices = mesh.vertices;
        // Bottom edge, middle row, top edge.
        for (std::uint32_t i = 6; i < 12; ++i) part.indices.push_back(mesh.indices[plain.firstIndex + i]);
        const Shape row = Measure(part);
        // The middle row spans the full width, and its height is what the borders leave: 100 - 48
        // = 52 either side of the centre.
        EXPECT_EQ(row.min, glm::vec2(-150, -52));
        EXPECT_EQ(row.max, glm::vec2(150, 52));
        for (std::uint32_t i = 0; i < plain.indexCount; ++i) {
            EXPECT_EQ(mesh.vertices[mesh.indices[plain.firstIndex + i]].color, glm::vec4(0.2f, 0.4f, 0.6f, c.alpha));
        }
        // Corners 4 x 48 x 48 = 9216, middle row 300 x 104 = 31200 and the two edges 2 x 204 x 48
        // = 19584 add up to 60000.
        EXPECT_EQ(Measure(mesh).area, 300.0f * 200.0f) << "no pixel twice, none left out";
    }
}

TEST_F(UiImageTest, ASimpleSpriteSamplesItsAtlasOnlyAroundItsSolidMiddle) {
    struct Case {
        const char* sprite;
        std::size_t textured;  // triangles from the atlas
        std::size_t plain;     // triangles of the middle square, drawn plain
    };
    const Case cases[] = {
        {"circle", 8, 2},  // four bands round a solid square
        {"ring", 8, 0},    // the hole is not drawn at all
        {"star", 2, 0},    // no square of one coverage worth its own rectangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        image->SetSprite(c.sprite);
        image->SetColor({1, 1, 1, 0.5f});
        image->rectTransform()->SetSizeDelta({300, 300});
        const UIDrawList& mesh = image->GetMesh();
        ASSERT_FALSE(mesh.commands.empty());
        EXPECT_EQ(mesh.commands.front().texture, SpriteLibrary::Instance().atlas());
        EXPECT_EQ(mesh.commands.front().indexCount, c.textured * 3);
        // A sprite with a solid middle needs a second command for it, since the plain square
        // samples no texture.
        EXPECT_EQ(mesh.commands.size(), c.plain ? 2u : 1u);
        if (c.plain) {
            EXPECT_EQ(mesh.commands.back().texture, kNoTexture);
        }
        // Each piece samples where the whole quad sampled: uv follows position as before.
        const Sprite& s = *SpriteLibrary::Instance().Get(c.sprite);
        // The textured pieces come first in the index list, so this range covers them and leaves
        // out the plain square.
        for (std::uint32_t i = 0; i < mesh.commands.front().indexCount; ++i) {
            const UIVertex& v = mesh.vertices[mesh.indices[i]];
            // Adding 150 moves the local range -150..150 to 0..300, and dividing by 300 gives the
            // fraction along the sprite's uv rectangle.
            const glm::vec2 uv = s.uv.min() + (v.position + 150.0f) / 300.0f * s.uv.size();
            EXPECT_NEAR(v.uv.x, uv.x, 1e-6f);
            EXPECT_NEAR(v.uv.y, uv.y, 1e-6f);
        }
        const float scale = 300.0f / s.size.x;
        // Only an inner rectangle of zero coverage is left undrawn. It is given in sprite pixels,
        // so its area grows with the square of the scale. The other sprites must fill the whole
        // 300 x 300.
        const float hole = s.innerCoverage == 0.0f ? s.inner.width * s.inner.height * scale * scale : 0.0f;
        EXPECT_NEAR(Measure(mesh).area, 300.0f * 300.0f - hole, 1.0f) << "no pixel twice";
    }
}

}  // namespace
}  // namespace uitest
