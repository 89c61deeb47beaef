/*
 * Shows an operation on a portal and hands it to listeners when the runner passes. Configure reads
 * the type and operand from the record and builds the label. On contact the base class calls
 * TriggerEnter, which raises OnEnterPortal with this portal, and then SetUsed. No count is changed
 * here along that path; a holder of the portal calls ApplyOperation on its own value. The two
 * static tables supply the arithmetic and the sign for each type.
 */
#include "game/elements/OperationPortal.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"

namespace Quillo {

namespace {

constexpr float kLabelShrinkDuration = 0.3f;

// Two's-complement narrowing (well defined since C++20): the 32-bit wrap-around of the result.
int Wrap(std::int64_t v) {
    // For example 65536 × 65536 is 2^32, whose low 32 bits give 0, and 2^31 comes out as INT_MIN.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

}  // namespace

// Worked in 64 bits so that no intermediate overflows; INT_MIN ÷ -1 is 2^31 there and wraps back.
const std::map<EOperationType, std::function<int(int, int)>> OperationPortal::m_operation = {
    {EOperationType::Multiplication, [](int v, int o) { return Wrap(std::int64_t{v} * o); }},
    {EOperationType::Division, [](int v, int o) { return o == 0 ? 0 : Wrap(std::int64_t{v} / o); }},
    {EOperationType::Addition, [](int v, int o) { return Wrap(std::int64_t{v} + o); }},
    {EOperationType::Subtraction, [](int v, int o) { return Wrap(std::int64_t{v} - o); }},
};

const std::map<EOperationType, std::string> OperationPortal::m_operationPrefix = {
    {EOperationType::Multiplication, "\u00D7"},
    {EOperationType::Division, "\u00F7"},
    {EOperationType::Addition, "+"},
    {EOperationType::Subtraction, "-"},
};

// Traced for division: 7 and 2 give 3, -7 and 2 give -3, and any value with operand 0 gives 0.
int OperationPortal::Apply(EOperationType type, int value, int operand) {
    const auto it = m_operation.find(type);
    return it == m_operation.end() ? value : it->second(value, operand);
}

std::string OperationPortal::Prefix(EOperationType type) {
    const auto it = m_operationPrefix.find(type);
    return it == m_operationPrefix.end() ? std::string() : it->second;
}

void OperationPortal::ApplyOperation(int& value) const {
    value = Apply(m_operationType, value, m_operationValue);
}

void OperationPortal::SetOperationType(EOperationType type) {
    m_operationType = type;
    RefreshLabel();
}

void OperationPortal::SetOperationValue(int value) {
    m_operationValue = value;
    RefreshLabel();
}

void OperationPortal::RefreshLabel() {
    if (engine::TextMesh* label = m_operationText.get()) {
        label->text = Prefix(m_operationType) + std::to_string(m_operationValue);
    }
}

void OperationPortal::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    Portal::Configure(element, spline);
    m_operationType = static_cast<EOperationType>(element.colorIndex);
    // An unknown type is logged but kept: Apply then returns the count as it came and Prefix
    // returns an empty text, so the label shows the bare operand.
    if (!m_operationPrefix.count(m_operationType)) {
        engine::Log::Error("OperationPortal - " + gameObject()->name() + ": unknown operation " +
                           std::to_string(element.colorIndex) + ", it changes nothing");
    }
    m_moveSpeed = element.width;
    // Comes after the type is stored, because this call rebuilds the label from both; the type was
    // assigned directly to avoid building it twice.
    SetOperationValue(element.value);
}

void OperationPortal::TriggerEnter(engine::Collider* /*other*/) {
    const GameManager* gm = GameManager::Instance();
    // Outside a run nothing is announced, yet Portal::OnTriggerEnter still goes on to spend the
    // portal.
    if (gm && gm->gameState() == GameManager::GameState::InGame) OnEnterPortal.Raise(this);
}

// Also reached for linked neighbours, which take on the spent look without raising OnEnterPortal.
void OperationPortal::SetUsed() {
    Portal::SetUsed();
    if (engine::MeshRenderer* window = m_portalWindow.get()) window->SetEnabled(false);
    if (engine::ParticleSystem* ps = m_portalWindowParticleSystem.get()) ps->Play();
    if (engine::TextMesh* label = m_operationText.get()) {
        engine::Tweens::DOScale(label->transform(), 0.0f, kLabelShrinkDuration);
    }
}

}  // namespace Quillo
