/*
 * Makes box, sphere, capsule, cylinder and cone meshes and flat materials, places them as parts of
 * a model, and folds a finished model's parts into a few meshes driven by bones. Shapes are built
 * in MeshBuilder; SharedMesh caches them by their arguments and notes a Recipe under the mesh's
 * address, which CoarseTwin and IsSolidPrimitive look up. MergeParts collects the plain parts,
 * assigns them bones and outputs, builds or reuses geometry through BuildMerged and WithoutHidden,
 * attaches the renderers and last destroys the parts it took in. The caches are plain statics
 * without a lock, so calls belong on one thread. Merge a model once it is complete, because
 * pointers to merged parts dangle afterwards.
 */
#include "content/player/Primitives.h"

#include <map>
#include <tuple>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace Quillo::Content::Primitives {

namespace {

// Collects vertices and triangles; each triangle is wound so that its face normal agrees with the
// normals of its corners, which spares every shape its own winding bookkeeping.
struct MeshBuilder {
    // Vertices, normals and uvs run in parallel: entry i of each belongs to vertex i. BuildMerged
    // pushes to them directly and has to keep them in step.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;

    // Returns the new vertex's index, which the shape code passes on to Triangle or Quad.
    std::uint32_t Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }

    // The corners must already be added with their normals. For (0,0,0), (1,0,0), (0,1,0) the
    // cross product is (0,0,1): with normals along +Z the order stays, with normals along -Z b and
    // c are swapped.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Degenerate slivers at poles and cone tips draw nothing.
        if (glm::dot(face, face) < 1e-14f) return;
        // The sum of the three normals stands for the face's direction, so a smooth surface whose
        // corners differ is still judged as a whole.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }

    // Corners go round the edge, since the split runs along a to c. Where two neighbouring corners
    // coincide, as at a pole, one half collapses, Triangle drops it and the other half closes the
    // surface.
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
    // Needs at least one segment, as u divides by the count; the shapes below pass three or more.
    // A profile of n points gives n * (segments + 1) vertices, so a cylinder's side with 2 points
    // and 16 segments has 34 vertices and 32 triangles.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const auto stride = static_cast<std::uint32_t>(segments + 1);
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            // A single-point profile would otherwise divide by zero.
            const float v = profile.size() > 1 ? static_cast<float>(i) / static_cast<float>(profile.size() - 1) : 0.0f;
            for (int j = 0; j <= segments; ++j) {
                const float u = static_cast<float>(j) / static_cast<float>(segments);
                const float a = u * 2.0f * engine::Mathf::PI;
                const float s = std::sin(a), c = std::cos(a);
                Add({p.radius * s, p.y, p.radius * c}, glm::normalize(glm::vec3(p.normal.x * s, p.normal.y, p.normal.x * c)),
                    {u, v});
            }
        }
        // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
        // profile.
        for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
            for (std::uint32_t j = 0; j < stride - 1; ++j) {
                // Rings lie one after another, stride vertices apart. With 16 segments the stride
                // is 17, so ring 1, column 2 is first + 19 and the vertex beside it on the next
                // ring is first + 36.
                const std::uint32_t a = first + i * stride + j;
                const std::uint32_t b = a + stride;
                Quad(a, b, b + 1, a + 1);
            }
        }
    }

    // A flat disc facing up (+1) or down (-1).
    void Disc(float radius, float y, float facing, int segments) {
        // The disc adds its own rim vertices instead of reusing the side's, because theirs point
        // outward and sharing them would shade the sharp edge as if it were round.
        const glm::vec3 n(0.0f, facing, 0.0f);
        const std::uint32_t centre = Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const float a = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * engine::Mathf::PI;
            Add({radius * std::sin(a), y, radius * std::cos(a)}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        // The same corner order serves both facings: Triangle turns it over when the normal points
        // down.
        for (int j = 0; j < segments; ++j) {
            const auto a = first + static_cast<std::uint32_t>(j);
            Triangle(centre, a, a + 1);
        }
    }

    // Moves the arrays into the mesh and leaves the builder without them, so it is the last call
    // on a builder.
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
    // Both ends are included, giving steps + 1 points, and steps must not be zero. From -90 to 0
    // degrees in 4 steps the angles are -90, -67.5, -45, -22.5 and 0.
    for (int i = 0; i <= steps; ++i) {
        const float phi = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({radius * std::cos(phi), yOffset + radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
}

int AtLeast(int v, int lo) { return std::max(v, lo); }

}  // namespace

// Corners are not shared between faces, so each face keeps its flat normal: 6 faces of 4 vertices
// make 24.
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
            // Normal plus both axes gives a corner of a cube from -1 to 1, which the half size
            // stretches. For size (2,4,6) the first corner of the +X face is (1,-1,-1) * (1,2,3) =
            // (1,-2,-3), with uv (0,0).
            const glm::vec3 p = (f.n + f.u * corners[k].x + f.v * corners[k].y) * h;
            idx[k] = b.Add(p, f.n, (corners[k] + 1.0f) * 0.5f);
        }
        b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
    return b.Finish("Box");
}

// The profile climbs from the bottom pole to the top one. Fewer than two rings would leave just
// the poles and no surface between them, hence the lower limit.
std::shared_ptr<engine::Mesh> Sphere(float radius, int segments, int rings) {
    MeshBuilder b;
    std::vector<MeshBuilder::ProfilePoint> profile;
    AddArc(profile, radius, 0.0f, -engine::Mathf::PI / 2, engine::Mathf::PI / 2, AtLeast(rings, 2));
    b.Revolve(profile, AtLeast(segments, 3));
    return b.Finish("Sphere");
}

// The side is an open tube and the two discs close it, which the hiding of inner triangles counts
// on when it treats the shape as a solid.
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
    // Half the straight part between the caps. Radius 0.5 and height 2 give 0.5, so the cap
    // centres sit at -0.5 and 0.5 and the tips at -1 and 1; a height below twice the radius gives
    // 0, a plain sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int steps = AtLeast(capRings, 1);
    std::vector<MeshBuilder::ProfilePoint> profile;
    // The lower arc ends at the equator and the upper one begins there, so Revolve joins the two
    // rings into the straight side by itself. When half is 0 the rings coincide and the triangles
    // between them are dropped.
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
    // Radius 3 and height 4 give the normal (0.8, 0.6), at right angles to the slope (-3, 4). The
    // tip is a whole ring of vertices in one place, so that each column keeps its own normal
    // there.
    b.Revolve({{radius, -h, n}, {0.0f, h, n}}, segments);
    b.Disc(radius, -h, -1.0f, segments);
    return b.Finish("Cone");
}

// FlatLook recognises this exact set of three colours, so a change here needs the same change
// there or parts stop being baked. Alpha is left out of the darkening: (1, 0.5, 0, 1) gets the
// shadow (0.62, 0.31, 0, 1).
engine::MaterialPtr LitMaterial(std::string name, const glm::vec4& color) {
    auto m = std::make_shared<engine::Material>(engine::Shaders::Lit, std::move(name));
    m->SetColor("_Color", color);
    m->SetColor("_ShadowColor", glm::vec4(glm::vec3(color) * 0.62f, color.a));
    m->SetColor("_SpecularColor", glm::vec4(1.0f));
    return m;
}

engine::MaterialPtr UnlitMaterial(const char* shader, std::string name, const glm::vec4& color) {
    auto m = std::make_shared<engine::Material>(shader, std::move(name));
    m->SetColor("_Color", color);
    return m;
}

// Gives the object a filter and a renderer and nothing else, which is what IsPlainPart looks for.
// A component or child added later keeps the part out of a merge.
engine::GameObject* AddPart(engine::Transform* parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                            engine::MaterialPtr material, const glm::vec3& localPosition, const glm::vec3& localEuler,
                            const glm::vec3& localScale) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), parent);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalEulerAngles(localEuler);
    if (localScale != glm::vec3(1.0f)) go->transform()->SetLocalScale(localScale);
    go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

namespace {
// What each shared mesh was made from, so a merge can ask for its coarse twin.
struct Recipe {
    // The shape decides what the sizes mean: a box has its three edge lengths, a sphere its radius
    // in a, the others radius in a and height in b.
    Shape shape;
    float a, b, c;
    // The counts really used, with defaults filled in, so CoarseTwin can scale them.
    int segments, rings;
};
// Keyed by address, which holds because SharedMesh's cache keeps its meshes alive and no address
// is used again.
std::unordered_map<const engine::Mesh*, Recipe>& Recipes() {
    static std::unordered_map<const engine::Mesh*, Recipe> recipes;
    return recipes;
}
}  // namespace

// The result is shared by every caller with the same arguments, so it must not be edited.
// Arguments count as given: a sphere asked for with 0 segments and one with 16 are separate
// entries, though the geometry is equal.
std::shared_ptr<engine::Mesh> SharedMesh(Shape shape, float a, float b, float c, int segments, int rings) {
    static std::map<std::tuple<Shape, float, float, float, int, int>, std::shared_ptr<engine::Mesh>> cache;
    // The lookup inserts a null entry when there is none, and the switch fills it through this
    // reference.
    std::shared_ptr<engine::Mesh>& m = cache[{shape, a, b, c, segments, rings}];
    if (m) return m;
    const int around = segments > 0 ? segments : 16;
    const int along = rings > 0 ? rings : shape == Shape::Capsule ? 4 : 10;
    switch (shape) {
        case Shape::Box:
            m = Box({a, b, c});
            break;
        case Shape::Sphere:
            m = Sphere(a, around, along);
            break;
        case Shape::Capsule:
            m = Capsule(a, b, around, along);
            break;
        case Shape::Cylinder:
            m = Cylinder(a, b, around);
            break;
        case Shape::Cone:
            m = Cone(a, b, around);
            break;
    }
    Recipes()[m.get()] = {shape, a, b, c, around, along};
    return m;
}

// Works from the recipe, not the geometry. A sphere of 16 segments and 10 rings becomes 10 by 6,
// its twin 6 by 4, then 6 by 3, where the lower limits stop it.
std::shared_ptr<engine::Mesh> CoarseTwin(const engine::Mesh& mesh) {
    const auto it = Recipes().find(&mesh);
    if (it == Recipes().end() || it->second.shape == Shape::Box) return nullptr;
    // Copied out so that nothing depends on the iterator once SharedMesh adds a recipe, as that
    // can rehash the table.
    const Recipe r = it->second;
    // Two thirds of the segments: still round at the size a far model shows.
    const int around = std::max(6, r.segments * 2 / 3), along = std::max(r.shape == Shape::Capsule ? 2 : 3, r.rings * 2 / 3);
    // Gives up when neither count shrinks; a shape already at its lowest segments can still lose
    // rings.
    if (around >= r.segments && along >= r.rings) return nullptr;
    return SharedMesh(r.shape, r.a, r.b, r.c, around, along);
}

// Coarse twins count too, since they also come from SharedMesh. BuildMerged uses this to decide
// which parts may hide others.
bool IsSolidPrimitive(const engine::Mesh& mesh) { return Recipes().count(&mesh) != 0; }

// One material serves all parts of that name and exact colour, so changing it recolours every one
// of them.
engine::MaterialPtr SharedLitMaterial(const std::string& name, const glm::vec4& color) {
    static std::map<std::tuple<std::string, float, float, float, float>, engine::MaterialPtr> cache;
    engine::MaterialPtr& m = cache[{name, color.r, color.g, color.b, color.a}];
    if (!m) m = LitMaterial(name, color);
    return m;
}

std::shared_ptr<engine::Mesh> ModelKit::Mesh(Shape shape, float a, float b, float c) const {
    // The rule is asked with the first two sizes alone. Boxes, and kits without a rule, pass zeros
    // and get SharedMesh's defaults.
    const Detail d = m_detail && shape != Shape::Box ? m_detail(shape, a, b) : Detail{};
    return SharedMesh(shape, a, b, c, d.segments, d.rings);
}

std::shared_ptr<engine::Mesh> ModelKit::Box(float x, float y, float z) const { return Mesh(Shape::Box, x, y, z); }
std::shared_ptr<engine::Mesh> ModelKit::Sphere(float radius) const { return Mesh(Shape::Sphere, radius, 0.0f, 0.0f); }
std::shared_ptr<engine::Mesh> ModelKit::Capsule(float radius, float height) const {
    return Mesh(Shape::Capsule, radius, height, 0.0f);
}
std::shared_ptr<engine::Mesh> ModelKit::Cylinder(float radius, float height) const {
    return Mesh(Shape::Cylinder, radius, height, 0.0f);
}
std::shared_ptr<engine::Mesh> ModelKit::Cone(float radius, float height) const { return Mesh(Shape::Cone, radius, height, 0.0f); }

engine::MaterialPtr ModelKit::Flat(const glm::vec4& color, std::string_view part) const {
    // Per part, the name "Trap" and the part "Blade" give "TrapBlade", so equal colours on
    // differently named parts get separate materials.
    return SharedLitMaterial(m_naming == Naming::PerPart ? m_materialName + std::string(part) : m_materialName, color);
}

engine::GameObject* ModelKit::Part(engine::Transform* parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                                   engine::MaterialPtr material, const glm::vec3& localPosition,
                                   const glm::vec3& localEuler, const glm::vec3& localScale) const {
    return AddPart(parent, std::move(name), std::move(mesh), std::move(material), localPosition, localEuler, localScale);
}

engine::GameObject* ModelKit::Part(engine::Transform* parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                                   const glm::vec4& color, const glm::vec3& localPosition, const glm::vec3& localEuler,
                                   const glm::vec3& localScale) const {
    // Fetched before the call below, which moves `name` away while Flat still has to read it.
    engine::MaterialPtr material = Flat(color, name);
    return AddPart(parent, std::move(name), std::move(mesh), std::move(material), localPosition, localEuler, localScale);
}

}  // namespace Quillo::Content::Primitives

namespace Quillo::Content::Primitives {

namespace {

// Compares channel by channel with a little slack, as the shadow is worked out again in floats and
// need not match to the last bit.
bool Near(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = glm::abs(a - b);
    return std::max(std::max(d.x, d.y), std::max(d.z, d.w)) < 1e-3f;
}

// The look LitMaterial gives and nothing changed since: a colour, its 0.62 shadow, a white highlight.
bool FlatLook(const engine::Material& m) {
    // Baked parts end up in an opaque lit material, so another shader or transparency rules the
    // part out.
    if (m.shader != engine::Shaders::Lit || m.transparent()) return false;
    const engine::PropertySet& p = m.properties;
    // A vertex colour can carry the main colour and nothing more; a texture, a float or a further
    // colour would be lost in the merge.
    if (!p.floats().empty() || !p.textures().empty() || p.colors().size() != 3) return false;
    const auto color = p.FindColor("_Color"), shadow = p.FindColor("_ShadowColor"), spec = p.FindColor("_SpecularColor");
    return color && shadow && spec && color->a >= 0.999f && Near(*shadow, glm::vec4(glm::vec3(*color) * 0.62f, color->a)) &&
           Near(*spec, glm::vec4(1.0f));
}

// A part found fit for merging. `bone` is its parent, and the shared pointers keep mesh and
// material alive whatever becomes of `go`.
struct Plain {
    engine::GameObject* go;
    engine::GameObject* bone;
    std::shared_ptr<const engine::Mesh> mesh;
    engine::MaterialPtr material;
};

// The part is destroyed after the merge, so whatever the merged mesh can't carry disqualifies it:
// children, other components, a property block, several materials or sub-meshes. A filled
// boneShare marks a mesh that is itself a merge, which keeps a second MergeParts from merging it
// again.
bool IsPlainPart(engine::GameObject& go, engine::GameObject& root) {
    if (&go == &root || !go.activeSelf() || go.transform()->childCount() > 0 || go.components().size() != 2) return false;
    auto* filter = go.GetComponent<engine::MeshFilter>();
    auto* renderer = go.GetComponent<engine::MeshRenderer>();
    return filter && renderer && renderer->enabled() && !renderer->isStatic && renderer->propertyBlock().empty() &&
           renderer->sharedMaterials.size() == 1 && renderer->sharedMaterial() && filter->sharedMesh &&
           filter->sharedMesh->subMeshCount() == 1 && !filter->sharedMesh->vertices.empty() &&
           filter->sharedMesh->boneShare.empty();
}

// Goes depth first and alters nothing, so the child indices stay valid. An inactive object is
// passed over with everything below it.
void Collect(engine::Transform* t, engine::GameObject& root, std::vector<Plain>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        engine::GameObject& go = *c->gameObject();
        if (IsPlainPart(go, root)) {
            out.push_back({&go, t->gameObject(), go.GetComponent<engine::MeshFilter>()->sharedMesh,
                           go.GetComponent<engine::MeshRenderer>()->sharedMaterial()});
        } else if (go.activeSelf()) {
            // An active object that is not plain may still hold parts, and then serves as their
            // bone.
            Collect(c, root, out);
        }
    }
}

// Takes a vertex from the part's space to its parent's, the bone's: scale first, then rotation,
// then position. With scale 2 and position (0,1,0), the vertex (1,0,0) lands at (2,1,0).
glm::mat4 LocalMatrix(const engine::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// A part placed in one merged mesh: its bone, and whether its colour is baked into the vertices.
struct Placed {
    // Points into MergeParts' list of parts, which must not grow once this is set.
    const Plain* part;
    // Index into the bone list that all of the model's merged renderers share.
    int bone;
    bool baked;
    glm::mat4 local;
    // White for a part that keeps its material, so multiplying leaves its vertex colours as they
    // are.
    glm::vec4 color;
};

// One merged renderer: its material (null: only baked parts) and its parts.
struct Merged {
    engine::MaterialPtr material;
    std::vector<Placed> parts;
};

// A merged mesh and the box each bone's vertices fill, shared by instances built alike.
struct SharedMerge {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Mesh> lowDetail;  // from the parts' coarse twins; null when it saves little
    std::shared_ptr<engine::Mesh> outline;    // from the twins' own twins, for the fog; likewise
    // Indexed by bone and taken from the full-detail mesh; the coarser levels use the same boxes.
    std::vector<engine::Bounds> boneBounds;
};

template <typename T>
void AppendBytes(std::string& key, const T& value) {
    // Suits plain values without padding. Bytes are compared, not numbers, so 0 and -0 make
    // different keys; that costs a shared mesh but never mixes two models up.
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A part's mesh by its content: builders that make a fresh mesh for every instance (a coin's
// discs) still share one merged mesh. Remembered per mesh, since most parts share theirs.
std::uint64_t ContentHash(const std::shared_ptr<const engine::Mesh>& mesh) {
    static std::unordered_map<const engine::Mesh*, std::pair<std::weak_ptr<const engine::Mesh>, std::uint64_t>> known;
    auto& entry = known[mesh.get()];
    // The hash holds while the weak pointer still leads to this very mesh; a later mesh at a
    // reused address is hashed afresh. A living mesh is not hashed twice, so its geometry must not
    // change after its first merge.
    if (entry.first.lock() == mesh) return entry.second;
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over 32-bit words
    const auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
            std::uint32_t w;
            // Copying the word out avoids reading floats through an integer pointer.
            std::memcpy(&w, p + i, 4);
            h = (h ^ w) * 1099511628211ull;
        }
    };
    mix(mesh->vertices.data(), mesh->vertices.size() * sizeof(glm::vec3));
    mix(mesh->normals.data(), mesh->normals.size() * sizeof(glm::vec3));
    mix(mesh->colors.data(), mesh->colors.size() * sizeof(glm::vec4));
    // One sub-mesh is enough, as IsPlainPart admits no mesh with more.
    const auto& tris = mesh->GetTriangles(0);
    mix(tris.data(), tris.size() * sizeof(std::uint32_t));
    entry = {mesh, h};
    return h;
}

// What identifies a merged mesh: every part's mesh, bone, colour and placement, as raw bytes.
std::string KeyOf(const Merged& m) {
    std::string key;
    key.reserve(m.parts.size() * (sizeof(void*) + sizeof(int) * 2 + sizeof(glm::vec4) + sizeof(glm::mat4)));
    for (const Placed& p : m.parts) {
        // Hash and vertex count together stand for the geometry. The material is not in the key
        // because it does not shape the mesh, so models that differ in their live skin still share
        // one.
        AppendBytes(key, ContentHash(p.part->mesh));
        AppendBytes(key, p.part->mesh->vertices.size());
        // Bones are numbered in the order parts first use them, so instances built in the same
        // order get the same numbers and the same key.
        AppendBytes(key, p.bone);
        AppendBytes(key, static_cast<int>(p.baked));
        AppendBytes(key, p.color);
        AppendBytes(key, p.local);
    }
    return key;
}

// `coarsening`: how many times each part is swapped for its coarse twin (0 keeps the parts).
SharedMerge BuildMerged(const Merged& m, int boneCount, const std::string& name, int coarsening) {
    // Moves every part into its bone's space, appends it to common arrays and notes its span; once
    // all are in, triangles hidden inside solids are dropped and the arrays become one mesh.
    MeshBuilder geometry;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> boneShare;
    std::vector<engine::Bounds> bounds(static_cast<std::size_t>(boneCount));
    std::vector<bool> used(static_cast<std::size_t>(boneCount), false);
    std::vector<PartSpan> spans;
    spans.reserve(m.parts.size());
    for (const Placed& placed : m.parts) {
        std::shared_ptr<engine::Mesh> twin;
        // Stops early when no coarser twin exists, so a box or a mesh made elsewhere goes in as it
        // is. Two steps take a 16 by 10 sphere to 6 by 4.
        for (int step = 0; step < coarsening; ++step) {
            std::shared_ptr<engine::Mesh> next = CoarseTwin(twin ? *twin : *placed.part->mesh);
            if (!next) break;
            twin = std::move(next);
        }
        const engine::Mesh& src = twin ? *twin : *placed.part->mesh;
        // The inverse transpose keeps normals square to the surface under uneven scale: with scale
        // (2,1,1) the normal (1,1,0) turns to (0.5,1,0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placed.local)));
        const auto first = static_cast<std::uint32_t>(geometry.vertices.size());
        PartSpan span;
        span.firstVertex = first;
        span.vertexCount = static_cast<std::uint32_t>(src.vertices.size());
        span.firstIndex = geometry.triangles.size();
        span.bone = placed.bone;
        // Asked of the mesh really used, twin or not. Moving, turning or scaling a convex shape
        // leaves it convex, so the answer holds after placement.
        span.convex = IsSolidPrimitive(src);
        engine::Bounds& b = bounds[static_cast<std::size_t>(placed.bone)];
        for (std::size_t i = 0; i < src.vertices.size(); ++i) {
            const glm::vec3 p = glm::vec3(placed.local * glm::vec4(src.vertices[i], 1.0f));
            geometry.vertices.push_back(p);
            geometry.normals.push_back(i < src.normals.size() ? glm::normalize(normalMatrix * src.normals[i]) : glm::vec3(0, 1, 0));
            geometry.uvs.push_back(i < src.uv.size() ? src.uv[i] : glm::vec2(0.0f));
            colors.push_back(i < src.colors.size() ? src.colors[i] * placed.color : placed.color);
            // First the bone's index, then 0 for a baked part or 1 for one that keeps its
            // material, which lets both kinds share a mesh.
            boneShare.emplace_back(static_cast<float>(placed.bone), placed.baked ? 0.0f : 1.0f);
            // The first vertex sets the box, so the default centre doesn't stretch it when the
            // part lies elsewhere.
            if (!used[static_cast<std::size_t>(placed.bone)]) {
                b.center = p;
                b.extents = glm::vec3(0.0f);
                used[static_cast<std::size_t>(placed.bone)] = true;
            } else {
                b.Encapsulate(p);
            }
        }
        // A mirroring part turns its triangles inside out: wind them back.
        const bool flip = glm::determinant(glm::mat3(placed.local)) < 0.0f;
        const auto& tris = src.GetTriangles(0);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            // Indices move up by the vertices already in the mesh. With first at 24, triangle
            // (0,1,2) becomes (24,25,26), or (24,26,25) when the part mirrors.
            const std::uint32_t a = first + tris[i], bb = first + tris[i + 1], c = first + tris[i + 2];
            geometry.triangles.insert(geometry.triangles.end(), {a, flip ? c : bb, flip ? bb : c});
        }
        span.indexCount = geometry.triangles.size() - span.firstIndex;
        if (span.vertexCount > 0) {
            // Needs the part's vertices in place, since WithoutHidden compares these boxes before
            // it tests any vertex.
            span.Enclose(geometry.vertices);
            spans.push_back(span);
        }
    }
    // Indices alone are removed and unused vertices stay, so vertex numbers hold. The spans' index
    // ranges describe the list before this step and are of no use after it.
    geometry.triangles = WithoutHidden(geometry.vertices, geometry.triangles, spans);
    SharedMerge out;
    out.mesh = std::make_shared<engine::Mesh>();
    out.mesh->name = name;
    out.mesh->vertices = std::move(geometry.vertices);
    out.mesh->normals = std::move(geometry.normals);
    out.mesh->uv = std::move(geometry.uvs);
    out.mesh->colors = std::move(colors);
    out.mesh->boneShare = std::move(boneShare);
    out.mesh->SetTriangles(std::move(geometry.triangles));
    out.mesh->RecalculateBounds();
    out.boneBounds = std::move(bounds);
    return out;
}

}  // namespace

// With no vertices the box stays as it was, and nothing is read from the array.
void PartSpan::Enclose(const std::vector<glm::vec3>& vertices) {
    if (vertexCount == 0) return;
    lo = hi = vertices[firstVertex];
    for (std::uint32_t v = 1; v < vertexCount; ++v) {
        lo = glm::min(lo, vertices[firstVertex + v]);
        hi = glm::max(hi, vertices[firstVertex + v]);
    }
}

std::vector<std::uint32_t> WithoutHidden(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& triangles,
                                         const std::vector<PartSpan>& parts) {
    // One flag per triangle, set by whichever solid covers it. Hidden parts still act as solids
    // themselves, so the order of the parts does not matter.
    std::vector<char> hidden(triangles.size() / 3, 0);
    std::vector<glm::vec4> planes;
    std::vector<char> inside;
    for (const PartSpan& solid : parts) {
        if (!solid.convex) continue;
        // The solid's faces as outward planes (its centre is inside, whichever way they wind).
        planes.clear();
        glm::vec3 centre(0.0f);
        // The average of a convex shape's vertices lies within it, which makes it a sound
        // reference for telling outward from inward.
        for (std::uint32_t v = 0; v < solid.vertexCount; ++v) centre += vertices[solid.firstVertex + v];
        centre /= static_cast<float>(std::max<std::uint32_t>(solid.vertexCount, 1));
        for (std::size_t i = solid.firstIndex; i + 2 < solid.firstIndex + solid.indexCount; i += 3) {
            const glm::vec3 &a = vertices[triangles[i]], &b = vertices[triangles[i + 1]], &c = vertices[triangles[i + 2]];
            glm::vec3 n = glm::cross(b - a, c - a);
            const float length = glm::length(n);
            // A sliver has no usable direction, and dividing by its length would spoil the plane.
            if (length < 1e-12f) continue;
            n /= length;
            if (glm::dot(n, centre - a) > 0.0f) n = -n;
            // Kept as normal and distance, so a point is inside when dot(n, p) - w is negative.
            // For a box reaching x = 1 the plane is (1,0,0) with w = 1, and x = 0.5 gives -0.5.
            planes.emplace_back(n, glm::dot(n, a));
        }
        // Strictly inside by a hair of the solid's size: a part on the surface still shows.
        const glm::vec3 size = solid.hi - solid.lo;
        // A solid 2 units across gets a margin of 0.0002. It also keeps two equal solids in the
        // same place from hiding each other, as their vertices lie on each other's surface.
        const float margin = 1e-4f * std::max({size.x, size.y, size.z});
        for (const PartSpan& part : parts) {
            // Boxes that don't overlap settle most pairs cheaply, before each vertex is tested
            // against each plane.
            const bool apart = glm::any(glm::lessThan(part.hi, solid.lo)) || glm::any(glm::lessThan(solid.hi, part.lo));
            // Parts on another bone can swing out of the solid, so what is hidden now may show
            // later.
            if (&part == &solid || part.bone != solid.bone || apart) continue;
            inside.assign(part.vertexCount, 0);
            for (std::uint32_t v = 0; v < part.vertexCount; ++v) {
                const glm::vec3& p = vertices[part.firstVertex + v];
                inside[v] = std::all_of(planes.begin(), planes.end(), [&](const glm::vec4& pl) { return glm::dot(glm::vec3(pl), p) - pl.w < -margin; });
            }
            for (std::size_t i = part.firstIndex; i + 2 < part.firstIndex + part.indexCount; i += 3) {
                const auto in = [&](std::size_t k) { return inside[triangles[k] - part.firstVertex] != 0; };
                // Three inner corners are enough: a convex solid holds everything between them. A
                // triangle with one corner outside stays whole.
                if (in(i) && in(i + 1) && in(i + 2)) hidden[i / 3] = 1;
            }
        }
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(triangles.size());
    for (std::size_t t = 0; t < hidden.size(); ++t) {
        // Triangle t owns indices 3t to 3t + 2, so triangle 2 copies entries 6, 7 and 8, and the
        // kept ones stay in order.
        if (!hidden[t]) kept.insert(kept.end(), triangles.begin() + static_cast<std::ptrdiff_t>(3 * t), triangles.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
    }
    return kept;
}

void MergeParts(engine::GameObject& root, const std::vector<engine::MaterialPtr>& live) {
    std::vector<Plain> parts;
    Collect(root.transform(), root, parts);
    std::vector<engine::GameObject*> bones;
    std::vector<Merged> outputs;
    // The reference points into `outputs` and lasts until the next output is added, so it is used
    // at once and not stored.
    auto outputFor = [&outputs](const engine::MaterialPtr& material) -> Merged& {
        for (Merged& m : outputs) {
            if (m.material == material) return m;
        }
        outputs.push_back(Merged{material, {}});
        return outputs.back();
    };
    // Live materials first, in the order given: the first is the root's renderer.
    for (const engine::MaterialPtr& material : live) {
        // A live material that no part uses gets no output, which would otherwise take the front
        // place on the root.
        if (std::any_of(parts.begin(), parts.end(), [&](const Plain& p) { return p.material == material; })) outputFor(material);
    }
    std::size_t absorbed = 0;
    for (const Plain& part : parts) {
        // Live is tested before the flat look, because a live skin usually looks flat too and
        // baking it would cut it off from later colour changes.
        const bool isLive = std::find(live.begin(), live.end(), part.material) != live.end();
        const bool baked = !isLive && FlatLook(*part.material);
        if (!isLive && !baked) continue;
        auto it = std::find(bones.begin(), bones.end(), part.bone);
        if (it == bones.end()) {
            // With the bone list full, a part on a new bone remains a separate object, while parts
            // on bones already listed are still merged.
            if (static_cast<int>(bones.size()) >= engine::Renderer::kMaxBones) continue;
            bones.push_back(part.bone);
            it = bones.end() - 1;
        }
        // Baked parts ride with the first live material's mesh, or make one of their own.
        Merged& out = baked ? (outputs.empty() ? outputFor(nullptr) : outputs.front()) : outputFor(part.material);
        out.parts.push_back({&part, static_cast<int>(it - bones.begin()), baked, LocalMatrix(*part.go->transform()),
                             baked ? part.material->GetColor("_Color") : glm::vec4(1.0f)});
        ++absorbed;
    }
    // One part would cost the same draw after merging. Nothing has been altered up to here, so the
    // model stays as it was built.
    if (absorbed < 2) return;

    // Kept for the session, like the primitive meshes: one per distinct model (parts compared by
    // content), so the next level's instances build no geometry. Merged meshes are only ever drawn:
    // each goes to the GPU as soon as it is made, and its CPU arrays go (bounds and counts stay). A
    // backend that does not hold a released one (a new window) gets it merged again.
    static std::map<std::string, SharedMerge> shared;
    engine::RenderBackend& backend = engine::RenderSystem::Get().backend();
    // A missing mesh passes, since the coarser levels are optional; the full mesh is checked for
    // null separately below.
    const auto usable = [&backend](const std::shared_ptr<engine::Mesh>& mesh) {
        return !mesh || !mesh->cpuDataReleased() || backend.HoldsMesh(*mesh);
    };
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        const Merged& m = outputs[o];
        SharedMerge& merged = shared[KeyOf(m)];
        // One level the backend no longer holds is reason to rebuild the whole entry, so its
        // levels come from the same parts.
        if (!merged.mesh || !usable(merged.mesh) || !usable(merged.lowDetail) || !usable(merged.outline)) {
            const int boneCount = static_cast<int>(bones.size());
            // The assignment also clears the old coarser levels, as BuildMerged fills in just the
            // mesh and the bone boxes.
            merged = BuildMerged(m, boneCount, root.name() + " merged", 0);
            // Each stand-in only where it is worth it against the level before it.
            const auto saves = &engine::MeshRenderer::WorthAStandIn;
            SharedMerge coarse = BuildMerged(m, boneCount, root.name() + " merged, far", 1);
            if (saves(*merged.mesh, *coarse.mesh)) {
                merged.lowDetail = coarse.mesh;
                // In the fog a model is a flat patch of its colour a dozen pixels across at most.
                SharedMerge outline = BuildMerged(m, boneCount, root.name() + " merged, in the fog", 2);
                // Measured against the coarse mesh, and tried only if that one was kept, so an
                // entry with an outline also has a low-detail mesh.
                if (saves(*coarse.mesh, *outline.mesh)) merged.outline = outline.mesh;
            }
        }
        // Comes after the comparisons, while a fresh merge still has its arrays, and runs for
        // reused merges as well.
        for (const std::shared_ptr<engine::Mesh>& mesh : {merged.mesh, merged.lowDetail, merged.outline}) backend.KeepOnGpuOnly(mesh);
        // The first output goes on the root, so it is the model's first renderer (the one colour
        // changes look for); the root must not draw a mesh of its own for that.
        engine::GameObject* holder = &root;
        if (o > 0 || root.GetComponent<engine::MeshFilter>() || root.GetComponent<engine::Renderer>()) {
            holder = engine::GameObject::Create("Merged", root.transform());
            holder->SetLayer(root.layer());
        }
        holder->AddComponent<engine::MeshFilter>()->sharedMesh = merged.mesh;
        auto* renderer = holder->AddComponent<engine::MeshRenderer>();
        // Without a live material the mesh holds baked parts alone, and white leaves the colouring
        // to the vertices.
        renderer->SetSharedMaterial(m.material ? m.material : SharedLitMaterial("MergedParts", glm::vec4(1.0f)));
        renderer->lowDetailMesh = merged.lowDetail;
        renderer->outlineMesh = merged.outline;
        // Each renderer gets the full list in the same order, because the indices stored in the
        // vertices count through it.
        for (std::size_t b = 0; b < bones.size(); ++b) {
            engine::Renderer::Bone bone;
            bone.object = bones[b];
            // The entry may come from a model with fewer bones, as the key covers this output's
            // parts and not the bone count. Bones past its end move no vertex of this mesh and
            // keep the default box.
            if (b < merged.boneBounds.size()) bone.bounds = merged.boneBounds[b];
            renderer->bones.push_back(bone);
        }
    }
    // Left until every output is built, since the merges read the parts through pointers. Parts
    // that were passed over are in no output and go on drawing themselves.
    for (const Merged& m : outputs) {
        for (const Placed& p : m.parts) engine::Object::DestroyImmediate(p.part->go);
    }
}

}  // namespace Quillo::Content::Primitives
