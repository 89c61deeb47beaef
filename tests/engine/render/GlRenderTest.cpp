// The GL renderer on SDL's offscreen driver: what reaches the pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include <stb/stb_image.h>

#include "RenderTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITextureRegistry.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using namespace engine::test;

namespace {

// A red cube under a blue sky, on a long grey floor that fades into pink fog.
void BuildSkyCubeFogScene() {
    auto sky = std::make_shared<Material>(Shaders::Skybox);
    sky->SetColor("_SkyColor", {0.1f, 0.3f, 0.9f, 1});
    sky->SetColor("_HorizonColor", {0.2f, 0.5f, 1.0f, 1});
    sky->SetColor("_GroundColor", {0.1f, 0.2f, 0.5f, 1});
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    RenderSettings::fogColor = {1.0f, 0.6f, 0.8f, 1};
    RenderSettings::fogStartDistance = 12;
    RenderSettings::fogEndDistance = 40;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    AddMesh("Cube", MakeCube(2.0f), MakeMaterial({0.9f, 0.1f, 0.1f, 1}), {0, 1, 0});
    GameObject* floor = AddMesh("Floor", MakeCube(1.0f), MakeMaterial({0.5f, 0.5f, 0.5f, 1}), {0, -0.5f, 100});
    floor->transform()->SetLocalScale({12, 1, 220});
    AddCamera({0, 3, -6}, {12, 0, 0});
}

class GlSceneTest : public GlFixture, public ::testing::WithParamInterface<GraphicsApi> {
protected:
    void SetUp() override {
        UseOffscreenDrivers();
        RenderSettings::Reset();
        StartPlatform();
    }
    // A hidden window of the fixture's size on the API under test, and its GL backend.
    void StartPlatform() {
        PlatformConfig cfg;
        cfg.hidden = true;
        cfg.width = width;
        cfg.height = height;
        cfg.audio = false;
        cfg.api = GetParam();
        ASSERT_TRUE(platform.Init(cfg));
        gl = platform.glBackend();
        ASSERT_NE(gl, nullptr);
    }
};

}  // namespace

TEST_P(GlSceneTest, SkyCubeAndFogReachThePng) {
    BuildSkyCubeFogScene();
    TempDir dir;
    const std::string path = (dir / "scene.png").string();
    ASSERT_TRUE(platform.RenderFramesToPng(world, 2, path));
    EXPECT_EQ(gl->glErrors(), 0);

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<std::size_t>(w * h * 4));
    stbi_image_free(data);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);

    const glm::u8vec4 sky = img.At(w / 2, 2);
    const glm::u8vec4 cube = img.At(w / 2, h / 2 + 12);
    // The floor's far end, just under the horizon, lies beyond the fog's end.
    const Camera* cam = Camera::main();
    const glm::vec3 far = cam->WorldToScreenPoint({0, 0, 150});
    const glm::u8vec4 fog = img.At(w / 2, h - 1 - static_cast<int>(far.y) + 2);

    EXPECT_GT(sky.b, 150) << "sky";
    EXPECT_GT(cube.r, 120) << "cube";
    EXPECT_LT(cube.g, 60) << "cube";
    EXPECT_TRUE(Near(fog, {255, 153, 204, 255}, 12)) << "fog " << int(fog.r) << "," << int(fog.g) << "," << int(fog.b);
    EXPECT_FALSE(Near(sky, cube, 40));
    EXPECT_FALSE(Near(sky, fog, 40));
    EXPECT_FALSE(Near(cube, fog, 40));
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) ASSERT_EQ(img.pixels[i], 255) << "alpha is forced opaque";
}

// A UI image drawn once lives on the GPU alone; the backend hands the pixels back, unchanged, when it
// goes, so the next backend (a new window) uploads and draws the same picture.
TEST_P(GlSceneTest, UiImagesLiveOnTheGpuAloneAndGoBackWithTheirBackend) {
    Camera* camera = AddCamera({0, 0, -5});
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    const std::vector<std::uint8_t> colour = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const std::vector<std::uint8_t> coverage = {0, 85, 170, 255, 40, 80};
    const ui::UITextureId rgba = ui::UITextureRegistry::Register("test-colour", ui::UITextureFormat::RGBA8, 2, 2, colour);
    const ui::UITextureId cover = ui::UITextureRegistry::Register("test-cover", ui::UITextureFormat::R8, 3, 2, coverage);
    std::vector<ui::UIDrawList> lists(1);
    ui::UIDrawList& l = lists[0];
    l.screenSize = glm::vec2(width, height);
    const auto quad = [&](glm::vec2 lo, glm::vec2 hi) {
        const glm::vec4 c(1.0f);
        l.AddQuad({lo, {0, 0}, c}, {{lo.x, hi.y}, {0, 1}, c}, {hi, {1, 1}, c}, {{hi.x, lo.y}, {1, 0}, c});
    };
    l.SetTexture(rgba, ui::UITextureFormat::RGBA8);
    quad({0, 0}, {40, 40});
    l.SetTexture(cover, ui::UITextureFormat::R8);
    quad({40, 40}, {90, 80});
    const auto frame = [&] {
        RenderSystem::Get().SetOverlaySource([&]() -> const std::vector<ui::UIDrawList>& { return lists; });
        Image img = Frame();
        RenderSystem::Get().SetOverlaySource(nullptr);
        return img;
    };
    const Image first = frame();
    EXPECT_TRUE(Near(first.At(2, height - 3), {255, 0, 0, 255}, 2)) << "the image's first texel";
    EXPECT_TRUE(ui::UITextureRegistry::Find(rgba)->pixels.empty()) << "the CPU copy went once uploaded";
    EXPECT_TRUE(ui::UITextureRegistry::Find(cover)->pixels.empty());
    EXPECT_EQ(gl->glErrors(), 0);

    platform.Shutdown();
    EXPECT_EQ(ui::UITextureRegistry::Find(rgba)->pixels, colour);
    EXPECT_EQ(ui::UITextureRegistry::Find(cover)->pixels, coverage);

    StartPlatform();
    if (HasFatalFailure()) return;
    const Image again = frame();
    EXPECT_EQ(again.pixels, first.pixels) << "the next backend draws the same picture";
    // An update after the release is taken whole and drawn.
    EXPECT_TRUE(ui::UITextureRegistry::Update(rgba, std::vector<std::uint8_t>(16, 255)));
    const Image updated = frame();
    EXPECT_TRUE(Near(updated.At(20, height - 20), {255, 255, 255, 255}, 2));
    EXPECT_EQ(gl->glErrors(), 0);
    ui::UITextureRegistry::Unregister(rgba);
    ui::UITextureRegistry::Unregister(cover);
}

INSTANTIATE_TEST_SUITE_P(Apis, GlSceneTest, ::testing::Values(GraphicsApi::OpenGL33, GraphicsApi::OpenGLES30),
                         [](const auto& info) { return info.param == GraphicsApi::OpenGL33 ? "GL33" : "GLES30"; });

namespace {

class GlRenderTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        camera = AddCamera({0, 0, -5});
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    glm::u8vec4 Centre(const Image& img) const { return img.At(img.width / 2, img.height / 2); }
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(GlRenderTest, FrontFacesDrawAndBackFacesAreCulled) {
    struct Case {
        const char* name;
        bool flippedWinding;
        glm::vec3 scale;
        bool visible;
    };
    const Case cases[] = {
        {"clockwise towards the camera", false, {1, 1, 1}, true},
        {"anticlockwise towards the camera", true, {1, 1, 1}, false},
        // Mirroring keeps the face towards the camera: the renderer swaps its front-face rule.
        {"clockwise, mirrored by a negative scale", false, {-1, 1, 1}, true},
        {"anticlockwise, mirrored by a negative scale", true, {1, -1, 1}, false},
    };
    for (const Case& c : cases) {
        GameObject* go = AddMesh(c.name, MakeQuad(2.0f, c.flippedWinding), MakeMaterial({0, 1, 0, 1}, Shaders::Unlit));
        go->transform()->SetLocalScale(c.scale);
        const glm::u8vec4 px = Centre(Frame());
        EXPECT_EQ(px.g > 200, c.visible) << c.name;
        Object::DestroyImmediate(go);
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, MeshUploadsAgainOnlyWhenItsVersionChanges) {
    auto mesh = MakeQuad(2.0f);
    mesh->colors.assign(4, glm::vec4(1, 0, 0, 1));
    AddMesh("quad", mesh, MakeMaterial({1, 1, 1, 1}, Shaders::Unlit));
    EXPECT_GT(Centre(Frame()).r, 200);
    const int uploads = gl->meshUploads();
    Frame();
    EXPECT_EQ(gl->meshUploads(), uploads) << "an unchanged mesh stays on the GPU";

    // A change the mesh was not told about is not seen...
    mesh->colors.assign(4, glm::vec4(0, 0, 1, 1));
    EXPECT_GT(Centre(Frame()).r, 200);
    // ...until its version moves.
    mesh->MarkChanged();
    const glm::u8vec4 px = Centre(Frame());
    EXPECT_EQ(gl->meshUploads(), uploads + 1);
    EXPECT_LT(px.r, 50);
    EXPECT_GT(px.b, 200);

    // A dynamic mesh that grows keeps working on its enlarged buffers.
    mesh->dynamic = true;
    for (int grow = 0; grow < 3; ++grow) {
        const auto b = static_cast<std::uint32_t>(mesh->vertices.size());
        for (int k = 0; k < 4; ++k) mesh->vertices.push_back(mesh->vertices[static_cast<std::size_t>(k)] + glm::vec3(0, 0, -0.1f * (grow + 1)));
        mesh->normals.resize(mesh->vertices.size(), glm::vec3(0, 0, -1));
        mesh->colors.resize(mesh->vertices.size(), glm::vec4(0, 1, 0, 1));
        std::vector<std::uint32_t> t = mesh->GetTriangles();
        t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        mesh->SetTriangles(t);
        mesh->RecalculateBounds();
        EXPECT_GT(Centre(Frame()).g, 200) << "the nearest quad drawn after growing " << grow + 1;
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, VertexBuffersHoldOnlyTheArraysAMeshHas) {
    // Unlit: material colour times vertex colour. 0.5 green times a vertex green of 2 is full
    // green only if colours outside 0..1 keep their value on the GPU.
    auto mesh = MakeQuad(2.0f);
    mesh->normals.clear();
    AddMesh("quad", mesh, MakeMaterial({0, 0.5f, 0, 1}, Shaders::Unlit));
    const struct {
        const char* what;
        std::vector<glm::vec4> colors;
        glm::u8vec4 expected;
    } cases[] = {
        {"no colours: white stands in", {}, {0, 128, 0, 255}},
        {"colours within 0..1", std::vector<glm::vec4>(4, glm::vec4(1, 1, 0, 1)), {0, 128, 0, 255}},
        {"colours past 1", std::vector<glm::vec4>(4, glm::vec4(0, 2, 0, 1)), {0, 255, 0, 255}},
        {"colours dropped again", {}, {0, 128, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mesh->colors = c.colors;
        mesh->MarkChanged();
        EXPECT_TRUE(Near(Centre(Frame()), c.expected, 2));
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, CompactVerticesDrawLikePlainFloats) {
    // A mesh that does not change every frame travels in small forms (16-bit positions within its
    // box, packed normals, half-float uv2, 16-bit indices); a dynamic one in plain floats. The two
    // must look the same, including where a small form cannot hold the values.
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({20, 30, 0});
    sun->AddComponent<Light>();
    camera->transform()->SetEulerAngles({0, 0, 0});
    const auto tilted = [](glm::vec3 offset, float extraWidth) {
        auto m = MakeQuad(2.0f);
        for (glm::vec3& v : m->vertices) v = v + offset + glm::vec3(v.x > 0 ? extraWidth : 0.0f, 0, v.y * 0.4f);
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    };
    const struct {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 position;
    } cases[] = {
        // The box's corner is far from the origin: the model matrix maps the fractions back.
        {"far from the origin", tilted({1000, 40, 0}, 0.0f), {-1000, -40, 1}},
        // Too wide for a millimetre step: floats.
        {"wider than a 16-bit step allows", tilted({0, 0, 0}, 200.0f), {0, 0, 1}},
        {"hue shift and saturation in uv2", [&] {
             auto m = tilted({0, 0, 0}, 0.0f);
             m->uv2.assign(m->vertices.size(), glm::vec2(1.0f / 3.0f, -0.25f));
             return m;
         }(), {0, 0, 1}},
        {"uv2 past what a half float holds", [&] {
             auto m = tilted({0, 0, 0}, 0.0f);
             m->uv2.assign(m->vertices.size(), glm::vec2(4096.37f, 0.0f));
             return m;
         }(), {0, 0, 1}},
        // The quad's corners sit past index 65,535: 16-bit indices would point at the filler.
        {"more vertices than 16-bit indices reach", [&] {
             auto m = std::make_shared<Mesh>();
             m->vertices.assign(70000, glm::vec3(0, -50, 0));
             m->normals.assign(70000, glm::vec3(0, 1, 0));
             auto q = tilted({0, 0, 0}, 0.0f);
             const auto base = static_cast<std::uint32_t>(m->vertices.size());
             m->vertices.insert(m->vertices.end(), q->vertices.begin(), q->vertices.end());
             m->normals.insert(m->normals.end(), q->normals.begin(), q->normals.end());
             std::vector<std::uint32_t> t;
             for (std::uint32_t i : q->GetTriangles()) t.push_back(base + i);
             m->SetTriangles(t);
             m->RecalculateBounds();
             return m;
         }(), {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = AddMesh(c.what, c.mesh, MakeMaterial({0.9f, 0.3f, 0.1f, 1}), c.position);
        const Image compact = Frame();
        c.mesh->dynamic = true;
        c.mesh->MarkChanged();
        const Image plain = Frame();
        const glm::u8vec4 centre = Centre(plain);
        EXPECT_GT(std::max({centre.r, centre.g, centre.b}), 60) << "the quad is in view";
        int differing = 0;
        for (int y = 0; y < plain.height; ++y) {
            for (int x = 0; x < plain.width; ++x) differing += Near(compact.At(x, y), plain.At(x, y), 3) ? 0 : 1;
        }
        // Edge pixels may flip with a sub-millimetre shift; the surface itself does not change.
        EXPECT_LE(differing, plain.width) << "pixels that differ";
        EXPECT_TRUE(Near(Centre(compact), Centre(plain), 3));
        Object::DestroyImmediate(go);
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, StaticBatchesLiveOnlyOnTheGpuAndGoWithTheirRenderers) {
    Frame();
    const int heldBefore = gl->cachedMeshCount();
    auto mat = MakeMaterial({1, 0, 0, 1}, Shaders::Unlit);
    std::vector<GameObject*> quads;
    // One in view, one far out of it (another cell, so another batch that is never drawn).
    for (const glm::vec3 pos : {glm::vec3(0, 0, 1), glm::vec3(500, 0, 1)}) {
        quads.push_back(AddMesh("quad", MakeQuad(2.0f), mat, pos));
        quads.back()->GetComponent<MeshRenderer>()->isStatic = true;
    }
    EXPECT_GT(Centre(Frame()).r, 200);
    const auto& batches = RenderSystem::Get().staticBatcher().batches();
    ASSERT_EQ(batches.size(), 2u);
    for (const auto& b : batches) {
        EXPECT_TRUE(b.mesh->cpuDataReleased()) << "the culled batch too";
        EXPECT_TRUE(b.mesh->vertices.empty());
        EXPECT_EQ(b.mesh->vertexCount(), 4u);
        EXPECT_EQ(b.mesh->triangleCount(), 2u);
    }
    EXPECT_EQ(RenderSystem::Get().stats().triangles, 2) << "counts survive the release";
    const int uploads = gl->meshUploads();
    EXPECT_GT(Centre(Frame()).r, 200) << "drawn from the GPU's copy";
    EXPECT_EQ(gl->meshUploads(), uploads);

    for (GameObject* go : quads) Object::DestroyImmediate(go);
    EXPECT_LT(Centre(Frame()).r, 20);
    EXPECT_EQ(gl->cachedMeshCount(), heldBefore) << "the batches' buffers go with their renderers";
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, CameraDrawsIntoItsRenderTexture) {
    auto rt = RenderTexture::Create(32, 48, "preview");
    Camera* preview = AddCamera({0, 0, -5});
    preview->targetTexture = rt;
    preview->clearFlags = CameraClearFlags::SolidColor;
    preview->backgroundColor = {0, 0, 1, 1};
    preview->cullingMask = 1u << 5;
    GameObject* item = AddMesh("item", MakeQuad(1.0f), MakeMaterial({1, 1, 0, 1}, Shaders::Unlit));
    item->SetLayer(5);
    camera->cullingMask = 1u;  // the main camera does not see the item

    const Image screen = Frame();
    Image image;
    ASSERT_TRUE(RenderSystem::Get().ReadPixels(rt.get(), image));
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 48);
    EXPECT_TRUE(Near(image.At(16, 24), {255, 255, 0, 255}, 3)) << "item in the middle";
    EXPECT_TRUE(Near(image.At(1, 1), {0, 0, 255, 255}, 3)) << "preview background";
    EXPECT_TRUE(Near(Centre(screen), {0, 0, 0, 255}, 3)) << "the screen stays clear";
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, RenderTexturesOfOneSizeShareADepthBufferAndEachKeepsItsPicture) {
    camera->cullingMask = 1u;
    struct Icon {
        RenderTexturePtr rt;
        Camera* cam;
    };
    // Each icon camera sees its own layer: a near quad in front of a far red one.
    auto icon = [](int w, int h, int layer, const glm::vec4& nearColor) {
        Icon i{RenderTexture::Create(w, h), AddCamera({0, 0, -5})};
        i.cam->targetTexture = i.rt;
        i.cam->clearFlags = CameraClearFlags::SolidColor;
        i.cam->cullingMask = 1u << layer;
        AddMesh("far", MakeQuad(2.0f), MakeMaterial({1, 0, 0, 1}, Shaders::Unlit), {0, 0, 2})->SetLayer(layer);
        AddMesh("near", MakeQuad(1.0f), MakeMaterial(nearColor, Shaders::Unlit), {0, 0, 0})->SetLayer(layer);
        return i;
    };
    std::vector<Icon> icons = {icon(32, 48, 5, {1, 1, 0, 1}), icon(32, 48, 6, {0, 1, 0, 1}), icon(16, 24, 7, {0, 0, 1, 1})};
    Frame();
    const glm::u8vec4 expected[] = {{255, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (std::size_t k = 0; k < icons.size(); ++k) {
        Image image;
        ASSERT_TRUE(RenderSystem::Get().ReadPixels(icons[k].rt.get(), image));
        EXPECT_TRUE(Near(image.At(image.width / 2, image.height / 2), expected[k], 3)) << "icon " << k << ": the near quad wins";
    }
    EXPECT_EQ(gl->renderTextureDepthCount(), 2) << "one depth buffer per size";

    for (Icon& i : icons) {
        Object::DestroyImmediate(i.cam->gameObject());
        i.rt.reset();
    }
    Frame();  // the cameras' remains go at the end of this frame, their images at the next
    Frame();
    EXPECT_EQ(gl->renderTextureDepthCount(), 0);
    EXPECT_EQ(gl->glErrors(), 0);
}

namespace {

// A flat sky of one colour (gradient stops alike), for tests that look at what it covers.
void UseFlatSky(const glm::vec4& colour) {
    auto sky = std::make_shared<Material>(Shaders::Skybox);
    for (const char* stop : {"_SkyColor", "_HorizonColor", "_GroundColor"}) sky->SetColor(stop, colour);
    RenderSettings::skybox = sky;
}

}  // namespace

TEST_F(GlRenderTest, SkyRepaintsEveryPixelTheGeometryLeaves) {
    // The screen's colour is not cleared under a sky: what one frame drew must not show in the next.
    UseFlatSky({0, 0, 1, 1});
    camera->clearFlags = CameraClearFlags::Skybox;
    GameObject* wall = AddMesh("wall", MakeQuad(20.0f), MakeMaterial({1, 0, 0, 1}, Shaders::Unlit));
    const Image covered = Frame();
    EXPECT_GT(Centre(covered).r, 200) << "the wall fills the screen";
    Object::DestroyImmediate(wall);
    const Image open = Frame();
    for (int y = 0; y < open.height; ++y) {
        for (int x = 0; x < open.width; ++x) {
            const glm::u8vec4 px = open.At(x, y);
            // The sky's faint bands move its colour by a few per cent.
            ASSERT_TRUE(px.r < 8 && px.b > 235 && px.a == 255) << "left over at " << x << "," << y << ": " << int(px.r) << "," << int(px.b);
        }
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, GroundPlanesCoverTheSkyOnlyWhereTheyAreSolid) {
    // A fog or water plane queues with see-through surfaces; a solid one is drawn before the sky,
    // and must look exactly as if blended over it, while a see-through one still shows the sky.
    UseFlatSky({0, 0, 1, 1});
    camera->clearFlags = CameraClearFlags::Skybox;
    struct Case {
        const char* shader;
        const char* colourName;
        float alpha;
        glm::u8vec4 expected;
    };
    const Case cases[] = {
        {Shaders::FogPlane, "_Color", 1.0f, {255, 0, 0, 255}},
        {Shaders::FogPlane, "_Color", 0.5f, {128, 0, 128, 255}},
        {Shaders::Water, "_MainColor", 1.0f, {255, 0, 0, 255}},
        {Shaders::Water, "_MainColor", 0.5f, {128, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        auto mat = std::make_shared<Material>(c.shader);
        mat->SetColor(c.colourName, {1, 0, 0, c.alpha});
        mat->SetColor("_DepthColor", {1, 0, 0, c.alpha});  // water seen face on takes its deep colour
        GameObject* plane = AddMesh("plane", MakeQuad(20.0f), mat);
        // Something see-through in front of the plane is still drawn over it.
        GameObject* glass = AddMesh("glass", MakeQuad(1.0f), MakeMaterial({0, 1, 0, 0.5f}, Shaders::UnlitTransparent), {0, 0, -1});
        const Image img = Frame();
        const glm::u8vec4 plain = img.At(4, 4), behind = Centre(img);
        EXPECT_TRUE(Near(plain, c.expected, 3)) << c.shader << " alpha " << c.alpha << ": " << int(plain.r) << "," << int(plain.g) << "," << int(plain.b);
        EXPECT_GT(behind.g, 100) << c.shader << " alpha " << c.alpha << ": the glass in front";
        Object::DestroyImmediate(glass);
        Object::DestroyImmediate(plane);
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, TheSkyStillFillsEveryPixelAboveASolidGroundsHorizon) {
    // The sky is not drawn under the ground's horizon; a frame must still leave nothing of the
    // last one above it, up to the ground's very edge.
    UseFlatSky({0, 0, 1, 1});
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->transform()->SetPosition({0, 5, -10});
    camera->transform()->SetEulerAngles({20, 0, 0});
    GameObject* wall = AddMesh("wall", MakeQuad(200.0f), MakeMaterial({1, 0, 0, 1}, Shaders::Unlit), {0, 0, 5});
    wall->transform()->SetEulerAngles({20, 0, 0});
    ASSERT_GT(Centre(Frame()).r, 200) << "the wall fills the screen";
    Object::DestroyImmediate(wall);
    // A flat filled square facing up, its far edge well inside the view.
    auto square = std::make_shared<Mesh>();
    square->vertices = {{-30, 0, -20}, {-30, 0, 40}, {30, 0, 40}, {30, 0, -20}};
    square->SetTriangles({0, 1, 2, 0, 2, 3});
    square->RecalculateNormals();
    square->RecalculateBounds();
    auto solid = std::make_shared<Material>(Shaders::FogPlane);
    solid->SetColor("_Color", {0, 1, 0, 1});
    AddMesh("ground", square, solid);
    const Image img = Frame();
    int ground = 0, sky = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const glm::u8vec4 px = img.At(x, y);
            ASSERT_LT(px.r, 8) << "left over at " << x << "," << y;
            ground += px.g > 200 ? 1 : 0;
            sky += px.b > 235 ? 1 : 0;
        }
    }
    EXPECT_GT(ground, img.width * img.height / 2);
    EXPECT_GT(sky, img.width * 4) << "a band of sky over the ground";
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, WaterTakesTheObjectDepthColourOnlyOverShallowGroundWithADepthTexture) {
    // Looking down at water over a shallow shelf (left) and a deep bed (right).
    camera->transform()->SetPosition({0, 10, 0});
    camera->transform()->SetEulerAngles({90, 0, 0});
    auto water = std::make_shared<Material>(Shaders::Water);
    water->SetColor("_MainColor", {0, 0, 1, 1});
    water->SetColor("_DepthColor", {0, 0, 1, 1});
    water->SetColor("_Object_Depth_Color", {1, 1, 1, 1});
    water->SetFloat("_ShoreDistance", 2.0f);
    auto faceUp = [](GameObject* go) { go->transform()->SetEulerAngles({90, 0, 0}); };
    faceUp(AddMesh("water", MakeQuad(40.0f), water));
    faceUp(AddMesh("bed", MakeQuad(40.0f), MakeMaterial({0, 0, 0, 1}, Shaders::Unlit), {0, -6, 0}));
    faceUp(AddMesh("shelf", MakeQuad(4.0f), MakeMaterial({0, 0, 0, 1}, Shaders::Unlit), {-3, -0.5f, 0}));
    auto at = [&](const Image& img, const glm::vec3& world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return img.At(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
    };
    const glm::vec3 shallow(-3, 0, 0), deep(3, 0, 0);

    // At full size the depth comes straight from the screen's own buffer; a scaled pass copies its own.
    for (const float scale : {1.0f, 0.5f}) {
        gl->SetRenderScale(scale);
        camera->depthTextureMode = false;
        const Image plain = Frame();
        camera->depthTextureMode = true;
        const Image depth = Frame();
        EXPECT_TRUE(Near(at(plain, shallow), {0, 0, 255, 255}, 25)) << scale << ": without a depth texture the water is plain";
        EXPECT_GT(at(depth, shallow).r, 100) << scale << ": the shallow shelf shows the object depth colour";
        EXPECT_TRUE(Near(at(depth, deep), at(plain, deep), 2)) << scale << ": deep water looks the same either way";
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, PerRendererHueShiftLooksTheSameBatchedOrNot) {
    // Both quads inside one batching cell.
    camera->transform()->SetPosition({2.4f, 0, -8});
    auto mat = MakeMaterial({0.9f, 0.2f, 0.1f, 1});
    GameObject* a = AddMesh("a", MakeQuad(2.0f), mat, {1.2f, 0, 1});
    GameObject* b = AddMesh("b", MakeQuad(2.0f), mat, {3.6f, 0, 1});
    MaterialPropertyBlock shifted;
    shifted.SetFloat("_PerRenderHueShift", 1.0f / 3.0f);
    shifted.SetFloat("_PerRenderSaturation", -0.5f);
    b->GetComponent<MeshRenderer>()->SetPropertyBlock(shifted);
    const glm::vec3 pa = camera->WorldToScreenPoint({1.2f, 0, 1}), pb = camera->WorldToScreenPoint({3.6f, 0, 1});
    auto at = [](const Image& img, const glm::vec3& p) { return img.At(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y)); };

    const Image separate = Frame();
    EXPECT_FALSE(Near(at(separate, pa), at(separate, pb), 40)) << "the hue shift shows";
    EXPECT_GT(at(separate, pb).g, at(separate, pb).r) << "a third of a turn moves red toward green";

    a->GetComponent<MeshRenderer>()->isStatic = true;
    b->GetComponent<MeshRenderer>()->isStatic = true;
    const Image batched = Frame();
    EXPECT_EQ(RenderSystem::Get().stats().staticBatches, 1);
    EXPECT_TRUE(Near(at(batched, pa), at(separate, pa), 2));
    EXPECT_TRUE(Near(at(batched, pb), at(separate, pb), 2));
}

// The two tones a lit surface is cut into, each with the fever's pull towards its colour:
// facing the light it takes its colour times the light's, facing away the shadow colour lifted by
// the ambient light; a fever mixes 70% of the fever colour in (three quarters of it in shadow) and
// brightens by 0.08.
TEST_F(GlRenderTest, LitSurfaceTakesItsToneAndTheFeversPull) {
    RenderSettings::ambientLight = {0.25f, 0.25f, 0.25f, 1};
    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    light->color = {1, 1, 1, 1};
    const glm::vec3 colour(0.8f, 0.1f, 0.1f), shadow(0.2f, 0.3f, 0.1f), fever(0.0f, 0.0f, 1.0f);
    auto mat = MakeMaterial(glm::vec4(colour, 1));
    mat->SetColor("_ShadowColor", glm::vec4(shadow, 1));
    mat->SetColor("_FeverColor", glm::vec4(fever, 1));
    GameObject* quad = AddMesh("quad", MakeQuad(4.0f), mat);
    struct Case {
        const char* name;
        float yaw;  // 0: the light travels along +Z, onto the quad's face
        float fever;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"lit", 0.0f, 0.0f, colour},
        {"in shadow", 180.0f, 0.0f, shadow * 1.25f},
        {"lit, in a fever", 0.0f, 1.0f, glm::mix(colour, fever, 0.7f) + 0.08f},
        {"in shadow, in a fever", 180.0f, 1.0f, glm::mix(shadow * 1.25f, fever * 0.75f, 0.7f) + 0.08f},
    };
    for (const Case& c : cases) {
        sun->transform()->SetEulerAngles({0, c.yaw, 0});
        MaterialPropertyBlock block;
        block.SetFloat("_Fever", c.fever);
        quad->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
        const glm::u8vec4 px = Centre(Frame());
        const glm::u8vec4 want(glm::u8vec3(glm::clamp(c.expected, 0.0f, 1.0f) * 255.0f + 0.5f), 255);
        EXPECT_TRUE(Near(px, want, 4)) << c.name << ": " << int(px.r) << "," << int(px.g) << "," << int(px.b) << " want "
                                       << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

// One mesh, two bones: the left quad takes the material's colour, the right one keeps its baked
// vertex colour and follows its pivot; drawn at half resolution it still fills the same pixels.
TEST_F(GlRenderTest, MergedModelFollowsItsBonesAndKeepsBakedColours) {
    auto mesh = std::make_shared<Mesh>();
    for (int q = 0; q < 2; ++q) {
        const auto b = static_cast<std::uint32_t>(mesh->vertices.size());
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
            mesh->vertices.push_back({c.x * 0.5f, c.y * 0.5f, 0.0f});
            mesh->normals.emplace_back(0, 0, -1);
            mesh->colors.push_back(q == 0 ? glm::vec4(1.0f) : glm::vec4(0, 1, 0, 1));
            mesh->boneShare.emplace_back(static_cast<float>(q), q == 0 ? 1.0f : 0.0f);
        }
        std::vector<std::uint32_t> t = mesh->GetTriangles(0);
        t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        mesh->SetTriangles(t);
    }
    mesh->RecalculateBounds();
    GameObject* model = AddMesh("model", mesh, MakeMaterial({1, 0, 0, 1}), {0, 0, 0});
    GameObject* left = GameObject::Create("left", model->transform());
    left->transform()->SetLocalPosition({-0.6f, 0, 0});
    GameObject* right = GameObject::Create("right", model->transform());
    right->transform()->SetLocalPosition({0.6f, 0, 0});
    auto* renderer = model->GetComponent<MeshRenderer>();
    for (GameObject* bone : {left, right}) renderer->bones.push_back({bone, mesh->bounds()});
    auto at = [this](const Image& img, const glm::vec3& p) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return img.At(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    };
    for (float scale : {1.0f, 0.5f}) {
        gl->SetRenderScale(scale);
        right->transform()->SetLocalPosition({0.6f, 0, 0});
        Image img = Frame();
        const glm::u8vec4 l = at(img, {-0.6f, 0, 0}), r = at(img, {0.6f, 0, 0});
        EXPECT_GT(l.r, 150) << scale;
        EXPECT_LT(l.g, 60) << scale;
        EXPECT_GT(r.g, 150) << "baked colour, not the material's: " << scale;
        EXPECT_LT(r.r, 60) << scale;
        right->transform()->SetLocalPosition({0.6f, 1.2f, 0});
        img = Frame();
        EXPECT_LT(at(img, {0.6f, 0, 0}).g, 60) << "the right quad went up with its bone: " << scale;
        EXPECT_GT(at(img, {0.6f, 1.2f, 0}).g, 150) << scale;
    }
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST_F(GlRenderTest, IssuedDrawCallsMatchTheDrawLists) {
    RenderSettings::skybox = std::make_shared<Material>(Shaders::Skybox);
    camera->clearFlags = CameraClearFlags::Skybox;
    auto mat = MakeMaterial({1, 1, 1, 1});
    for (int i = 0; i < 10; ++i) {
        AddMesh("s", MakeCube(0.3f), mat, {static_cast<float>(i) * 0.3f, -1, 3})->GetComponent<MeshRenderer>()->isStatic = true;
    }
    AddMesh("moving", MakeCube(), mat, {0, 1, 3});
    AddMesh("outside", MakeCube(), mat, {0, 0, -30});
    GameObject* label = GameObject::Create("label");
    label->AddComponent<TextMesh>()->text = "12 lbs";
    Frame();
    const RenderStats& s = RenderSystem::Get().stats();
    EXPECT_EQ(s.drawCalls, 4);  // sky, batch, moving cube, label
    EXPECT_EQ(s.culled, 1);
    EXPECT_EQ(gl->issuedDrawCalls(), s.drawCalls);
}

TEST_F(GlRenderTest, UiCanvasDrawsOverTheSceneWithItsTextures) {
    AddMesh("quad", MakeQuad(20.0f), MakeMaterial({0, 1, 0, 1}, Shaders::Unlit));
    // The shop preview: a camera draws into an image that a UI raw image shows.
    auto rt = RenderTexture::Create(8, 8, "preview");
    Camera* preview = AddCamera({0, 0, -5});
    preview->targetTexture = rt;
    preview->clearFlags = CameraClearFlags::SolidColor;
    preview->backgroundColor = {1, 0, 1, 1};
    preview->cullingMask = 0;
    const ui::UITextureId cover = ui::UITextureRegistry::Register("test-coverage", ui::UITextureFormat::R8, 2, 2, {255, 255, 255, 255});
    const ui::UITextureId external = ui::UITextureRegistry::RegisterExternal("preview", 8, 8, rt->id());

    std::vector<ui::UIDrawList> lists(1);
    ui::UIDrawList& l = lists[0];
    l.screenSize = glm::vec2(width, height);
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, glm::vec4 c) {
        l.AddQuad({lo, {0, 0}, c}, {{lo.x, hi.y}, {0, 1}, c}, {hi, {1, 1}, c}, {{hi.x, lo.y}, {1, 0}, c});
    };
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    l.SetTexture(ui::kNoTexture, ui::UITextureFormat::RGBA8);
    quad({0, 0}, {w / 2, h / 2}, {1, 0, 0, 1});              // red, bottom-left quarter
    l.SetTexture(cover, ui::UITextureFormat::R8);
    quad({0, h - 10}, {10, h}, {1, 1, 1, 0.5f});              // half-covered white, top-left
    l.SetTexture(external, ui::UITextureFormat::RGBA8);
    quad({w - 10, h - 10}, {w, h}, {1, 1, 1, 1});             // the preview image, top-right
    RenderSystem::Get().SetOverlaySource([&]() -> const std::vector<ui::UIDrawList>& { return lists; });

    const Image img = Frame();
    RenderSystem::Get().SetOverlaySource(nullptr);
    ui::UITextureRegistry::Unregister(cover);
    ui::UITextureRegistry::Unregister(external);
    // Image rows are top first; UI coordinates start at the bottom.
    EXPECT_TRUE(Near(img.At(5, height - 5), {255, 0, 0, 255}, 3)) << "red square";
    EXPECT_TRUE(Near(img.At(5, 5), {128, 255, 128, 255}, 3)) << "coverage blends";
    EXPECT_TRUE(Near(img.At(width - 5, 5), {255, 0, 255, 255}, 3)) << "render texture shown";
    EXPECT_TRUE(Near(img.At(width - 5, height - 5), {0, 255, 0, 255}, 3)) << "scene elsewhere";
    EXPECT_EQ(RenderSystem::Get().stats().overlayDrawCalls, 3);
    EXPECT_EQ(gl->glErrors(), 0);
}

// The 3D under an opaque UI command is left out of the pass; the screen must not show the difference,
// whether the command is a rectangle, turned, blended over or laid out for another screen size.
TEST_F(GlRenderTest, OpaqueUiLooksTheSameAsBlendedUi) {
    AddMesh("near", MakeQuad(3.0f), MakeMaterial({0, 1, 0, 1}));
    AddMesh("far", MakeQuad(30.0f), MakeMaterial({0, 0, 1, 1}, Shaders::Unlit), {0, 0, 10});
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    std::vector<ui::UIDrawList> lists(2);
    ui::UIDrawList& l = lists[0];
    l.screenSize = glm::vec2(width, height);
    const auto quad = [](ui::UIDrawList& to, glm::vec2 lo, glm::vec2 hi, glm::vec4 c) {
        to.AddQuad({lo, {0, 0}, c}, {{lo.x, hi.y}, {0, 1}, c}, {hi, {1, 1}, c}, {{hi.x, lo.y}, {1, 0}, c});
    };
    l.SetTexture(ui::kNoTexture, ui::UITextureFormat::RGBA8);
    quad(l, {0, 0}, {w, h}, {0, 0, 0, 0.3f});  // a veil under everything
    l.SetTexture(ui::kNoTexture, ui::UITextureFormat::RGBA8, true);
    quad(l, {w * 0.2f, h * 0.3f}, {w * 0.7f, h * 0.6f}, {1, 0, 0, 1});
    const std::uint32_t a = l.AddVertex({{w * 0.5f, h * 0.9f}, {}, {1, 1, 0, 1}}), b = l.AddVertex({{w * 0.9f, h * 0.5f}, {}, {1, 1, 0, 1}}),
                        c = l.AddVertex({{w * 0.95f, h * 0.95f}, {}, {1, 1, 0, 1}});
    l.AddTriangle(a, b, c);  // a slanted edge
    l.SetTexture(ui::kNoTexture, ui::UITextureFormat::RGBA8);
    quad(l, {w * 0.4f, h * 0.4f}, {w * 0.9f, h * 0.8f}, {1, 1, 1, 0.5f});  // blended over the opaque ones
    // A canvas still at another size maps its pixels differently: it must not hide the 3D.
    ui::UIDrawList& other = lists[1];
    other.screenSize = glm::vec2(width * 2, height * 2);
    other.SetTexture(ui::kNoTexture, ui::UITextureFormat::RGBA8, true);
    quad(other, {0, 0}, {w * 0.5f, h * 0.5f}, {1, 0, 1, 1});
    RenderSystem::Get().SetOverlaySource([&]() -> const std::vector<ui::UIDrawList>& { return lists; });
    const Image withOpaque = Frame();
    for (ui::UIDrawList& list : lists) {
        for (ui::UIDrawCommand& cmd : list.commands) cmd.opaque = false;
    }
    const Image blended = Frame();
    RenderSystem::Get().SetOverlaySource(nullptr);
    ASSERT_EQ(withOpaque.pixels.size(), blended.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < blended.pixels.size(); ++i) differing += withOpaque.pixels[i] != blended.pixels[i];
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Near(withOpaque.At(width * 3 / 10, height / 2), {255, 0, 0, 255}, 3)) << "the opaque rectangle";
    EXPECT_EQ(gl->glErrors(), 0);
}

TEST(GlPlatformTest, EachNewWorldGetsTheRendererAndThePump) {
    UseOffscreenDrivers();
    Platform platform;
    PlatformConfig cfg;
    cfg.hidden = true;
    cfg.width = 32;
    cfg.height = 32;
    cfg.audio = false;
    ASSERT_TRUE(platform.Init(cfg));
    // Worlds made one after another usually reuse the same stack slot.
    for (int round = 0; round < 3; ++round) {
        World world;
        Camera* cam = AddCamera({0, 0, -5});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 1, 0, 1};
        platform.RequestCapture();
        platform.RunFrame(world, 1.0 / 60.0);
        ASSERT_NE(platform.glBackend(), nullptr) << "round " << round;
        Image img;
        ASSERT_TRUE(platform.TakeCapture(img)) << "round " << round;
        EXPECT_TRUE(Near(img.At(16, 16), {0, 255, 0, 255}, 2)) << "round " << round;
    }
    EXPECT_EQ(platform.glBackend(), nullptr) << "no world, no backend";
}
