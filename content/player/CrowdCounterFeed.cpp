#include "content/player/CrowdCounterFeed.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Font.h"
#include "game/core/GameManager.h"
#include "game/player/AnimalStackManager.h"
#include "game/player/AnimalStackPart.h"
#include "game/player/CrowdCounter.h"

namespace Quillo::Content {

namespace {
// The counter is authored at 1/50 scale, so its pop-up's 80-unit rise is 1.6 world units.
constexpr float kCounterScale = 0.02f;

engine::TextMesh* Label(engine::GameObject& go, float size, const glm::vec4& color) {
    auto* text = go.AddComponent<engine::TextMesh>();
    text->characterSize = size;
    text->color = color;
    text->font = engine::ui::Font::DefaultBold();
    return text;
}
}  // namespace

void CrowdCounterFeed::LateUpdate() {
    AnimalStackManager* stack = m_stack.get();
    CrowdCounter* counter = m_counter.get();
    if (!stack || !counter) return;
    // Over the highest animal still in the tower (the mount at the bottom counts as one).
    const AnimalStackPart* top = nullptr;
    for (const auto& part : stack->animalsCurrentlyInStack()) {
        if (part) top = part.get();
    }
    const glm::vec3 base = top ? top->transform()->position() : stack->transform()->position();
    counter->transform()->SetPosition(base + glm::vec3(0.0f, kHeightAboveTower, 0.0f));

    const int count = stack->count();
    if (count == m_lastCount) return;
    const GameManager* gm = GameManager::Instance();
    const bool inRun = gm && gm->gameState() == GameManager::GameState::InGame;
    if (m_lastCount >= 0 && inRun) counter->UpdateCharacterGenerated(count - m_lastCount);
    m_lastCount = count;
    counter->UpdateCounter(count);
}

void AttachCrowdCounter(engine::GameObject& runner, AnimalStackManager& stack) {
    engine::GameObject* root = engine::GameObject::Create("CrowdCounter", runner.transform());
    root->transform()->SetLocalScale(glm::vec3(kCounterScale));
    engine::GameObject* number = engine::GameObject::Create("Count", root->transform());
    engine::GameObject* pop = engine::GameObject::Create("Pop", root->transform());
    pop->transform()->SetLocalPosition({0.0f, 20.0f, 0.0f});
    auto* counter = root->AddComponent<CrowdCounter>();
    counter->m_counterText = Label(*number, 42.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    counter->m_popCounterText = Label(*pop, 34.0f, {1.0f, 0.85f, 0.25f, 1.0f});
    counter->m_startInvisible = true;
    auto* feed = runner.AddComponent<CrowdCounterFeed>();
    feed->m_stack = &stack;
    feed->m_counter = counter;
}

}  // namespace Quillo::Content
