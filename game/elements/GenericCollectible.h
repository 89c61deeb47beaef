#pragma once
// A pickup of one of three kinds; its record's colour index picks the kind and the model shown, its
// value is the amount reported. The character plays its collect feedback.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Template.h"
#include "game/elements/Collectible.h"

namespace Quillo {

class GenericCollectible final : public Collectible {
public:
    enum class CollectibleType { Type1 = 0, Type2 = 1, Type3 = 2 };

    static inline engine::Event<CollectibleType, int> onGenericCollectibleCollected;

    // Template: one model per kind, shown under the pivot.
    std::vector<engine::Template> m_collectibles;
    engine::Ref<engine::GameObject> m_collectible;

    CollectibleType type() const { return m_type; }

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    void InvokeCollectedAction() override;

private:
    CollectibleType m_type = CollectibleType::Type1;
};

}  // namespace Quillo
