#pragma once
// Shows the player's equipped items on a character: for each content type, the equipped item's
// template is built under the body (hats and outfits, which then bob and lean with it) or under the
// character itself (effects), and swapped as soon as another item is equipped.
#include <array>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/UnlockableContent.h"

namespace engine {
class Transform;
}

namespace Quillo {

class WornContent : public engine::Component {
public:
    static constexpr std::size_t kTypeCount = 3;

    // Authored: where worn items go; the character itself when empty.
    engine::Ref<engine::GameObject> m_bodyAnchor;

    // Wears `content` (null takes the slot off).
    void Wear(UnlockableContentType type, const UnlockableContent* content);
    engine::GameObject* worn(UnlockableContentType type) const;
    const UnlockableContent* wornContent(UnlockableContentType type) const;

    void Start() override;
    void OnDestroy() override;

private:
    std::array<engine::Ref<engine::GameObject>, kTypeCount> m_instances;
    std::array<const UnlockableContent*, kTypeCount> m_contents{};
    engine::Subscription m_equipSubscription;
};

}  // namespace Quillo
