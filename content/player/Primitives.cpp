#include "content/player/Primitives.h"

#include <map>
#include <tuple>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Quillo::Content::Primitives {

namespace {

// Collects vertices and triangles; each triangle is wound so that its face normal agrees with the
// normals of its corners, which spares every shape its own winding bookkeeping.
struct MeshBuilder {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;

    std::uint32_t Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Degenerate slivers at poles and cone tips draw nothing.
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }

    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A surface of revolution about Y: one ring of `segments` + 1 vertices (the seam is doubled for
    // the uvs) per profile point, joined ring to ring. Profile normals are (radial, y).
    struct ProfilePoint {
        float radius;
        float y;
        glm::vec2 normal;
    };
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const auto stride = static_cast<std::uint32_t>(segments + 1);
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            const float v = profile.size() > 1 ? static_cast<float>(i) / static_cast<float>(profile.size() - 1) : 0.0f;
            for (int j = 0; j <= segments; ++j) {
                const float u = static_cast<float>(j) / static_cast<float>(segments);
                const float a = u * 2.0f * engine::Mathf::PI;
                const float s = std::sin(a), c = std::cos(a);
                Add({p.radius * s, p.y, p.radius * c}, glm::normalize(glm::vec3(p.normal.x * s, p.normal.y, p.normal.x * c)),
                    {u, v});
            }
        }
        for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
            for (std::uint32_t j = 0; j < stride - 1; ++j) {
                const std::uint32_t a = first + i * stride + j;
                const std::uint32_t b = a + stride;
                Quad(a, b, b + 1, a + 1);
            }
        }
    }

    // A flat disc facing up (+1) or down (-1).
    void Disc(float radius, float y, float facing, int segments) {
        const glm::vec3 n(0.0f, facing, 0.0f);
        const std::uint32_t centre = Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const float a = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * engine::Mathf::PI;
            Add({radius * std::sin(a), y, radius * std::cos(a)}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int j = 0; j < segments; ++j) {
            const auto a = first + static_cast<std::uint32_t>(j);
            Triangle(centre, a, a + 1);
        }
    }

    std::shared_ptr<engine::Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = name;
        mesh->vertices = std::move(vertices);
        mesh->normals = std::move(normals);
        mesh->uv = std::move(uvs);
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }
};

// Half a sphere's worth of profile, from angle `from` to `to` (radians, 0 at the equator), with its
// centre raised by `yOffset`.
void AddArc(std::vector<MeshBuilder::ProfilePoint>& out, float radius, float yOffset, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float phi = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({radius * std::cos(phi), yOffset + radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
}

int AtLeast(int v, int lo) { return std::max(v, lo); }

}  // namespace

std::shared_ptr<engine::Mesh> Box(const glm::vec3& size) {
    MeshBuilder b;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes.
    const struct {
        glm::vec3 n, u, v;
    } faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                 {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : faces) {
        std::uint32_t idx[4];
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 p = (f.n + f.u * corners[k].x + f.v * corners[k].y) * h;
            idx[k] = b.Add(p, f.n, (corners[k] + 1.0f) * 0.5f);
        }
        b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
    return b.Finish("Box");
}

std::shared_ptr<engine::Mesh> Sphere(float radius, int segments, int rings) {
    MeshBuilder b;
    std::vector<MeshBuilder::ProfilePoint> profile;
    AddArc(profile, radius, 0.0f, -engine::Mathf::PI / 2, engine::Mathf::PI / 2, AtLeast(rings, 2));
    b.Revolve(profile, AtLeast(segments, 3));
    return b.Finish("Sphere");
}

std::shared_ptr<engine::Mesh> Cylinder(float radius, float height, int segments) {
    MeshBuilder b;
    const float h = height * 0.5f;
    segments = AtLeast(segments, 3);
    b.Revolve({{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, segments);
    b.Disc(radius, h, 1.0f, segments);
    b.Disc(radius, -h, -1.0f, segments);
    return b.Finish("Cylinder");
}

std::shared_ptr<engine::Mesh> Capsule(float radius, float height, int segments, int capRings) {
    MeshBuilder b;
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int steps = AtLeast(capRings, 1);
    std::vector<MeshBuilder::ProfilePoint> profile;
    AddArc(profile, radius, -half, -engine::Mathf::PI / 2, 0.0f, steps);
    AddArc(profile, radius, half, 0.0f, engine::Mathf::PI / 2, steps);
    b.Revolve(profile, AtLeast(segments, 3));
    return b.Finish("Capsule");
}

std::shared_ptr<engine::Mesh> Cone(float radius, float height, int segments) {
    MeshBuilder b;
    const float h = height * 0.5f;
    segments = AtLeast(segments, 3);
    // The slanted side's normal leans up by the cone's opening.
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    b.Revolve({{radius, -h, n}, {0.0f, h, n}}, segments);
    b.Disc(radius, -h, -1.0f, segments);
    return b.Finish("Cone");
}

engine::MaterialPtr LitMaterial(std::string name, const glm::vec4& color) {
    auto m = std::make_shared<engine::Material>(engine::Shaders::Lit, std::move(name));
    m->SetColor("_Color", color);
    m->SetColor("_ShadowColor", glm::vec4(glm::vec3(color) * 0.62f, color.a));
    m->SetColor("_SpecularColor", glm::vec4(1.0f));
    return m;
}

engine::GameObject* AddPart(engine::Transform* parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                            engine::MaterialPtr material, const glm::vec3& localPosition, const glm::vec3& localEuler) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), parent);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalEulerAngles(localEuler);
    go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

std::shared_ptr<engine::Mesh> SharedMesh(Shape shape, float a, float b, float c, int segments, int rings) {
    static std::map<std::tuple<Shape, float, float, float, int, int>, std::shared_ptr<engine::Mesh>> cache;
    std::shared_ptr<engine::Mesh>& m = cache[{shape, a, b, c, segments, rings}];
    if (m) return m;
    const auto around = [segments](int fallback) { return segments > 0 ? segments : fallback; };
    const auto along = [rings](int fallback) { return rings > 0 ? rings : fallback; };
    switch (shape) {
        case Shape::Box:
            m = Box({a, b, c});
            break;
        case Shape::Sphere:
            m = Sphere(a, around(16), along(10));
            break;
        case Shape::Capsule:
            m = Capsule(a, b, around(16), along(4));
            break;
        case Shape::Cylinder:
            m = Cylinder(a, b, around(16));
            break;
        case Shape::Cone:
            m = Cone(a, b, around(16));
            break;
    }
    return m;
}

engine::MaterialPtr SharedLitMaterial(const std::string& name, const glm::vec4& color) {
    static std::map<std::tuple<std::string, float, float, float, float>, engine::MaterialPtr> cache;
    engine::MaterialPtr& m = cache[{name, color.r, color.g, color.b, color.a}];
    if (!m) m = LitMaterial(name, color);
    return m;
}

}  // namespace Quillo::Content::Primitives
