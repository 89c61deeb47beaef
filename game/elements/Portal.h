#pragma once
// A gate across the road. Portals standing side by side share a link group (the whole-number part of
// their track distance) and form one choice: the first one the runner passes spends the whole group.
#include "engine/core/Object.h"
#include "game/elements/AGameplayElement.h"

namespace engine {
class Collider;
}

namespace Quillo {

class Portal : public AGameplayElement {
public:
    bool Used() const { return m_used; }
    int patternIndex() const { return m_patternIndex; }

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    // Authoring preview: placed and scaled, never linked.
    void ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) override;
    // What the concrete portal does when the runner passes it.
    virtual void TriggerEnter(engine::Collider* other) = 0;
    virtual void SetUsed() { m_used = true; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void PlaceAndScale(const GamePlayElementInfo& element, BezierSpline& spline);

    bool m_used = false;
    int m_patternIndex = 0;
};

}  // namespace Quillo
