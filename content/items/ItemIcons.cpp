#include "content/items/ItemIcons.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "content/player/PlayerTemplates.h"
#include "content/player/Primitives.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UITextureRegistry.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"

namespace Quillo::Content {

namespace {

namespace P = Primitives;

// The images outlive the scene that rendered them: the sprites point at them.
std::map<std::string, engine::RenderTexturePtr>& Cache() {
    static std::map<std::string, engine::RenderTexturePtr> cache;
    return cache;
}
int s_rendered = 0;

// Far below the world, out of every other camera's way; one stall per item.
constexpr glm::vec3 kStudio{0.0f, -3000.0f, 0.0f};
constexpr float kStallSpacing = 40.0f;

struct Shot {
    glm::vec3 lookAt;
    float halfHeight;
    float yaw;  // the model turned a little, to show its depth
};

Shot ShotFor(UnlockableContentInstantiationType kind, bool aura) {
    if (kind == UnlockableContentInstantiationType::FX) return aura ? Shot{{0, 1.0f, 0}, 1.05f, 0} : Shot{{0.0f, 0.45f, 0}, 0.85f, 0};
    return Shot{{0, 1.0f, 0}, 1.02f, 25.0f};
}

// An effect on a still stall shows nothing of a trail: the emitter is swept across the frame over one
// particle lifetime, as if the runner had just passed, and the particles are drawn a little larger
// and denser than on the road so that they read at button size.
void Prewarm(engine::GameObject* model) {
    for (engine::ParticleSystem* ps : model->GetComponentsInChildren<engine::ParticleSystem>()) {
        const bool world = ps->simulationSpace == engine::ParticleSimulationSpace::World;
        ps->startSize = engine::MinMaxFloat(ps->startSize.min * 1.7f, ps->startSize.max * 1.7f);
        ps->rateOverTime *= 2.5f;
        engine::Transform* t = ps->transform();
        const glm::vec3 rest = t->localPosition();
        const int steps = std::max(20, static_cast<int>(ps->startLifetime.max * 60.0f));
        ps->Play();
        for (int i = 0; i < steps; ++i) {
            const float along = static_cast<float>(i) / static_cast<float>(steps);
            if (world) t->SetLocalPosition(rest + glm::vec3(1.2f - 2.4f * along, 0.0f, 0.0f));
            ps->Simulate(1.0f / 60.0f);
        }
        ps->Stop(false);
    }
}

// "No effect" still needs a face on its button.
void NoneMark(engine::Transform* parent) {
    const glm::vec4 grey{0.62f, 0.65f, 0.72f, 1.0f};
    const glm::vec4 red{0.9f, 0.25f, 0.25f, 1.0f};
    P::AddPart(parent, "Disc", P::SharedMesh(P::Shape::Cylinder, 0.55f, 0.05f, 0, 28), P::SharedLitMaterial("IconNoneGrey", grey),
               {0, 0.45f, 0}, {90, 0, 0});
    P::AddPart(parent, "Bar", P::SharedMesh(P::Shape::Box, 1.0f, 0.16f, 0.1f), P::SharedLitMaterial("IconNoneRed", red),
               {0, 0.45f, -0.08f}, {0, 0, 45});
}

struct Stall {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Camera> camera;
};

Stall Build(const UnlockableContent& content, UnlockableContentInstantiationType kind, int index, int layer) {
    engine::GameObject* root = engine::GameObject::Create("IconStall " + content.icon);
    root->transform()->SetPosition(kStudio + glm::vec3(kStallSpacing * static_cast<float>(index), 0, 0));
    engine::GameObject* model = engine::GameObject::Create("Model", root->transform());
    const engine::Template t = engine::TemplateRegistry::Get().Find(content.contentToLoad);
    bool aura = false;
    if (kind == UnlockableContentInstantiationType::ON_CHARACTER && content.icon.rfind("skin-", 0) == 0) {
        // Outfits are shown worn.
        engine::GameObject* body = BuildCharacterModel(*model);
        if (t) engine::Instantiate(t, body->transform());
    } else if (t) {
        engine::GameObject* item = engine::Instantiate(t, model->transform());
        aura = item->transform()->Find("Aura") != nullptr;
        if (kind == UnlockableContentInstantiationType::FX && item->transform()->childCount() == 0) NoneMark(item->transform());
    }
    const Shot shot = ShotFor(kind, aura);
    model->transform()->SetLocalEulerAngles({0, shot.yaw, 0});
    glm::vec3 lookAt = shot.lookAt;
    float halfHeight = shot.halfHeight;
    if (kind != UnlockableContentInstantiationType::FX) {
        // Worn items fill the frame, whatever their size: the shot is fitted to the model's bounds.
        bool any = false;
        engine::Bounds box;
        for (const engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->worldBounds();
            if (!any) box = engine::Bounds{b.center, glm::vec3(0.0f)};
            box.Encapsulate(b.min());
            box.Encapsulate(b.max());
            any = true;
        }
        if (any) {
            lookAt = root->transform()->InverseTransformPoint(box.center);
            halfHeight = std::max({box.extents.x, box.extents.y, box.extents.z}) * 1.02f;
        }
    }
    if (kind == UnlockableContentInstantiationType::FX) {
        // Effects are shown on a dark medallion: particles blended over nothing would come out dim.
        P::AddPart(root->transform(), "Medallion", P::SharedMesh(P::Shape::Cylinder, halfHeight * 0.92f, 0.05f, 0, 40),
                   P::SharedLitMaterial("IconMedallion", {0.16f, 0.18f, 0.36f, 1.0f}), lookAt - glm::vec3(0, 0, 1.2f), {90, 0, 0});
    }
    root->SetLayerRecursively(layer);
    Prewarm(model);

    engine::GameObject* camGo = engine::GameObject::Create("IconCamera", root->transform());
    // From the front, a little above: the look the shop and the popups show.
    const bool effect = kind == UnlockableContentInstantiationType::FX;
    camGo->transform()->SetLocalPosition(lookAt + glm::vec3(0, effect ? 0.0f : 1.6f, 6.0f));
    camGo->transform()->LookAt(root->transform()->TransformPoint(lookAt));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = halfHeight;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 20.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 0};
    cam->cullingMask = engine::Layers::MaskOf(layer);
    cam->depth = -100.0f;
    engine::RenderTexturePtr rt = engine::RenderTexture::Create(ItemIconStudio::kIconSize, ItemIconStudio::kIconSize, "Icon " + content.icon);
    cam->targetTexture = rt;
    Cache()[content.icon] = rt;

    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = content.icon;
    sprite->texture = engine::ui::UITextureRegistry::RegisterExternal("Icon " + content.icon, rt->width(), rt->height(), rt->id());
    sprite->size = {static_cast<float>(rt->width()), static_cast<float>(rt->height())};
    engine::ui::SpriteLibrary::Instance().Add(sprite);
    ++s_rendered;
    return {root, cam};
}

}  // namespace

int ItemIconStudio::renderedCount() { return s_rendered; }

void ItemIconStudio::Start() { StartCoroutine(RenderAll()); }

engine::Routine ItemIconStudio::RenderAll() {
    for (int i = 0; i < m_startFrame; ++i) co_await engine::NextFrame();
    const GameAssets* assets = ApplicationManager::assets();
    if (!assets) co_return;
    const int layer = engine::Layers::Add("ItemIcon");
    int index = 0;
    std::vector<Stall> shooting;
    auto& sprites = engine::ui::SpriteLibrary::Instance();
    for (const UnlockableContentInfo& info : assets->unlockableContentInfoArray) {
        for (const UnlockableContent& content : info.unlockableContentArray) {
            if (content.icon.empty() || (Cache().count(content.icon) && sprites.Has(content.icon))) continue;
            shooting.push_back(Build(content, info.unlockableContentInstantiationType, index++, layer));
            if (static_cast<int>(shooting.size()) < m_perFrame) continue;
            co_await engine::NextFrame();  // the cameras draw at the end of this frame
            for (Stall& s : shooting) {
                if (s.root) engine::Object::Destroy(s.root.get());
            }
            shooting.clear();
        }
    }
    if (!shooting.empty()) {
        co_await engine::NextFrame();
        for (Stall& s : shooting) {
            if (s.root) engine::Object::Destroy(s.root.get());
        }
    }
    m_done = true;
}

}  // namespace Quillo::Content
