#pragma once
// A portal showing an arithmetic operation (a sign and an operand, "×2", "+5", "-3", "÷2"). Passing
// it announces it with the operation ready to be applied to a count; it then shows its spent look.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/elements/Portal.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class TextMesh;
}  // namespace engine

namespace Quillo {

enum class EOperationType { Multiplication = 0, Division = 1, Addition = 2, Subtraction = 3 };

class OperationPortal : public Portal {
public:
    // Raised when the runner passes it during a run.
    static inline engine::Event<OperationPortal*> OnEnterPortal;
    // Sign texts and operations by type. The arithmetic is 32-bit with wrap-around; a division
    // truncates toward zero and a division by 0 gives 0.
    static const std::map<EOperationType, std::string> m_operationPrefix;
    static const std::map<EOperationType, std::function<int(int, int)>> m_operation;

    // Template.
    engine::Ref<engine::TextMesh> m_operationText;
    engine::Ref<engine::MeshRenderer> m_portalWindow;
    engine::Ref<engine::ParticleSystem> m_portalWindowParticleSystem;

    EOperationType operationType() const { return m_operationType; }
    void SetOperationType(EOperationType type);
    int OperationValue() const { return m_operationValue; }
    // Stores the operand and shows the sign followed by it ("×2", "+-3").
    void SetOperationValue(int value);
    float moveSpeed() const { return m_moveSpeed; }

    // value = operation(value, operand); an unknown operation leaves it unchanged.
    void ApplyOperation(int& value) const;
    // The table's operation; an unknown type gives the value back.
    static int Apply(EOperationType type, int value, int operand);
    // The sign text, or "" for an unknown type.
    static std::string Prefix(EOperationType type);

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    void TriggerEnter(engine::Collider* other) override;
    // Spent look: the window goes, its particles burst and the label shrinks away.
    void SetUsed() override;

private:
    void RefreshLabel();

    EOperationType m_operationType = EOperationType::Multiplication;
    int m_operationValue = 2;
    float m_moveSpeed = 0;
};

}  // namespace Quillo
