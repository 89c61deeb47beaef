// Draw-list building with the null backend: culling, static batching, sorting and counts.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;
using namespace engine::test;

namespace {

// Each test builds a scene in front of one camera, runs `Step` and compares the render system's
// counts with numbers worked out by hand. The camera clears to a plain colour, so no sky adds a
// draw call. Fog, skybox and screen size are static, so they are put back between tests.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        Screen::SetSize(540, 960);
        camera = AddCamera({0, 0, -10});
        camera->clearFlags = CameraClearFlags::SolidColor;
    }
    void TearDown() override { Screen::Reset(); }
    // Runs one whole frame and returns a reference to the render system's counts, not a copy, so
    // read them before calling `Step` again.
    const RenderStats& Step() {
        world.Step(1.0 / 60.0);
        return RenderSystem::Get().stats();
    }
    World world;
    Camera* camera = nullptr;
};

// Marks the renderer as static before the first `Step`, which makes it a candidate for batching.
GameObject* AddStatic(const char* name, const std::shared_ptr<Mesh>& mesh, const MaterialPtr& mat, const glm::vec3& pos) {
    GameObject* go = AddMesh(name, mesh, mat, pos);
    go->GetComponent<MeshRenderer>()->isStatic = true;
    return go;
}

}  // namespace

TEST_F(DrawListTest, HundredStaticCubesSharingAMaterialDrawAsOneBatch) {
    // Centred in front of the grid, which spans x 0 to 10, and far enough back to have every cube
    // in view.
    camera->transform()->SetPosition({5, 0, -40});
    auto cube = MakeCube();
    auto mat = MakeMaterial({1, 0, 0, 1});
    std::vector<GameObject*> cubes;
    for (int i = 0; i < 100; ++i) {
        cubes.push_back(AddStatic("c", cube, mat, {static_cast<float>(i % 10) + 0.5f, static_cast<float>(i / 10) - 5.0f, 5}));
        // Colour variations ride along in the batch instead of splitting it.
        MaterialPropertyBlock b;
        b.SetFloat("_PerRenderHueShift", 0.01f * static_cast<float>(i));
        cubes.back()->GetComponent<MeshRenderer>()->SetPropertyBlock(b);
    }
    const RenderStats& s = Step();
    EXPECT_LE(s.drawCalls, 2);
    EXPECT_EQ(s.staticBatches, 1);
    EXPECT_EQ(s.batchedRenderers, 100);
    EXPECT_EQ(s.triangles, 100 * 12);
    EXPECT_EQ(RenderSystem::Get().backend().issuedDrawCalls(), s.drawCalls);

    const auto& batch = RenderSystem::Get().staticBatcher().batches().front();
    ASSERT_EQ(batch.mesh->uv2.size(), batch.mesh->vertices.size());
    // The hue shift is stored per vertex in `uv2.x`, which is how it can differ within one batch.
    // The last vertex belongs to the last cube, whose shift is 0.01 * 99 = 0.99.
    EXPECT_FLOAT_EQ(batch.mesh->uv2.back().x, 0.99f);

    RenderSystem::Get().staticBatching = false;
    EXPECT_EQ(Step().drawCalls, 100);
}

TEST_F(DrawListTest, BatchesFollowChangesOfTheirRenderers) {
    auto cube = MakeCube();
    auto mat = MakeMaterial({1, 0, 0, 1});
    GameObject* a = AddStatic("a", cube, mat, {0, 0, 5});
    AddStatic("b", cube, mat, {2, 0, 5});
    Step();
    StaticBatcher& batcher = RenderSystem::Get().staticBatcher();
    // Taken after the first frame has built the batch, so the checks below count just the rebuilds
    // caused by later changes.
    const int rebuilds = batcher.rebuildCount();
    Step();
    EXPECT_EQ(batcher.rebuildCount(), rebuilds) << "nothing changed";

    a->transform()->SetPosition({-2, 0, 5});
    Step();
    EXPECT_EQ(batcher.rebuildCount(), rebuilds + 1);
    // The batch's bounds follow the moved cube: its centre is at -2 and it reaches half a unit
    // further, to -2.5.
    EXPECT_NEAR(batcher.batches().front().bounds.min().x, -2.5f, 1e-4f);

    // A deactivated renderer leaves the batch, so one cube with 12 triangles remains.
    a->SetActive(false);
    EXPECT_EQ(Step().batchedRenderers, 1);
    EXPECT_EQ(RenderSystem::Get().stats().triangles, 12);
}

TEST_F(DrawListTest, BatchesSplitByMaterialOverridesAndCell) {
    auto cube = MakeCube();
    auto red = MakeMaterial({1, 0, 0, 1});
    auto blue = MakeMaterial({0, 0, 1, 1});
    AddStatic("r1", cube, red, {0, 0, 5});
    AddStatic("r2", cube, red, {1, 0, 5});
    AddStatic("b1", cube, blue, {2, 0, 5});
    GameObject* tinted = AddStatic("r3", cube, red, {3, 0, 5});
    MaterialPropertyBlock block;
    // Unlike the hue shift in the test above, a colour override can't share a batch with plain
    // red.
    block.SetColor("_Color", {0, 1, 0, 1});
    tinted->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    // Two cell sizes further away, so it can't share a cell with the others whatever the cell size
    // is. The far plane is pushed out below so that it isn't culled.
    AddStatic("far", cube, red, {0, 0, 5 + 2 * RenderSystem::Get().staticBatcher().cellSize});
    camera->farClipPlane = 5000;
    const RenderStats& s = Step();
    // red (near cell), red (far cell), blue, red with its own colour override.
    EXPECT_EQ(s.staticBatches, 4);
    EXPECT_EQ(s.batchedRenderers, 5);
}

TEST_F(DrawListTest, FarRenderersAndBatchesDrawTheirCoarseStandIns) {
    auto mat = MakeMaterial({1, 0, 0, 1});
    // One static renderer with a stand-in (a quad for a cube), one without: the far batch holds
    // both. A moving renderer in the same box picks its stand-in on its own.
    AddStatic("detailed", MakeCube(), mat, {0, 0, 5})->GetComponent<MeshRenderer>()->lowDetailMesh = MakeQuad();
    AddStatic("plain", MakeCube(), mat, {1, 0, 5});
    AddMesh("mover", MakeCube(), mat, {0, 0, 5})->GetComponent<MeshRenderer>()->lowDetailMesh = MakeQuad();
    camera->farClipPlane = 5000;
    StaticBatcher& batcher = RenderSystem::Get().staticBatcher();
    // Read from the render system instead of written as a number, so the cases keep working if the
    // default distance changes.
    const float lod = RenderSystem::Get().lowDetailDistance;
    ASSERT_GT(lod, 0.0f);
    struct Case {
        const char* name;
        float cameraZ;  // the boxes span z 4.5 to 5.5
        float lowDetailDistance;
        int triangles;
    };
    const Case cases[] = {
        {"near", 0, lod, 24 + 12},
        {"boxes just within reach", 4.5f - lod + 0.5f, lod, 24 + 12},
        {"boxes just out of reach", 4.5f - lod - 0.5f, lod, 2 + 12 + 2},
        {"far again after near", -3 * lod, lod, 2 + 12 + 2},
        {"switched off", -3 * lod, 0, 24 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSystem::Get().lowDetailDistance = c.lowDetailDistance;
        camera->transform()->SetPosition({0.5f, 0, c.cameraZ});
        const RenderStats& s = Step();
        EXPECT_EQ(s.staticBatches, 1);
        EXPECT_EQ(s.triangles, c.triangles);
    }
    EXPECT_EQ(batcher.rebuildCount(), 1) << "moving the camera never remerges";
}

TEST_F(DrawListTest, BoxesWhollyBeyondTheFogsEndDrawTheirOutlines) {
    auto mat = MakeMaterial({1, 0, 0, 1});
    // Full: a cube (12 triangles), coarse: a quad (2), outline: one triangle. The static renderer
    // draws in a batch, the moving one on its own; the boxes span z 4.5 to 5.5.
    auto triangle = std::make_shared<Mesh>();
    triangle->vertices = {{-0.5f, -0.5f, 0}, {0, 0.5f, 0}, {0.5f, -0.5f, 0}};
    triangle->SetTriangles({0, 1, 2});
    triangle->RecalculateBounds();
    for (const char* name : {"still", "mover"}) {
        GameObject* go = std::string(name) == "still" ? AddStatic(name, MakeCube(), mat, {0, 0, 5}) : AddMesh(name, MakeCube(), mat, {0, 0, 5});
        auto* r = go->GetComponent<MeshRenderer>();
        r->lowDetailMesh = MakeQuad();
        r->outlineMesh = triangle;
    }
    camera->farClipPlane = 5000;
    // Coarse meshes start at 10 and the fog ends at 30, so there is a range in between where the
    // coarse mesh is still the right choice.
    RenderSystem::Get().lowDetailDistance = 10;
    RenderSettings::fogStartDistance = 20;
    RenderSettings::fogEndDistance = 30;
    struct Case {
        const char* name;
        bool fog;
        float cameraZ;
        int trianglesEach;
    };
    // The nearest face decides. At camera z -20 it is 24.5 away, past 10 but not past 30. At 29.5
    // the box is still coarse even though its back face is at 30.5. At 30.5 the whole box is
    // beyond the fog's end and the outline is drawn. Without fog even 104.5 away stays coarse.
    const Case cases[] = {
        {"near", true, 0, 12},
        {"coarse, not yet fogged", true, -20, 2},
        {"nearest corner just inside the fog's end", true, 4.5f - 29.5f, 2},
        {"wholly beyond the fog's end", true, 4.5f - 30.5f, 1},
        {"as far without fog", false, -100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings::fog = c.fog;
        camera->transform()->SetPosition({0, 0, c.cameraZ});
        const RenderStats& s = Step();
        EXPECT_EQ(s.staticBatches, 1);
        // Both renderers stand in the same place, so they switch together and each contributes the
        // same number of triangles.
        EXPECT_EQ(s.triangles, 2 * c.trianglesEach);
    }
}

TEST_F(DrawListTest, AStandInLackingASubMeshNeverDropsThatPart) {
    // A cube in two sub-meshes of six triangles, each with its own material; its coarse and outline
    // stand-ins have only the first. Wholly beyond the fog's end, the moving renderer keeps its full
    // mesh (12 triangles, 2 draws); the static one's batches take the outline for the first part
    // and the full second part (1 + 6 triangles, a batch per material).
    auto cube = MakeCube();
    const std::vector<std::uint32_t> all = cube->GetTriangles(0);
    // Guards the split below, which takes iterators at index 18 and would run past the end of a
    // shorter list.
    ASSERT_EQ(all.size(), 36u);
    cube->SetSubMeshCount(2);
    cube->SetTriangles({all.begin(), all.begin() + 18}, 0);
    cube->SetTriangles({all.begin() + 18, all.end()}, 1);
    auto triangle = std::make_shared<Mesh>();
    triangle->vertices = {{-0.5f, -0.5f, 0}, {0, 0.5f, 0}, {0.5f, -0.5f, 0}};
    triangle->SetTriangles({0, 1, 2});
    triangle->RecalculateBounds();
    const auto blue = MakeMaterial({0, 0, 1, 1});
    for (const char* name : {"still", "mover"}) {
        GameObject* go = std::string(name) == "still" ? AddStatic(name, cube, MakeMaterial({1, 0, 0, 1}), {-1, 0, 5})
                                                      : AddMesh(name, cube, MakeMaterial({1, 0, 0, 1}), {1, 0, 5});
        auto* r = go->GetComponent<MeshRenderer>();
        // Materials pair with sub-meshes by index, so blue becomes the material of the second
        // half.
        r->sharedMaterials.push_back(blue);
        r->lowDetailMesh = MakeQuad();
        r->outlineMesh = triangle;
    }
    camera->farClipPlane = 5000;
    // Puts the nearest faces 30.5 away in z, just beyond the fog's end at 30.
    camera->transform()->SetPosition({0, 0, 4.5f - 30.5f});
    RenderSystem::Get().lowDetailDistance = 10;
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 20;
    RenderSettings::fogEndDistance = 30;
    const RenderStats& s = Step();
    EXPECT_EQ(s.staticBatches, 2);
    // Two batches for the static renderer and two separate draws for the moving one.
    EXPECT_EQ(s.drawCalls, 2 + 2);
    EXPECT_EQ(s.triangles, 12 + 1 + 6);
}

TEST_F(DrawListTest, TransparentAndMovingRenderersAreNotBatched) {
    auto cube = MakeCube();
    // Marked static on purpose: it is the transparent shader that keeps it out of the batches,
    // since transparent draws have to be sorted by distance.
    AddStatic("glass", cube, MakeMaterial({1, 1, 1, 0.5f}, Shaders::UnlitTransparent), {0, 0, 5});
    AddMesh("mover", cube, MakeMaterial({1, 0, 0, 1}), {1, 0, 5});
    const RenderStats& s = Step();
    EXPECT_EQ(s.batchedRenderers, 0);
    EXPECT_EQ(s.drawCalls, 2);
}

TEST_F(DrawListTest, FrustumAndLayerCulling) {
    auto cube = MakeCube();
    auto mat = MakeMaterial({1, 1, 1, 1});
    struct Case {
        const char* name;
        glm::vec3 position;
        int layer;
        bool drawn;
    };
    // For the straddling case the cube is 15 in front of the camera, where the view reaches 15 *
    // tan(30) * 540 / 960, about 4.87, to the left. Its right face sits on that line, and because
    // the view widens with depth, the back of the cube is inside and it must be drawn.
    const Case cases[] = {
        {"in front", {0, 0, 5}, 0, true},
        {"behind", {0, 0, -20}, 0, false},
        {"far left", {-200, 0, 5}, 0, false},
        {"past the far plane", {0, 0, 2000}, 0, false},
        {"straddles the left edge", {-0.5f - 15.0f * std::tan(glm::radians(30.0f)) * 540.0f / 960.0f, 0, 5}, 0, true},
        {"hidden layer", {0, 0, 5}, 8, false},
    };
    // Clears bit 8, so the camera skips layer 8 and still sees the rest.
    camera->cullingMask = ~(1u << 8);
    for (const Case& c : cases) {
        GameObject* go = AddMesh(c.name, cube, mat, c.position);
        go->SetLayer(c.layer);
        const RenderStats& s = Step();
        EXPECT_EQ(s.drawCalls, c.drawn ? 1 : 0) << c.name;
        // Removed at once, so that the next case counts just its own cube.
        Object::DestroyImmediate(go);
    }
}

TEST_F(DrawListTest, OpaqueDrawsFrontToBackTransparentBackToFront) {
    auto quad = MakeQuad();
    // The opaque quads are added far first and the transparent ones near first, the reverse of the
    // expected order, so a list left unsorted would fail both checks.
    AddMesh("o-far", quad, MakeMaterial({1, 0, 0, 1}), {0, 0, 20});
    AddMesh("o-near", quad, MakeMaterial({1, 0, 0, 1}), {0, 0, 2});
    AddMesh("t-near", quad, MakeMaterial({1, 1, 1, 0.5f}, Shaders::UnlitTransparent), {0, 0, 3});
    AddMesh("t-far", quad, MakeMaterial({1, 1, 1, 0.5f}, Shaders::UnlitTransparent), {0, 0, 30});
    CameraFrame f = RenderSystem::Get().BuildFrame(*camera);
    ASSERT_EQ(f.opaque.size(), 2u);
    ASSERT_EQ(f.transparent.size(), 2u);
    EXPECT_LT(f.opaque[0].distance, f.opaque[1].distance);
    EXPECT_GT(f.transparent[0].distance, f.transparent[1].distance);
}

TEST_F(DrawListTest, NullBackendCountsEverythingDrawn) {
    auto sky = std::make_shared<Material>(Shaders::Skybox);
    RenderSettings::skybox = sky;
    camera->clearFlags = CameraClearFlags::Skybox;
    auto mesh = MakeCube();
    mesh->SetSubMeshCount(2);
    // The second sub-mesh reuses three of the cube's vertices for one triangle, enough to cause a
    // second draw.
    mesh->SetTriangles({0, 1, 2}, 1);
    GameObject* two = AddMesh("two materials", mesh, MakeMaterial({1, 0, 0, 1}), {0, 0, 5});
    two->GetComponent<MeshRenderer>()->sharedMaterials.push_back(MakeMaterial({0, 1, 0, 1}));
    GameObject* label = GameObject::Create("label");
    label->transform()->SetPosition({0, 1, 5});
    label->AddComponent<TextMesh>()->text = "Hi";
    GameObject* fx = GameObject::Create("fx");
    fx->transform()->SetPosition({0, 0, 5});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // One burst of five particles at time 0 and no steady rate, so the first frame already has
    // particles to draw. The system counts as one draw, not five.
    ps->bursts.push_back({0.0f, 5});
    ps->rateOverTime = 0;

    const RenderStats& s = Step();
    // Sky, two sub-meshes, the label and the particles.
    EXPECT_EQ(s.drawCalls, 5);
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(RenderSystem::Get().backend().issuedDrawCalls(), 5);
    EXPECT_EQ(RenderSystem::Get().backend().name(), "null");
}

TEST_F(DrawListTest, RenderTextureCamerasDrawFirstAndAllCamerasCount) {
    Camera* preview = AddCamera({0, 0, -10});
    preview->targetTexture = RenderTexture::Create(64, 64, "preview");
    preview->depth = 10;
    AddMesh("c", MakeCube(), MakeMaterial({1, 1, 1, 1}), {0, 0, 5});
    // A camera with a target texture takes its size from the texture, the other one from the
    // screen.
    EXPECT_EQ(preview->pixelWidth(), 64);
    EXPECT_EQ(camera->pixelWidth(), 540);
    const RenderStats& s = Step();
    EXPECT_EQ(s.cameras, 2);
    // Both cameras see the same cube, so it is drawn once for each.
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(RenderTexture::Find("preview"), preview->targetTexture);
}

namespace {
// Counts like the null backend; its picture reaches `spread` pixels past its triangles.
class SpreadingBackend : public NullBackend {
public:
    explicit SpreadingBackend(float spread) : m_spread(spread) {}
    // A picture that spreads, such as a blur, reaches pixels beyond the triangles, so the UI has
    // to cover that much more before a draw may be left out.
    float sceneSpreadPixels() const override { return m_spread; }

private:
    float m_spread;
};
}  // namespace

// A draw is left out only when the UI paints over every pixel it could reach on the screen.
TEST_F(DrawListTest, DrawsWhollyUnderOpaqueUiAreLeftOut) {
    // The cube's picture spans about x 241..299, y 451..509 of the 540x960 screen.
    AddMesh("cube", MakeCube(), MakeMaterial({1, 1, 1, 1}), {0, 0, 5});
    struct Case {
        const char* name;
        glm::vec2 lo, hi;  // the UI rectangle, screen pixels
        bool opaque = true;
        glm::vec2 screen{540, 960};  // the size its canvas was laid out for
        float spread = 0;
        bool toTexture = false;
        bool hidden = false;
        float cameraZ = -10;
    };
    // The window lies 71 pixels outside the cube's picture on each side. A spread of 20 widens the
    // picture to x 221..319, still inside 170..370, while 80 makes it 161..379, which sticks out.
    // The straddling rectangle starts at x 280 and leaves 241..280 visible. A draw into an image
    // is kept because the UI covers the screen, not the image.
    const Case cases[] = {
        {"under a window", {170, 380}, {370, 580}, true, {540, 960}, 0, false, true},
        // From inside the cube its box has no bounded picture: it is drawn whatever covers the middle.
        {"reaching behind the camera's eye", {170, 380}, {370, 580}, true, {540, 960}, 0, false, false, 5},
        {"straddling the window's edge", {280, 0}, {540, 960}},
        {"under a see-through window", {170, 380}, {370, 580}, false},
        {"under a canvas laid out for another screen", {170, 380}, {370, 580}, true, {1080, 1920}},
        {"blurred less far than the window reaches", {170, 380}, {370, 580}, true, {540, 960}, 20, false, true},
        {"blurred past the window's edge", {170, 380}, {370, 580}, true, {540, 960}, 80},
        {"drawn into an image", {170, 380}, {370, 580}, true, {540, 960}, 0, true},
    };
    std::vector<ui::UIDrawList> overlay(1);
    // The callback returns `overlay` by reference, so refilling the list in the loop is enough for
    // the next `Step` to see the new rectangle.
    RenderSystem::Get().SetOverlaySource([&]() -> const std::vector<ui::UIDrawList>& { return overlay; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::UIDrawList& l = overlay[0];
        l.Clear();
        l.screenSize = c.screen;
        l.SetTexture(ui::kNoTexture, ui::UITextureFormat::RGBA8, c.opaque);
        // The see-through case lowers the colour's alpha as well as the texture's opaque flag.
        const glm::vec4 colour(0.3f, 0.2f, 0.9f, c.opaque ? 1.0f : 0.9f);
        l.AddQuad({c.lo, {}, colour}, {{c.lo.x, c.hi.y}, {}, colour}, {c.hi, {}, colour}, {{c.hi.x, c.lo.y}, {}, colour});
        // The spread is fixed when a backend is built, so each case installs a new one, and the
        // render system takes ownership of it.
        RenderSystem::Get().SetBackend(std::make_unique<SpreadingBackend>(c.spread));
        // The image has the screen's size, so the cube's picture is the same and the target is
        // what differs.
        camera->targetTexture = c.toTexture ? RenderTexture::Create(540, 960, "image") : nullptr;
        camera->transform()->SetPosition({0, 0, c.cameraZ});
        const RenderStats& s = Step();
        EXPECT_EQ(s.hiddenByUi, c.hidden ? 1 : 0);
        EXPECT_EQ(s.drawCalls, c.hidden ? 0 : 1);
    }
    // `overlay` is local, so the callback that refers to it has to be removed before the test
    // returns.
    RenderSystem::Get().SetOverlaySource(nullptr);
}
