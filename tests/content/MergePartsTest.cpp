// A model's plain parts merged into one mesh: the live skin stays a material, flat details become
// vertex colours, pivots become bones that still move (and hide) their parts, and the draw list
// boxes the model where its bones are.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "content/player/Primitives.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace P = Quillo::Content::Primitives;
using namespace engine;

namespace {

struct Model {
    GameObject* root = nullptr;
    GameObject* torso = nullptr;
    GameObject* head = nullptr;
    GameObject* odd = nullptr;  // a part with a material that is neither live nor flat
    MaterialPtr skin;
};

// A torso with a skin body, a head pivot with two flat eyes, and an unlit sign left alone.
Model Build(const glm::vec3& at) {
    Model m;
    m.root = GameObject::Create("Animal");
    m.root->transform()->SetPosition(at);
    m.skin = P::LitMaterial("Skin", {0.8f, 0.5f, 0.3f, 1.0f});
    m.torso = GameObject::Create("Torso", m.root->transform());
    P::AddPart(m.torso->transform(), "Body", P::SharedMesh(P::Shape::Sphere, 1.0f), m.skin, {0, 1, 0});
    m.head = GameObject::Create("Head", m.root->transform());
    m.head->transform()->SetLocalPosition({0, 2, 1});
    const MaterialPtr eye = P::SharedLitMaterial("Eye", {0.1f, 0.1f, 0.1f, 1.0f});
    P::AddPart(m.head->transform(), "EyeL", P::SharedMesh(P::Shape::Sphere, 0.1f), eye, {-0.3f, 0, 0.5f});
    P::AddPart(m.head->transform(), "EyeR", P::SharedMesh(P::Shape::Sphere, 0.1f), eye, {0.3f, 0, 0.5f});
    m.odd = P::AddPart(m.torso->transform(), "Sign", P::SharedMesh(P::Shape::Box, 1, 1, 0.1f),
                       std::make_shared<Material>(Shaders::Unlit), {0, 3, 0});
    P::MergeParts(*m.root, {m.skin});
    return m;
}

class MergePartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 2, -12});
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override {
        Screen::Reset();
        RenderSettings::Reset();
    }
    // The merged model's draw in this camera's list, or null when culled.
    const DrawCommand* MergedDraw(const CameraFrame& f, const Model& m) const {
        const auto mesh = m.root->GetComponent<MeshFilter>()->sharedMesh;
        for (const DrawCommand& c : f.opaque) {
            if (c.mesh == mesh) return &c;
        }
        return nullptr;
    }
    World world;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(MergePartsTest, SkinStaysLiveDetailsAreBakedAndOtherPartsStay) {
    const Model m = Build(glm::vec3(0.0f));
    auto* renderer = m.root->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), m.skin) << "colour changes reach the first renderer's material";
    EXPECT_EQ(m.root->GetComponentInChildren<MeshRenderer>(true), renderer);
    ASSERT_EQ(renderer->bones.size(), 2u);
    EXPECT_EQ(renderer->bones[0].object.get(), m.torso);
    EXPECT_EQ(renderer->bones[1].object.get(), m.head);
    EXPECT_EQ(m.torso->transform()->childCount(), 1) << "only the sign is left beside the merged body";
    EXPECT_EQ(m.head->transform()->childCount(), 0);
    EXPECT_NE(m.odd->GetComponent<MeshRenderer>(), nullptr);

    const Mesh& mesh = *m.root->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_EQ(mesh.boneShare.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
    int skin = 0, baked = 0;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (mesh.boneShare[i].y > 0.5f) {
            ++skin;
            EXPECT_EQ(mesh.boneShare[i].x, 0.0f);
            EXPECT_EQ(mesh.colors[i], glm::vec4(1.0f));
        } else {
            ++baked;
            EXPECT_EQ(mesh.boneShare[i].x, 1.0f);
            EXPECT_NEAR(mesh.colors[i].r, 0.1f, 1e-6f);
            // Eyes sit in the head's space, half a unit in front of its pivot.
            EXPECT_NEAR(mesh.vertices[i].z, 0.5f, 0.11f);
        }
    }
    EXPECT_GT(skin, 0);
    EXPECT_GT(baked, 0);

    const Model twin = Build({5, 0, 0});
    EXPECT_EQ(twin.root->GetComponent<MeshFilter>()->sharedMesh, m.root->GetComponent<MeshFilter>()->sharedMesh)
        << "instances built alike share their mesh";
}

TEST_F(MergePartsTest, BonesMoveHideAndBoxTheirParts) {
    const Model m = Build(glm::vec3(0.0f));
    m.head->transform()->SetLocalEulerAngles({0, 90, 0});
    CameraFrame f = RenderSystem::Get().BuildFrame(*camera);
    const DrawCommand* draw = MergedDraw(f, m);
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->boneCount, 2);
    const glm::mat4& headBone = f.bones[static_cast<std::size_t>(draw->firstBone) + 1];
    // An eye half a unit in front of the head turns a quarter to the side with it.
    const glm::vec3 eye = glm::vec3(headBone * glm::vec4(0, 0, 0.5f, 1));
    EXPECT_NEAR(eye.x, 0.5f, 1e-4f);
    EXPECT_NEAR(eye.z, 1.0f, 1e-4f);

    m.head->SetActive(false);
    f = RenderSystem::Get().BuildFrame(*camera);
    ASSERT_NE(MergedDraw(f, m), nullptr);
    EXPECT_EQ(f.bones[static_cast<std::size_t>(MergedDraw(f, m)->firstBone) + 1], glm::mat4(0.0f)) << "a hidden pivot hides its parts";
    m.head->SetActive(true);

    // The model's root out of sight, its head flung into view (a ragdoll): still drawn.
    m.root->transform()->SetPosition({200, 0, 0});
    EXPECT_EQ(MergedDraw(RenderSystem::Get().BuildFrame(*camera), m), nullptr);
    m.head->transform()->SetPosition({0, 2, 0});
    EXPECT_NE(MergedDraw(RenderSystem::Get().BuildFrame(*camera), m), nullptr);
}

TEST_F(MergePartsTest, TrianglesWhollyInsideASolidPartOfTheSameBoneAreLeftOut) {
    // A body with a core wholly inside it and a bump half out of it, both riding the body, and a
    // loose ball on a pivot of its own in the same place as the core: the pivot may move it out.
    GameObject* root = GameObject::Create("Hidden");
    const MaterialPtr skin = P::LitMaterial("Skin", {0.8f, 0.5f, 0.3f, 1.0f});
    const MaterialPtr flat = P::SharedLitMaterial("Inner", {0.2f, 0.2f, 0.2f, 1.0f});
    GameObject* torso = GameObject::Create("Torso", root->transform());
    const auto body = P::SharedMesh(P::Shape::Sphere, 1.0f), ball = P::SharedMesh(P::Shape::Sphere, 0.3f);
    P::AddPart(torso->transform(), "Body", body, skin, {0, 1, 0});
    P::AddPart(torso->transform(), "Core", ball, flat, {0, 1, 0});
    P::AddPart(torso->transform(), "Bump", ball, flat, {0, 1, 0.95f});
    GameObject* pivot = GameObject::Create("Pivot", root->transform());
    pivot->transform()->SetLocalPosition({0, 1, 0});
    P::AddPart(pivot->transform(), "Loose", ball, flat, glm::vec3(0.0f));
    P::MergeParts(*root, {skin});
    const auto merged = root->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_NE(merged, nullptr);
    const std::size_t kept = merged->triangleCount(), whole = body->triangleCount() + ball->triangleCount();
    EXPECT_GT(kept, whole) << "the bump keeps what shows";
    EXPECT_LT(kept, whole + ball->triangleCount()) << "the core and the bump's inner half are gone";
}

TEST_F(MergePartsTest, FarModelsDrawCoarserMeshesWithTheSameBonesAndPaint) {
    const Model m = Build(glm::vec3(0.0f));
    auto* renderer = m.root->GetComponent<MeshRenderer>();
    const auto full = m.root->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_NE(renderer->lowDetailMesh, nullptr);
    ASSERT_NE(renderer->outlineMesh, nullptr);
    const Mesh& low = *renderer->lowDetailMesh;
    const Mesh& outline = *renderer->outlineMesh;
    EXPECT_LT(low.triangleCount(), full->triangleCount() * 4 / 5);
    EXPECT_LT(outline.triangleCount(), low.triangleCount() * 4 / 5);
    for (const Mesh* standIn : {&low, &outline}) {
        ASSERT_EQ(standIn->boneShare.size(), standIn->vertices.size());
        ASSERT_EQ(standIn->colors.size(), standIn->vertices.size());
        for (std::size_t i = 0; i < standIn->vertices.size(); ++i) {
            // The skin rides the torso in its material's colour, the eyes the head in their own.
            const bool skin = standIn->boneShare[i].y > 0.5f;
            EXPECT_EQ(standIn->boneShare[i].x, skin ? 0.0f : 1.0f);
            EXPECT_NEAR(standIn->colors[i].r, skin ? 1.0f : 0.1f, 1e-6f);
        }
    }

    const float reach = RenderSystem::Get().lowDetailDistance;
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = reach + 30.0f;
    RenderSettings::fogEndDistance = reach + 60.0f;
    struct Case {
        float z;
        const Mesh* drawn;
    };
    for (const Case& c : {Case{0.0f, full.get()}, Case{reach + 20.0f, &low}, Case{reach + 80.0f, &outline}, Case{0.0f, full.get()}}) {
        m.root->transform()->SetPosition({0, 0, c.z});
        const CameraFrame f = RenderSystem::Get().BuildFrame(*camera);
        const auto drawn = std::find_if(f.opaque.begin(), f.opaque.end(), [&](const DrawCommand& d) { return d.boneCount == 2; });
        ASSERT_NE(drawn, f.opaque.end());
        EXPECT_EQ(drawn->mesh.get(), c.drawn) << "model at z " << c.z;
    }
}

namespace {

// Takes every mesh it is handed, at its version, like a GPU would.
class HoldingBackend : public RenderBackend {
public:
    std::string name() const override { return "holding"; }
    void DrawCamera(const CameraFrame& /*frame*/) override {}
    bool UploadMesh(const std::shared_ptr<const Mesh>& mesh) override {
        held[mesh.get()] = mesh->version();
        return true;
    }
    bool HoldsMesh(const Mesh& mesh) const override {
        const auto it = held.find(&mesh);
        return it != held.end() && it->second == mesh.version();
    }
    std::map<const Mesh*, std::uint64_t> held;
};

}  // namespace

TEST_F(MergePartsTest, AMergedMeshGoesToTheGpuAtOnceAndANewBackendGetsItAgain) {
    // Without a GPU (this world's null backend) the CPU copy is the only one and stays.
    const auto kept = Build(glm::vec3(0.0f)).root->GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_FALSE(kept->cpuDataReleased());
    const std::size_t vertices = kept->vertexCount(), triangles = kept->triangleCount();
    const Bounds box = kept->bounds();

    // A backend that takes meshes gets the model at its next build, and the CPU copy goes.
    RenderSystem::Get().SetBackend(std::make_unique<HoldingBackend>());
    const auto mesh = Build(glm::vec3(3, 0, 0)).root->GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_EQ(mesh, kept);
    EXPECT_TRUE(mesh->cpuDataReleased());
    EXPECT_TRUE(mesh->vertices.empty());
    EXPECT_EQ(mesh->vertexCount(), vertices);
    EXPECT_EQ(mesh->triangleCount(), triangles);
    EXPECT_EQ(mesh->bounds().center, box.center);
    EXPECT_EQ(mesh->bounds().extents, box.extents);
    EXPECT_EQ(Build(glm::vec3(-3, 0, 0)).root->GetComponent<MeshFilter>()->sharedMesh, mesh) << "shared while it is held";

    // A backend that never saw the released copy: the model is merged afresh and handed over.
    RenderSystem::Get().SetBackend(std::make_unique<HoldingBackend>());
    const auto fresh = Build(glm::vec3(0.0f)).root->GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_NE(fresh, mesh);
    EXPECT_EQ(fresh->vertexCount(), vertices);
    EXPECT_TRUE(static_cast<const HoldingBackend&>(RenderSystem::Get().backend()).HoldsMesh(*fresh));
}
