/*
 * Ties a shop tab to an entry of the catalogue: Init stores the type index, the icon is looked up
 * through it, and a press hands the same index to onClick's listeners. Until Init runs the index
 * is -1, which the icon lookup turns away.
 */
#include "game/meta/ShopTabBtn.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

void ShopTabBtn::Awake() {
    if (m_pushBtn) subscriptions += m_pushBtn->onClick.Subscribe([this] { onClick.Raise(m_typeIndex); });
}

void ShopTabBtn::Init(int typeIndex) {
    m_typeIndex = typeIndex;
    RefreshIcon();
}

void ShopTabBtn::RefreshIcon() {
    const GameAssets* assets = ApplicationManager::assets();
    // The index is tested for being negative before the cast, since -1 as a size_t would become a
    // huge number.
    if (!assets || m_typeIndex < 0 || static_cast<std::size_t>(m_typeIndex) >= assets->unlockableContentInfoArray.size()) return;
    const std::string& icon = assets->unlockableContentInfoArray[static_cast<std::size_t>(m_typeIndex)].tabIcon;
    auto& sprites = engine::ui::SpriteLibrary::Instance();
    // With no sprite registered under that name yet, the images keep what they show, and a later
    // call can fill them in.
    if (!sprites.Has(icon)) return;
    for (auto& img : m_imgArray) {
        if (img) img->SetSprite(sprites.Get(icon));
    }
}

bool ShopTabBtn::IsInteractable() const { return m_pushBtn && m_pushBtn->isInteractable(); }

void ShopTabBtn::SetIsInteractable(bool interactable) {
    if (m_pushBtn) m_pushBtn->SetIsInteractable(interactable);
    // The current tab is the one that cannot be pressed.
    if (m_currentMark) m_currentMark->SetActive(!interactable);
}

}  // namespace Quillo::Scene::MainScene::UI
