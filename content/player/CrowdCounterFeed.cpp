#include "content/player/CrowdCounterFeed.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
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
    const GameManager* gm = GameManager::Instance();
    const bool inRun = gm && gm->gameState() == GameManager::GameState::InGame;
    // The counter comes up with the run, not only at the first change.
    const bool runStarted = inRun && !m_wasInRun;
    m_wasInRun = inRun;
    if (count == m_lastCount && !runStarted) return;
    if (m_lastCount >= 0 && count != m_lastCount && inRun) counter->UpdateCharacterGenerated(count - m_lastCount);
    m_lastCount = count;
    counter->UpdateCounter(count);
}

void CrowdCounterFeed::Start() {
    if (m_counter) return;
    // Built whole before it wakes, so the counter reads its labels and scale on creation.
    engine::Build("CrowdCounter", [this](engine::GameObject& go) {
        go.transform()->SetLocalScale(glm::vec3(kCounterScale));
        engine::GameObject* number = engine::GameObject::Create("Count", go.transform());
        engine::GameObject* pop = engine::GameObject::Create("Pop", go.transform());
        pop->transform()->SetLocalPosition({0.0f, 20.0f, 0.0f});
        auto* counter = go.AddComponent<CrowdCounter>();
        counter->m_counterText = Label(*number, 42.0f, {1.0f, 1.0f, 1.0f, 1.0f});
        counter->m_popCounterText = Label(*pop, 34.0f, {1.0f, 0.85f, 0.25f, 1.0f});
        counter->m_startInvisible = true;
        m_counter = counter;
    });
}

void CrowdCounterFeed::OnDestroy() {
    if (m_counter) Destroy(m_counter->gameObject());
}

void AttachCrowdCounter(engine::GameObject& runner, AnimalStackManager& stack) {
    runner.AddComponent<CrowdCounterFeed>()->m_stack = &stack;
}

}  // namespace Quillo::Content
