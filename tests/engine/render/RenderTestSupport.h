#pragma once
// Shared by the render, camera and platform tests: primitive meshes and a fixture that starts the
// platform on SDL's offscreen driver (EGL, no display) with a hidden window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::test {

// A unit cube centred on the origin, faces clockwise seen from outside.
inline std::shared_ptr<Mesh> MakeCube(float size = 1.0f) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    const glm::vec3 n[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const glm::vec3& f : n) {
        // Corners bottom-left, top-left, top-right, bottom-right seen from outside: clockwise, so
        // cross(b - a, c - a) points out of the face as Mesh::RecalculateNormals expects.
        const glm::vec3 up = std::abs(f.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(f, up);
        const glm::vec3 v = up;
        const auto b = static_cast<std::uint32_t>(m->vertices.size());
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
            m->vertices.push_back((f + u * c.x + v * c.y) * h);
            m->normals.push_back(f);
        }
        std::vector<std::uint32_t> t = m->GetTriangles(0);
        t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        m->SetTriangles(t);
    }
    m->RecalculateBounds();
    return m;
}

// A quad in the XY plane facing -Z (seen from a camera looking along +Z), or +Z when flipped.
inline std::shared_ptr<Mesh> MakeQuad(float size = 1.0f, bool flipped = false) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    m->vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    m->normals.assign(4, glm::vec3(0, 0, flipped ? 1 : -1));
    if (flipped) m->SetTriangles({0, 2, 1, 0, 3, 2});
    else m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateBounds();
    return m;
}

inline MaterialPtr MakeMaterial(const glm::vec4& color, const char* shader = Shaders::Lit) {
    auto mat = std::make_shared<Material>(shader);
    mat->SetColor("_Color", color);
    return mat;
}

inline GameObject* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, MaterialPtr mat, const glm::vec3& pos = glm::vec3(0)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return go;
}

inline Camera* AddCamera(const glm::vec3& pos, const glm::vec3& euler = glm::vec3(0)) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
}

inline void UseOffscreenDrivers() {
    // Only when the caller has not chosen drivers (CI sets the same values).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A world plus a started platform with a small hidden window and the GL renderer.
class GlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UseOffscreenDrivers();
        RenderSettings::Reset();
        PlatformConfig cfg;
        cfg.hidden = true;
        cfg.width = width;
        cfg.height = height;
        cfg.audio = false;
        ASSERT_TRUE(platform.Init(cfg)) << "no GL context on the offscreen driver";
        gl = platform.glBackend();  // the world exists, so the backend is installed at once
        ASSERT_NE(gl, nullptr);
    }
    void TearDown() override {
        platform.Shutdown();
        RenderSettings::Reset();
        Screen::Reset();
    }
    // Renders one frame and reads the screen back.
    Image Frame() {
        platform.RequestCapture();
        platform.RunFrame(world, 1.0 / 60.0);
        Image img;
        EXPECT_TRUE(platform.TakeCapture(img));
        return img;
    }

    int width = 96;
    int height = 160;
    World world;
    Platform platform;
    GlBackend* gl = nullptr;
};

inline bool Near(glm::u8vec4 a, glm::u8vec4 b, int tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    }
    return true;
}

}  // namespace engine::test
