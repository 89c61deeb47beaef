#include "content/enviro/EnviroTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/enviro/ModelMesh.h"
#include "content/player/Primitives.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/level/EnviroElement.h"

namespace Quillo::Content {

namespace {

using glm::vec3;
using glm::vec4;
namespace P = Primitives;

// Every model sits on its origin (y = 0 is its base, or the waterline) and faces +Z, the road's
// direction when the theme aligns decorations with the track.

// One material for all scenery: white lit, the vertex colours carry the paint, so every
// decoration lands in the same static batches.
const engine::MaterialPtr& SceneryMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = std::make_shared<engine::Material>(engine::Shaders::Lit, "Scenery");
        mat->SetColor("_Color", vec4(1.0f));
        mat->SetColor("_ShadowColor", vec4(0.56f, 0.58f, 0.80f, 1.0f));
        mat->SetColor("_SpecularColor", vec4(1.0f, 1.0f, 1.0f, 0.0f));
        mat->SetFloat("_PerRenderSaturation", 0.0f);
        mat->SetFloat("_PerRenderHueShift", 0.0f);
        return mat;
    }();
    return m;
}

// Unit primitives, scaled into place: the shared meshes, at the few details scenery uses.
const engine::Mesh& Cube() { return *P::SharedMesh(P::Shape::Box, 1.0f, 1.0f, 1.0f); }
const engine::Mesh& Cyl(int segments) {
    const bool made = segments == 3 || segments == 4 || segments == 6 || segments == 8 || segments == 10;
    return *P::SharedMesh(P::Shape::Cylinder, 1.0f, 1.0f, 0.0f, made ? segments : 16);
}
const engine::Mesh& Ball(bool rough, bool coarse) {
    return coarse  ? *P::SharedMesh(P::Shape::Sphere, 1.0f, 0.0f, 0.0f, 6, 3)
           : rough ? *P::SharedMesh(P::Shape::Sphere, 1.0f, 0.0f, 0.0f, 7, 4)
                   : *P::SharedMesh(P::Shape::Sphere, 1.0f, 0.0f, 0.0f, 12, 8);
}
const engine::Mesh& ConeMesh(int segments) {
    const bool made = segments == 4 || segments == 5 || segments == 6;
    return *P::SharedMesh(P::Shape::Cone, 1.0f, 1.0f, 0.0f, made ? segments : 12);
}

// Far stand-ins: about half the segments, and parts too small to make out from afar left off.
int Segments(const ModelMesh& m, int segments) {
    if (!m.coarse()) return segments;
    return segments >= 16 ? 8 : segments >= 10 ? 6 : 4;
}
bool TooSmallFromAfar(const ModelMesh& m, float size) { return m.coarse() && size < 0.2f; }

glm::mat4 Place(const vec3& position, const glm::quat& rotation, const vec3& scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

// A box by its base centre and size, turned by `yaw` degrees.
void Block(ModelMesh& m, const vec4& color, const vec3& base, const vec3& size, float yaw = 0.0f) {
    m.Add(Cube(), color, base + vec3(0, size.y * 0.5f, 0), vec3(0, yaw, 0), size);
}
// An upright cylinder (or prism) by its base centre.
void Column(ModelMesh& m, const vec4& color, const vec3& base, float radius, float height, int segments = 16,
            float yaw = 0.0f) {
    if (TooSmallFromAfar(m, radius * 2.0f)) return;
    m.Add(Cyl(Segments(m, segments)), color, base + vec3(0, height * 0.5f, 0), vec3(0, yaw, 0), vec3(radius, height, radius));
}
void Cap(ModelMesh& m, const vec4& color, const vec3& base, float radius, float height, int segments, float yaw = 0.0f) {
    m.Add(ConeMesh(Segments(m, segments)), color, base + vec3(0, height * 0.5f, 0), vec3(0, yaw, 0), vec3(radius, height, radius));
}
void Blob(ModelMesh& m, const vec4& color, const vec3& centre, const vec3& radii, bool rough = false, float yaw = 0.0f) {
    if (TooSmallFromAfar(m, 2.0f * std::max({radii.x, radii.y, radii.z}))) return;
    m.Add(Ball(rough, m.coarse()), color, centre, vec3(0, yaw, 0), radii);
}
// A gabled roof: a triangular prism along X, ridge up, eaves `width` apart.
void Gable(ModelMesh& m, const vec4& color, const vec3& base, float length, float width, float height) {
    // The prism's apex points along +Z before turning; -90 about X stands it up, 90 about Y lays it along X.
    // A unit triangle spans 1.5 from its base to the apex and sqrt(3) across.
    m.Add(Cyl(3), color, base + vec3(0, height / 3.0f, 0), vec3(-90, 90, 0),
          vec3(width / 1.7320508f, length, height / 1.5f));
}

// --- palette ------------------------------------------------------------------------------------
constexpr vec4 kWindow{0.20f, 0.28f, 0.48f, 1};
constexpr vec4 kGlass{0.50f, 0.78f, 1.0f, 1};
constexpr vec4 kTrim{0.97f, 0.96f, 0.93f, 1};
constexpr vec4 kConcrete{0.70f, 0.70f, 0.72f, 1};
constexpr vec4 kDark{0.30f, 0.31f, 0.36f, 1};
constexpr vec4 kTerracotta{0.84f, 0.38f, 0.28f, 1};
constexpr vec4 kSlate{0.40f, 0.44f, 0.56f, 1};
constexpr vec4 kLeaf{0.33f, 0.70f, 0.30f, 1};
constexpr vec4 kLeafLight{0.50f, 0.82f, 0.36f, 1};
constexpr vec4 kBark{0.55f, 0.38f, 0.24f, 1};
constexpr vec4 kSand{0.97f, 0.87f, 0.62f, 1};
constexpr vec4 kRock{0.58f, 0.58f, 0.63f, 1};
constexpr vec4 kLamp{1.0f, 0.88f, 0.45f, 1};
constexpr vec4 kPavement{0.80f, 0.80f, 0.84f, 1};
constexpr vec4 kLawn{0.56f, 0.82f, 0.42f, 1};

// The ground a building stands on, a little wider than it: it reads as a city block from above.
void Lot(ModelMesh& m, const vec4& color, float sizeX, float sizeZ) {
    Block(m, color, vec3(0, -0.3f, 0), vec3(sizeX, 0.42f, sizeZ));
}

// A box building with floors: window bands between wall slabs, corner pillars, a roof parapet.
void FloorBuilding(ModelMesh& m, const vec4& wall, const vec3& base, const vec3& size, float floorHeight,
                   const vec4& window = kWindow) {
    const float inset = 0.12f;
    if (m.outline()) {
        // The bands are set back from the slabs by six centimetres: in the fog, one block.
        Block(m, wall, base, size);
    } else {
        Block(m, window, base, vec3(size.x - inset, size.y, size.z - inset));
        for (float y = 0; y < size.y - 0.01f; y += floorHeight) {
            Block(m, wall, base + vec3(0, y, 0), vec3(size.x, floorHeight * 0.45f, size.z));
        }
    }
    // Corner pillars stand out of the slabs by a few centimetres: nothing to see from afar.
    const float px = size.x * 0.5f - 0.25f, pz = size.z * 0.5f - 0.25f;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            if (!m.coarse()) Block(m, wall, base + vec3(sx * px, 0, sz * pz), vec3(0.55f, size.y, 0.55f));
        }
    }
    Block(m, wall, base + vec3(0, size.y, 0), vec3(size.x + 0.15f, 0.35f, size.z + 0.15f));
}

// --- City ---------------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> CityTower(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    const vec4 wall{0.97f, 0.50f, 0.40f, 1};
    Lot(m, kPavement, 5.0f, 5.0f);
    FloorBuilding(m, wall, vec3(0), vec3(4.0f, 15.0f, 4.0f), 1.5f);
    Block(m, kConcrete, vec3(0.6f, 15.35f, -0.4f), vec3(1.6f, 1.0f, 1.4f));
    Column(m, kDark, vec3(-1.0f, 15.35f, 0.9f), 0.08f, 3.0f, 6);
    Blob(m, vec4(0.95f, 0.25f, 0.2f, 1), vec3(-1.0f, 18.4f, 0.9f), vec3(0.16f));
    return m.Build("CityTower");
}

std::shared_ptr<engine::Mesh> CityOffice(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    const vec4 wall{0.36f, 0.58f, 0.95f, 1};
    Lot(m, kPavement, 6.0f, 5.2f);
    FloorBuilding(m, wall, vec3(0), vec3(5.0f, 8.0f, 4.2f), 1.6f, kGlass);
    // A setback storey and a water tank on the roof.
    FloorBuilding(m, wall, vec3(-0.4f, 8.35f, 0.2f), vec3(3.4f, 3.2f, 2.8f), 1.6f, kGlass);
    Column(m, kBark, vec3(1.6f, 8.35f, -1.2f), 0.12f, 0.9f, 6);
    Column(m, vec4(0.62f, 0.45f, 0.32f, 1), vec3(1.6f, 9.25f, -1.2f), 0.55f, 1.0f, 10);
    Cap(m, kDark, vec3(1.6f, 10.25f, -1.2f), 0.6f, 0.4f, 10);
    return m.Build("CityOffice");
}

std::shared_ptr<engine::Mesh> CityHouse(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    const vec4 wall{1.0f, 0.84f, 0.55f, 1};
    Lot(m, kLawn, 4.6f, 4.4f);
    Block(m, wall, vec3(0), vec3(3.4f, 3.0f, 3.0f));
    // Windows and door lie flat on the walls.
    if (!m.outline()) {
        for (float x : {-0.85f, 0.85f}) {
            for (float z : {-1.0f, 1.0f}) Block(m, kWindow, vec3(x, 1.3f, z * 1.52f), vec3(0.7f, 0.9f, 0.08f));
        }
        Block(m, vec4(0.55f, 0.35f, 0.25f, 1), vec3(0, 0, -1.52f), vec3(0.8f, 1.5f, 0.1f));
    }
    Gable(m, kTerracotta, vec3(0, 3.0f, 0), 3.8f, 3.5f, 1.8f);
    Block(m, kTerracotta, vec3(1.0f, 3.3f, 0.6f), vec3(0.45f, 1.6f, 0.45f));
    return m.Build("CityHouse");
}

std::shared_ptr<engine::Mesh> CityRoundTower(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    const vec4 wall{0.36f, 0.84f, 0.62f, 1};
    m.Add(Cyl(16), kPavement, vec3(0, -0.09f, 0), vec3(0), vec3(2.7f, 0.42f, 2.7f));
    if (m.outline()) {
        // Glass and rings differ by ten centimetres of radius: in the fog, one column between the two.
        Column(m, wall, vec3(0), 1.95f, 10.4f);
    } else {
        Column(m, kGlass, vec3(0), 1.9f, 10.0f);
        for (float y = 0; y < 10.0f; y += 1.6f) Column(m, wall, vec3(0, y, 0), 2.0f, 0.8f);
    }
    Column(m, wall, vec3(0, 10.0f, 0), 2.15f, 0.3f);
    Cap(m, kSlate, vec3(0, 10.3f, 0), 2.2f, 2.8f, 12);
    return m.Build("CityRoundTower");
}

std::shared_ptr<engine::Mesh> CityPyramid(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    const vec4 wall{0.68f, 0.52f, 0.95f, 1};
    Lot(m, kLawn, 5.2f, 5.2f);
    FloorBuilding(m, wall, vec3(0), vec3(4.2f, 6.0f, 4.2f), 1.5f);
    // A four-sided cone turned 45 degrees covers the square.
    Cap(m, kSlate, vec3(0, 6.35f, 0), 3.1f, 2.6f, 4, 45.0f);
    return m.Build("CityPyramid");
}

std::shared_ptr<engine::Mesh> CityStreetLamp(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    Column(m, kDark, vec3(0), 0.22f, 0.4f, 10);
    Column(m, kDark, vec3(0), 0.1f, 4.2f, 10);
    // Two arms, one over each side, since the road may lie either way.
    Block(m, kDark, vec3(0, 4.05f, 0), vec3(1.9f, 0.14f, 0.16f));
    for (float x : {-0.9f, 0.9f}) {
        Block(m, kDark, vec3(x, 3.8f, 0), vec3(0.5f, 0.26f, 0.36f));
        Block(m, kLamp, vec3(x, 3.7f, 0), vec3(0.4f, 0.1f, 0.28f));
    }
    return m.Build("CityStreetLamp");
}

std::shared_ptr<engine::Mesh> CityTreePlanter(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    Block(m, kConcrete, vec3(0), vec3(1.8f, 0.7f, 1.8f));
    if (!m.outline()) Block(m, vec4(0.45f, 0.32f, 0.22f, 1), vec3(0, 0.7f, 0), vec3(1.5f, 0.05f, 1.5f));
    Column(m, kBark, vec3(0, 0.7f, 0), 0.14f, 1.3f, 6);
    Blob(m, kLeaf, vec3(0, 2.5f, 0), vec3(1.05f, 1.0f, 1.05f), true);
    Blob(m, kLeafLight, vec3(0.45f, 3.1f, 0.2f), vec3(0.65f), true, 30.0f);
    Blob(m, kLeaf, vec3(-0.5f, 2.3f, -0.35f), vec3(0.6f), true, 70.0f);
    return m.Build("CityTreePlanter");
}

// --- Water --------------------------------------------------------------------------------------

// A palm from `base`, leaning toward `yaw` by `lean` degrees over its height.
void Palm(ModelMesh& m, const vec3& base, float yaw, float lean, float height) {
    const int segments = 5;
    const float length = height / static_cast<float>(segments);
    vec3 p = base;
    glm::quat q{1, 0, 0, 0};
    for (int i = 0; i < segments; ++i) {
        const float t = static_cast<float>(i + 1) / static_cast<float>(segments);
        q = engine::Quat::Euler(0.0f, yaw, -lean * t);
        const vec3 d = q * vec3(0, 1, 0);
        const float r = 0.22f - 0.07f * t;
        m.Add(Cyl(Segments(m, 6)), Place(p + d * (length * 0.5f), q, vec3(r, length * 1.08f, r)), kBark);
        p += d * length;
    }
    for (int k = 0; k < 7; ++k) {
        const float leafYaw = yaw + static_cast<float>(k) * (360.0f / 7.0f) + 10.0f;
        const float droop = 18.0f + 12.0f * static_cast<float>(k % 2);
        const glm::quat leaf = engine::Quat::Euler(90.0f + droop, leafYaw, 0.0f);
        const float len = 2.3f;
        m.Add(ConeMesh(4), Place(p + leaf * vec3(0, len * 0.5f, 0), leaf, vec3(0.42f, len, 0.09f)),
              k % 2 ? kLeaf : kLeafLight);
    }
    for (int k = 0; k < 3; ++k) {
        const float a = static_cast<float>(k) * 2.1f;
        Blob(m, vec4(0.45f, 0.30f, 0.16f, 1), p + vec3(std::sin(a) * 0.22f, -0.2f, std::cos(a) * 0.22f), vec3(0.15f));
    }
}

std::shared_ptr<engine::Mesh> WaterPalmIsland(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    Blob(m, kSand, vec3(0), vec3(3.0f, 0.9f, 2.6f));
    Palm(m, vec3(-0.6f, 0.5f, 0.2f), 60.0f, 22.0f, 4.6f);
    Palm(m, vec3(0.8f, 0.45f, -0.4f), 200.0f, 16.0f, 3.6f);
    Blob(m, kRock, vec3(1.7f, 0.2f, 1.1f), vec3(0.6f, 0.45f, 0.5f), true);
    return m.Build("WaterPalmIsland");
}

std::shared_ptr<engine::Mesh> WaterPalm(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    Blob(m, kSand, vec3(0), vec3(1.4f, 0.55f, 1.3f));
    Palm(m, vec3(0, 0.35f, 0), 120.0f, 20.0f, 4.0f);
    return m.Build("WaterPalm");
}

std::shared_ptr<engine::Mesh> WaterRocks(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    Blob(m, kRock, vec3(0, 0.2f, 0), vec3(1.3f, 1.1f, 1.15f), true, 10.0f);
    Blob(m, vec4(0.50f, 0.51f, 0.56f, 1), vec3(1.1f, 0.0f, 0.6f), vec3(0.8f, 0.7f, 0.75f), true, 50.0f);
    Blob(m, vec4(0.64f, 0.64f, 0.68f, 1), vec3(-0.9f, -0.1f, -0.7f), vec3(0.7f, 0.5f, 0.65f), true, 80.0f);
    Blob(m, vec4(0.42f, 0.62f, 0.36f, 1), vec3(-0.2f, 1.05f, 0.1f), vec3(0.55f, 0.22f, 0.5f), true);
    return m.Build("WaterRocks");
}

std::shared_ptr<engine::Mesh> WaterBuoy(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    const vec4 red{0.93f, 0.22f, 0.20f, 1};
    Column(m, kTrim, vec3(0, -0.3f, 0), 0.75f, 0.55f, 16);
    Column(m, red, vec3(0, 0.25f, 0), 0.45f, 0.7f, 16);
    Column(m, kTrim, vec3(0, 0.95f, 0), 0.4f, 0.35f, 16);
    Column(m, red, vec3(0, 1.3f, 0), 0.34f, 0.45f, 16);
    Cap(m, red, vec3(0, 1.75f, 0), 0.34f, 0.45f, 12);
    Column(m, kDark, vec3(0, 2.1f, 0), 0.05f, 0.35f, 6);
    Blob(m, kLamp, vec3(0, 2.5f, 0), vec3(0.14f));
    return m.Build("WaterBuoy");
}

std::shared_ptr<engine::Mesh> WaterIsland(ModelMesh::Detail detail) {
    ModelMesh m(detail);
    Blob(m, kSand, vec3(0), vec3(3.7f, 0.8f, 3.2f));
    Blob(m, vec4(0.45f, 0.76f, 0.35f, 1), vec3(-0.2f, 0.3f, 0.1f), vec3(2.7f, 1.7f, 2.3f), true);
    Blob(m, kLeaf, vec3(1.3f, 1.1f, -0.7f), vec3(0.8f), true, 20.0f);
    Blob(m, kLeafLight, vec3(-1.5f, 0.9f, 0.8f), vec3(0.7f), true, 60.0f);
    Blob(m, kRock, vec3(2.3f, 0.3f, 1.3f), vec3(0.6f, 0.45f, 0.5f), true);
    Palm(m, vec3(0.3f, 1.6f, 0.3f), 300.0f, 14.0f, 3.6f);
    return m.Build("WaterIsland");
}

// --- registration -------------------------------------------------------------------------------

struct Model {
    const char* name;
    std::shared_ptr<engine::Mesh> (*build)(ModelMesh::Detail detail);
};

const std::vector<Model>& Models() {
    static const std::vector<Model> models = {
        {"City_Tower", CityTower},
        {"City_Office", CityOffice},
        {"City_House", CityHouse},
        {"City_RoundTower", CityRoundTower},
        {"City_Pyramid", CityPyramid},
        {"City_StreetLamp", CityStreetLamp},
        {"City_TreePlanter", CityTreePlanter},
        {"Water_PalmIsland", WaterPalmIsland},
        {"Water_Palm", WaterPalm},
        {"Water_Rocks", WaterRocks},
        {"Water_Buoy", WaterBuoy},
        {"Water_Island", WaterIsland},
    };
    return models;
}

// The footprint: the widest horizontal reach of the model from its origin, a little under the
// circumscribed circle so that square blocks may stand closer than their corners would allow.
float FootprintRadius(const engine::Mesh& mesh) {
    float reach = 0;
    for (const auto& v : mesh.vertices) reach = std::max(reach, std::sqrt(v.x * v.x + v.z * v.z));
    return reach * 0.9f;
}

}  // namespace

void RegisterEnviroTemplates() {
    // Models are built on the first registration and shared by every copy of every level: each in
    // full, as the coarse stand-in that far scenery draws and, where it is worth it, as the
    // outline that scenery in the fog draws.
    struct Built {
        std::shared_ptr<engine::Mesh> full, coarse, outline;
    };
    static const std::vector<Built> meshes = [] {
        using Detail = ModelMesh::Detail;
        std::vector<Built> out;
        for (const Model& model : Models()) {
            Built b{model.build(Detail::Full), model.build(Detail::Coarse), model.build(Detail::Outline)};
            if (!engine::MeshRenderer::WorthAStandIn(*b.coarse, *b.outline)) b.outline = nullptr;
            out.push_back(std::move(b));
        }
        return out;
    }();
    auto& registry = engine::TemplateRegistry::Get();
    for (std::size_t i = 0; i < Models().size(); ++i) {
        const Built built = meshes[i];
        const float radius = FootprintRadius(*built.full);
        registry.Register(Models()[i].name, [built, radius](engine::GameObject& root) {
            root.AddComponent<engine::MeshFilter>()->sharedMesh = built.full;
            auto* renderer = root.AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(SceneryMaterial());
            renderer->isStatic = true;
            renderer->lowDetailMesh = built.coarse;
            renderer->outlineMesh = built.outline;
            auto* element = root.AddComponent<EnviroElement>();
            element->m_renderer = renderer;
            element->radius = radius;
        }, "Quillo.EnviroElement");
    }
}

}  // namespace Quillo::Content
