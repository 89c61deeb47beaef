/*
 * Checks the draw lists that ui() builds from the canvases: vertex positions, colours and uvs, and
 * how quads are grouped into commands. A test arranges graphics under a canvas, calls
 * BuildDrawLists and inspects the list of a root canvas. Quads follow the hierarchy order, and a
 * command covers a run of indices that share a texture and an opaque flag. After a change to the
 * scene the list is built again before it is read.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITextureRegistry.h"

namespace uitest {
namespace {

class UiDrawListTest : public UiTest {};

// Starts far above any screen position, so the first vertex replaces it. For a list without
// vertices the result stays at 1e9, and MaxPos likewise stays at -1e9.
glm::vec2 MinPos(const UIDrawList& l) {
    glm::vec2 m(1e9f);
    for (const UIVertex& v : l.vertices) m = glm::min(m, v.position);
    return m;
}
glm::vec2 MaxPos(const UIDrawList& l) {
    glm::vec2 m(-1e9f);
    for (const UIVertex& v : l.vertices) m = glm::max(m, v.position);
    return m;
}

TEST_F(UiDrawListTest, PlacesGraphicsInScreenPixels) {
    ui().SetScreenSize({540, 960});  // scale 0.5
    auto* img = MakeGraphic<Image>("Img", canvas, {100, 0}, {200, 100});
    img->SetColor({1, 0, 0, 1});
    const auto& lists = ui().BuildDrawLists();
    ASSERT_EQ(lists.size(), 1u);
    const UIDrawList& l = lists[0];
    EXPECT_EQ(l.screenSize, glm::vec2(540, 960));
    EXPECT_EQ(l.triangleCount(), 2u);
    // At scale 0.5 the centre is (270 + 50, 480) = (320, 480) and the half size is (50, 25), which
    // gives the corners (270, 455) and (370, 505).
    EXPECT_EQ(MinPos(l), glm::vec2(270, 455));
    EXPECT_EQ(MaxPos(l), glm::vec2(370, 505));
    EXPECT_EQ(l.vertices[0].color, glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].texture, kNoTexture);
    EXPECT_EQ(l.commands[0].indexCount, 6u);
}

TEST_F(UiDrawListTest, KeepsHierarchyOrderAndBatchesNeighboursSharingATexture) {
    MakeGraphic<Image>("A", canvas)->SetSprite("coin");
    MakeGraphic<Image>("B", canvas)->SetSprite("star");
    auto* label = MakeGraphic<Text>("Label", canvas, {0, 0}, {400, 100});
    label->SetText("Hi");
    MakeGraphic<Image>("C", canvas);
    const UIDrawList& l = ui().BuildDrawLists()[0];
    ASSERT_EQ(l.commands.size(), 3u);
    EXPECT_EQ(l.commands[0].texture, SpriteLibrary::Instance().atlas());
    EXPECT_EQ(l.commands[0].indexCount, 12u);  // A and B in one command
    EXPECT_EQ(l.commands[1].texture, Font::Default()->atlas());
    EXPECT_EQ(l.commands[1].format, UITextureFormat::R8);
    EXPECT_EQ(l.commands[1].indexCount, 12u);  // two glyph quads
    // The two sprites and the two glyphs take 12 indices each, so C's quad begins at index 24.
    EXPECT_EQ(l.commands[2].firstIndex, 24u);
    EXPECT_EQ(l.commands[2].texture, kNoTexture) << "a plain rectangle samples no texture";

    // Later sibling drawn last: moving C first puts its quad at the start. Next to the sprites it
    // joins their draw call: it samples the atlas's white, which gives its own colour.
    canvas->transform()->GetChild(3)->SetAsFirstSibling();
    const UIDrawList& moved = ui().BuildDrawLists()[0];
    ASSERT_EQ(moved.commands.size(), 2u);
    EXPECT_EQ(moved.commands[0].texture, SpriteLibrary::Instance().atlas());
    EXPECT_EQ(moved.commands[0].indexCount, 18u);
    const Rect white = SpriteLibrary::Instance().white()->uv;
    // C is now the first child, so the first six indices are its quad.
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_TRUE(white.Contains(moved.vertices[moved.indices[i]].uv));
    EXPECT_EQ(moved.commands[1].indexCount, 12u);

    // The same between two sprites (A, C, B); a large plain rectangle keeps its own, untextured
    // command, and being opaque it hides A, drawn before it, wholly.
    canvas->transform()->GetChild(1)->SetAsFirstSibling();
    // Two commands remain because the small C samples the atlas as A and B do: one for the three
    // quads and one for the label.
    EXPECT_EQ(ui().BuildDrawLists()[0].commands.size(), 2u);
    // Child 1 is C here, since A was just moved in front of it.
    RectTransform::Of(canvas->transform()->GetChild(1)->gameObject())->SetSizeDelta({400, 400});
    const UIDrawList& large = ui().BuildDrawLists()[0];
    ASSERT_EQ(large.commands.size(), 3u);
    EXPECT_EQ(large.commands[0].texture, kNoTexture);
    // The third command is the label. A's quad is missing, otherwise a sprite command would come
    // before the plain one.
    EXPECT_EQ(large.commands[1].indexCount, 6u) << "B alone";
}

TEST_F(UiDrawListTest, GroupAlphaMultipliesAndInvisibleThingsAreLeftOut) {
    RectTransform* outer = MakeRect("Outer", canvas);
    outer->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* inner = MakeRect("Inner", outer);
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Graphic* g = MakeGraphic("G", inner);
    g->SetColor({1, 1, 1, 0.8f});
    g->SetTint({1, 1, 1, 0.5f});
    // Colour, tint and both groups multiply: 0.8 x 0.5 x (0.5 x 0.5) = 0.1.
    EXPECT_NEAR(ui().BuildDrawLists()[0].vertices[0].color.a, 0.8f * 0.5f * 0.25f, 1e-6f);
    // Ignoring the parents drops only the outer group's 0.5. The inner group's own alpha still
    // counts, which gives 0.2.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_NEAR(ui().BuildDrawLists()[0].vertices[0].color.a, 0.8f * 0.5f * 0.5f, 1e-6f);

    // Three separate reasons to draw nothing follow: a group alpha of 0, a colour alpha of 0 and
    // an inactive object. Each is undone before the next is tried, so that every check has a
    // single cause. The canvas keeps its list throughout, only without vertices.
    innerGroup->SetAlpha(0);
    EXPECT_TRUE(ui().BuildDrawLists()[0].vertices.empty());
    innerGroup->SetAlpha(1);
    g->SetColor({1, 1, 1, 0});
    EXPECT_TRUE(ui().BuildDrawLists()[0].vertices.empty());
    g->SetColor({1, 1, 1, 1});
    inner->gameObject()->SetActive(false);
    EXPECT_TRUE(ui().BuildDrawLists()[0].vertices.empty());
}

TEST_F(UiDrawListTest, OneListPerRootCanvasInSortingOrder) {
    Canvas* top = MakeCanvas("Top", 10);
    Canvas* bottom = MakeCanvas("Bottom", -10);
    Canvas* nested = MakeRect("Nested", canvas)->gameObject()->AddComponent<Canvas>();
    MakeGraphic("InNested", nested);
    (void)top;
    (void)bottom;
    const auto& lists = ui().BuildDrawLists();
    // Top and Bottom hold no graphics and still get a list each, while the nested canvas gets none
    // of its own.
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].canvasName, "Bottom");
    EXPECT_EQ(lists[1].canvasName, "Canvas");
    EXPECT_EQ(lists[2].canvasName, "Top");
    EXPECT_EQ(lists[1].triangleCount(), 2u);  // the nested canvas draws inside its root
    canvas->SetEnabled(false);
    // Disabling the root takes the nested canvas's quad away with it, so only Top and Bottom are
    // left.
    EXPECT_EQ(ui().BuildDrawLists().size(), 2u);
}

TEST_F(UiDrawListTest, RawImagesUseTheirTextureAndUvRect) {
    const UITextureId tex = UITextureRegistry::RegisterExternal("preview", 256, 128, 42);
    auto* raw = MakeGraphic<RawImage>("Raw", canvas, {0, 0}, {256, 128});
    raw->SetTexture(tex);
    // The rectangle is x, y, width, height, so this shows the right half of the texture: u runs
    // from 0.5 to 1. The preferred width below is half the texture too, 256 x 0.5 = 128.
    raw->SetUvRect({0.5f, 0, 0.5f, 1});
    const UIDrawList& l = ui().BuildDrawLists()[0];
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].texture, tex);
    EXPECT_EQ(l.vertices[0].uv, glm::vec2(0.5f, 0));  // bottom-left
    EXPECT_EQ(l.vertices[2].uv, glm::vec2(1, 1));     // top-right
    EXPECT_FLOAT_EQ(raw->preferredWidth(), 128);
    UITextureRegistry::Unregister(tex);
    EXPECT_EQ(UITextureRegistry::Find(tex), nullptr);
}

TEST_F(UiDrawListTest, OpaqueRectanglesOfSomeSizeGetTheirOwnCommand) {
    // Screen scale 0.5: a 400 x 400 rectangle covers 200 x 200 pixels, above kMinOpaquePixels.
    ui().SetScreenSize({540, 960});
    // The alpha is the panel's own and groupAlpha that of the group above it. Either one below 1
    // makes the panel blended.
    struct Case {
        const char* name;
        glm::vec2 size;
        float alpha, groupAlpha;
        bool opaque;
    };
    const Case cases[] = {
        {"large and opaque", {400, 400}, 1.0f, 1.0f, true},
        {"large, half alpha", {400, 400}, 0.5f, 1.0f, false},
        {"large, under a fading group", {400, 400}, 1.0f, 0.5f, false},
        {"too small to pay for its own batch", {100, 100}, 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* group = MakeRect("Group", canvas, {0, 0}, {1080, 1920});
        group->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
        // The neighbours are half transparent, so they are blended in every case and only the
        // panel can change the number of commands.
        MakeGraphic<Image>("Before", group, {0, 400})->SetColor({1, 1, 1, 0.5f});
        MakeGraphic<Image>("Panel", group, {0, 0}, c.size)->SetColor({0.2f, 0.3f, 0.4f, c.alpha});
        MakeGraphic<Image>("After", group, {0, -400})->SetColor({1, 1, 1, 0.5f});
        const UIDrawList& l = ui().BuildDrawLists()[0];
        if (c.opaque) {
            // The opaque panel splits the run. Before and After may not share a command across it,
            // because the drawing order has to hold.
            ASSERT_EQ(l.commands.size(), 3u);
            EXPECT_FALSE(l.commands[0].opaque);
            EXPECT_TRUE(l.commands[1].opaque);
            EXPECT_EQ(l.commands[1].indexCount, 6u);
            EXPECT_FALSE(l.commands[2].opaque);
        } else {
            ASSERT_EQ(l.commands.size(), 1u) << "one blended batch";
            EXPECT_FALSE(l.commands[0].opaque);
            EXPECT_EQ(l.commands[0].indexCount, 18u);
        }
        // The next case must find the canvas empty, or this case's three quads would add to its
        // command and index counts.
        Object::DestroyImmediate(group->gameObject());
    }
}

}  // namespace
}  // namespace uitest
