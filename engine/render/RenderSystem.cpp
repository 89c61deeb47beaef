#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/FrameProfile.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIOcclusion.h"

namespace engine {

namespace {

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
    out.extents = a * local.extents;
    return out;
}

// A mesh whose author never computed bounds has an empty box: never cull it.
bool Degenerate(const Mesh& mesh) { return mesh.bounds().extents == glm::vec3(0.0f) && mesh.vertexCount() > 1; }

bool LayerVisible(const Camera& cam, int layer) {
    return layer < 0 || layer > 31 || (cam.cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
}

int TriangleCount(const Mesh& mesh, int subMesh) { return static_cast<int>(mesh.indexCount(subMesh) / 3); }

// Whether every pixel a box can reach on the screen lies inside one of the rectangles. A box that
// reaches behind the camera's eye plane has no bounded picture.
bool HiddenUnder(const Bounds& b, const glm::mat4& viewProj, const glm::ivec4& viewport, const std::vector<ui::Rect>& rects, float spread) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = b.center + b.extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
        const glm::vec4 clip = viewProj * glm::vec4(corner, 1.0f);
        if (!(clip.w > 1e-6f)) return false;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 px = glm::vec2(viewport.x, viewport.y) + (ndc * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w);
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    return std::any_of(rects.begin(), rects.end(), [&](const ui::Rect& r) { return ui::Hides(r, lo, hi, spread); });
}

}  // namespace

RenderSystem::RenderSystem() : m_backend(std::make_unique<NullBackend>()) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get() { return World::Get().GetOrAddSystem<RenderSystem>(); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
    // Merged batches keep their vertices only in the backend they were uploaded to: a new backend
    // needs them merged again.
    m_batcher.Clear();
}

CameraFrame RenderSystem::BuildFrame(Camera& cam, RenderStats* stats, const std::vector<ui::Rect>& hidden) {
    RenderStats local;
    RenderStats& st = stats ? *stats : local;
    CameraFrame f;
    const Transform* ct = cam.transform();
    f.view = cam.worldToCameraMatrix();
    f.projection = cam.projectionMatrix();
    f.position = ct->position();
    f.nearPlane = cam.nearClipPlane;
    f.farPlane = cam.farClipPlane;
    f.orthographic = cam.orthographic;
    f.clear = cam.clearFlags;
    f.background = cam.backgroundColor;
    f.skybox = cam.clearFlags == CameraClearFlags::Skybox ? RenderSettings::skybox.get() : nullptr;
    f.target = cam.targetTexture;
    f.targetWidth = cam.targetTexture ? cam.targetTexture->width() : Screen::width();
    f.targetHeight = cam.targetTexture ? cam.targetTexture->height() : Screen::height();
    f.viewport = glm::ivec4(static_cast<int>(cam.rect.x * static_cast<float>(f.targetWidth) + 0.5f),
                            static_cast<int>(cam.rect.y * static_cast<float>(f.targetHeight) + 0.5f), cam.pixelWidth(),
                            cam.pixelHeight());
    f.depthTexture = cam.depthTextureMode;
    if (Light* light = Light::main()) {
        f.light.present = true;
        f.light.direction = light->direction();
        f.light.color = glm::vec3(light->color) * light->intensity;
    }
    f.fog.enabled = RenderSettings::fog;
    f.fog.color = RenderSettings::fogColor;
    f.fog.start = RenderSettings::fogStartDistance;
    f.fog.end = RenderSettings::fogEndDistance;
    f.ambient = glm::vec3(RenderSettings::ambientLight);
    f.time = static_cast<float>(Time::time());

    const glm::mat4 viewProj = f.projection * f.view;
    const Frustum frustum(viewProj);
    // Only the screen's pixels are painted over by the UI.
    const bool uiHides = !f.target && !hidden.empty();
    const float spread = m_backend->sceneSpreadPixels();
    auto visible = [&](const Bounds& b, bool degenerate) {
        if (degenerate) return true;
        if (frustumCulling && !frustum.Intersects(b)) {
            ++st.culled;
            return false;
        }
        if (uiHides && HiddenUnder(b, viewProj, f.viewport, hidden, spread)) {
            ++st.hiddenByUi;
            return false;
        }
        return true;
    };
    const auto beyondDetail = [&](const Bounds& b) { return lowDetailDistance > 0.0f && b.Distance(f.position) > lowDetailDistance; };
    // Every vertex of a box wholly past the fog's end is fogged through: the surface shaders then
    // give the fog's colour whatever the lighting, and only the outline is seen.
    const auto inFog = [&](const Bounds& b) { return f.fog.enabled && b.Distance(f.position) > f.fog.end; };
    // The finest mesh a box at its distance needs: the outline in the fog, the coarse stand-in far
    // away, the mesh itself near. A stand-in lacking some of the mesh's sub-meshes would leave
    // those parts out, so it does not serve.
    const auto standIn = [&](const Bounds& b, std::shared_ptr<const Mesh> mesh, const std::shared_ptr<const Mesh>& low,
                             const std::shared_ptr<const Mesh>& outline) {
        const auto serves = [&](const std::shared_ptr<const Mesh>& m) {
            return m && m->vertexCount() > 0 && m->subMeshCount() >= mesh->subMeshCount();
        };
        if (serves(outline) && inFog(b)) return outline;
        if (serves(low) && beyondDetail(b)) return low;
        return mesh;
    };
    auto push = [&](DrawCommand cmd) {
        st.triangles += TriangleCount(*cmd.mesh, cmd.subMesh);
        (cmd.queue >= (kOpaqueQueue + kTransparentQueue) / 2 ? f.transparent : f.opaque).push_back(std::move(cmd));
    };

    for (Renderer* r : Renderer::all()) {
        if (!r->isActiveAndEnabled() || !LayerVisible(cam, r->gameObject()->layer())) continue;
        if (staticBatching && m_batcher.IsBatched(r)) continue;
        auto mesh = r->renderMesh();
        if (!mesh || mesh->vertexCount() == 0 || r->sharedMaterials.empty()) continue;
        const glm::mat4& model = r->transform()->localToWorldMatrix();
        int firstBone = -1;
        Bounds wb = TransformBounds(mesh->bounds(), model);
        if (!r->bones.empty()) {
            // Bones move on their own (a stride, a ragdoll): the box is theirs, taken this frame.
            firstBone = static_cast<int>(f.bones.size());
            const glm::mat4 toModel = glm::inverse(model);
            bool any = false;
            for (const Renderer::Bone& bone : r->bones) {
                const GameObject* go = bone.object.get();
                if (!go || !go->activeInHierarchy()) {
                    f.bones.emplace_back(0.0f);  // gone or hidden: its vertices collapse to nothing
                    continue;
                }
                const glm::mat4& world = go->transform()->localToWorldMatrix();
                f.bones.push_back(toModel * world);
                const Bounds b = TransformBounds(bone.bounds, world);
                if (!any) {
                    wb = b;
                    any = true;
                } else {
                    Bounds u;
                    const glm::vec3 lo = glm::min(wb.min(), b.min()), hi = glm::max(wb.max(), b.max());
                    u.center = (lo + hi) * 0.5f;
                    u.extents = (hi - lo) * 0.5f;
                    wb = u;
                }
            }
            if (!any || !visible(wb, false)) {
                f.bones.resize(static_cast<std::size_t>(firstBone));
                continue;
            }
        } else if (!visible(wb, Degenerate(*mesh))) {
            continue;
        }
        const float dist = glm::length(wb.center - f.position);
        // A stand-in has the same sub-meshes, bones and paint, only fewer triangles.
        mesh = standIn(wb, std::move(mesh), r->lowDetailMesh, r->outlineMesh);
        const bool flip = glm::determinant(glm::mat3(model)) < 0.0f;
        const int subs = std::min<int>(mesh->subMeshCount(), static_cast<int>(r->sharedMaterials.size()));
        for (int s = 0; s < subs; ++s) {
            const Material* mat = r->sharedMaterials[static_cast<std::size_t>(s)].get();
            if (!mat || mesh->indexCount(s) == 0) continue;
            DrawCommand cmd;
            cmd.mesh = mesh;
            cmd.subMesh = s;
            cmd.material = mat;
            cmd.block = r->propertyBlock().empty() ? nullptr : &r->propertyBlock();
            cmd.model = model;
            cmd.distance = dist;
            cmd.queue = mat->queue();
            cmd.flipWinding = flip;
            cmd.firstBone = firstBone;
            cmd.boneCount = firstBone >= 0 ? static_cast<int>(r->bones.size()) : 0;
            push(std::move(cmd));
        }
    }

    if (staticBatching) {
        for (const auto& b : m_batcher.batches()) {
            if (!LayerVisible(cam, b.layer) || !visible(b.bounds, false)) continue;
            DrawCommand cmd;
            cmd.mesh = standIn(b.bounds, b.mesh, b.lowDetailMesh, b.outlineMesh);
            cmd.material = b.material.get();
            cmd.block = b.block.empty() ? nullptr : &b.block;
            cmd.distance = glm::length(b.bounds.center - f.position);
            cmd.queue = b.material->queue();
            push(std::move(cmd));
            ++st.staticBatches;
        }
    }

    // Particles and 3D text: generated each frame, seen from both sides.
    auto pushDoubleSided = [&](std::shared_ptr<const Mesh> mesh, const Material* material, const glm::mat4& model,
                               const Bounds& wb, std::uint32_t uiTexture) {
        DrawCommand cmd;
        cmd.mesh = std::move(mesh);
        cmd.material = material;
        cmd.model = model;
        cmd.distance = glm::length(wb.center - f.position);
        cmd.queue = material->queue();
        cmd.doubleSided = true;
        cmd.uiTexture = uiTexture;
        push(std::move(cmd));
    };

    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 || !LayerVisible(cam, ps->gameObject()->layer())) continue;
        auto mesh = ps->BuildMesh();
        const bool world = ps->simulationSpace == ParticleSimulationSpace::World;
        const glm::mat4 model = world ? glm::mat4(1.0f) : ps->transform()->localToWorldMatrix();
        const Bounds wb = TransformBounds(ps->meshBounds(), model);
        if (!visible(wb, false)) continue;
        pushDoubleSided(mesh, ps->renderMaterial().get(), model, wb, 0);
    }

    for (TextMesh* tm : TextMesh::all()) {
        if (!tm->isActiveAndEnabled() || tm->text.empty() || !LayerVisible(cam, tm->gameObject()->layer())) continue;
        auto mesh = tm->BuildMesh();
        if (mesh->vertices.empty()) continue;
        const glm::mat4& model = tm->transform()->localToWorldMatrix();
        const Bounds wb = TransformBounds(mesh->bounds(), model);
        if (!visible(wb, false)) continue;
        pushDoubleSided(mesh, tm->renderMaterial().get(), model, wb, tm->renderFont()->atlas());
    }

    // Opaque front to back (less overdraw), transparent back to front (correct blending).
    std::stable_sort(f.opaque.begin(), f.opaque.end(), [](const DrawCommand& a, const DrawCommand& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance;
    });
    std::stable_sort(f.transparent.begin(), f.transparent.end(), [](const DrawCommand& a, const DrawCommand& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
    st.drawCalls += static_cast<int>(f.opaque.size() + f.transparent.size()) + (f.skybox ? 1 : 0);
    return f;
}

void RenderSystem::Render() {
    ProfileScope profile(ProfileSection::Render);
    m_stats = RenderStats{};
    if (!enabled) return;
    m_backend->BeginFrame(Screen::width(), Screen::height());
    if (staticBatching) {
        // Merged scenery is never read again on the CPU: each batch goes to the GPU as soon as it
        // is made, culled or not, and its CPU copy is dropped, so it is held only once.
        m_batcher.Update(Renderer::all(), [this](StaticBatcher::Batch& b) {
            for (const std::shared_ptr<Mesh>& mesh : {b.mesh, b.lowDetailMesh, b.outlineMesh}) m_backend->KeepOnGpuOnly(mesh);
        });
        m_stats.batchedRenderers = m_batcher.batchedRendererCount();
    } else if (!m_batcher.batches().empty()) {
        m_batcher.Clear();
    }

    std::vector<Camera*> cams;
    for (Camera* c : Camera::all()) {
        if (c->isActiveAndEnabled()) cams.push_back(c);
    }
    // Render-to-image cameras first, so the screen's cameras can show their images this frame.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        return ta != tb ? ta : a->depth < b->depth;
    });
    // The UI is known before the cameras draw, so the backend can skip the 3D it will cover.
    const std::vector<ui::UIDrawList>* overlay = m_overlaySource ? &m_overlaySource() : nullptr;
    m_hidden.clear();
    if (overlay) {
        m_backend->PlanOverlay(*overlay);
        ui::OpaqueRectangles(*overlay, glm::vec2(Screen::width(), Screen::height()), m_hidden);
    }
    for (Camera* c : cams) {
        CameraFrame frame = BuildFrame(*c, &m_stats, m_hidden);
        m_backend->DrawCamera(frame);
        ++m_stats.cameras;
    }

    if (overlay) {
        for (const auto& l : *overlay) {
            for (const auto& cmd : l.commands) m_stats.overlayDrawCalls += cmd.indexCount > 0 ? 1 : 0;
        }
        m_backend->DrawOverlay(*overlay);
    }
    m_backend->EndFrame();
}

}  // namespace engine
