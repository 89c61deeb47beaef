/*
 * Flips the saved vibration setting on a press and redraws the picture from GameDatas, which holds
 * the state; the button keeps no copy of its own.
 */
#include "game/meta/VibrateButton.h"

#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameDatas.h"
#include "game/presentation/FXManager.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

void VibrateButton::Awake() {
    if (m_pushButton) subscriptions += m_pushButton->onClick.Subscribe([this] { OnVibrateButtonClick(); });
}

void VibrateButton::ShowState() {
    const GameDatas* datas = ApplicationManager::datas();
    // Without datas the picture shows vibrations as off.
    if (m_image) m_image->SetSprite(datas && datas->isVibrationActive() ? m_vibration : m_noVibration);
}

void VibrateButton::OnVibrateButtonClick() {
    GameDatas* datas = ApplicationManager::datas();
    if (!datas) return;
    // The setting changes before the pulse is requested and the picture redrawn, so both come
    // after the new value is stored.
    datas->SetIsVibrationActive(!datas->isVibrationActive());
    FXManager::LaunchVibration(engine::HapticTypes::MediumImpact);
    ShowState();
}

}  // namespace Quillo::Scene::MainScene::UI
