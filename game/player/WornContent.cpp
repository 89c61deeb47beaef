/*
 * Keeps at most one built item per content type on a character. Start first wears what the saved
 * data reports as current, then listens for equip events. Both paths end in Wear, which removes
 * the old instance before it builds the next.
 */
#include "game/player/WornContent.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"

namespace Quillo {

namespace {
// The remainder keeps the index inside the arrays: a type value of 3 would share slot 0 instead of
// reading past the end.
std::size_t Slot(UnlockableContentType type) { return static_cast<std::size_t>(type) % WornContent::kTypeCount; }
}  // namespace

void WornContent::Start() {
    if (const GameDatas* datas = ApplicationManager::datas()) {
        for (std::size_t i = 0; i < kTypeCount; ++i) {
            const auto type = static_cast<UnlockableContentType>(i);
            Wear(type, datas->GetCurrentUnlockableContent(type));
        }
    }
    // The slot comes from the content itself, so a null event is skipped and cannot empty a slot;
    // a Wear call with null content does that.
    m_equipSubscription = GameDatas::onEquipUnlockableContent.Subscribe([this](const UnlockableContent* content) {
        if (content) Wear(content->unlockableContentType, content);
    });
}

void WornContent::OnDestroy() { m_equipSubscription = {}; }

engine::GameObject* WornContent::worn(UnlockableContentType type) const { return m_instances[Slot(type)].get(); }

const UnlockableContent* WornContent::wornContent(UnlockableContentType type) const { return m_contents[Slot(type)]; }

void WornContent::Wear(UnlockableContentType type, const UnlockableContent* content) {
    const std::size_t slot = Slot(type);
    // With no instance in the slot, as after a missing template, equipping the same content tries
    // again.
    if (m_contents[slot] == content && m_instances[slot]) return;
    // Taken off at once, so the next outfit finds the body as it was.
    if (m_instances[slot]) engine::Object::DestroyImmediate(m_instances[slot].get());
    m_instances[slot] = nullptr;
    // Recorded before the template lookup, so wornContent reports the item even when nothing could
    // be built for it.
    m_contents[slot] = content;
    if (!content || content->contentToLoad.empty()) return;
    const engine::Template t = engine::TemplateRegistry::Get().Find(content->contentToLoad);
    if (!t) {
        engine::Log::Error("WornContent - no template [" + content->contentToLoad + "] for " + content->name);
        return;
    }
    const GameAssets* assets = ApplicationManager::assets();
    // The slot number indexes the info array, so its entries must follow the order of the content
    // types. Without assets or an entry, the item counts as worn on the body.
    const bool effect = assets && slot < assets->unlockableContentInfoArray.size() &&
                        assets->unlockableContentInfoArray[slot].unlockableContentInstantiationType ==
                            UnlockableContentInstantiationType::FX;
    engine::Transform* parent = (!effect && m_bodyAnchor) ? m_bodyAnchor->transform() : transform();
    m_instances[slot] = engine::Instantiate(t, parent);
}

}  // namespace Quillo
