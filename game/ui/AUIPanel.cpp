/*
 * Runs a panel's show and hide as two coroutines, with at most one alive because starting either
 * stops both. The base show moves the container blocks in, waits, then frees input through
 * OnShowFinished. The base hide blocks input first, moves the blocks out, waits, and ends in
 * OnHideFinished, which tells whoever waits for the close.
 */
#include "game/ui/AUIPanel.h"

#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/ui/AUIManager.h"
#include "game/ui/MoveAndFadeRectTransform.h"

namespace Quillo::UI {

const GameConfig::GameSettings* AUIPanel::gameConfig() {
    const GameConfig* c = ApplicationManager::config();
    return c ? &c->game : nullptr;
}
const GameConfig::ApplicationConfig* AUIPanel::appConfig() {
    const GameConfig* c = ApplicationManager::config();
    return c ? &c->application : nullptr;
}
GameAssets* AUIPanel::gameAssets() { return ApplicationManager::assets(); }
GameDatas* AUIPanel::gameData() { return ApplicationManager::datas(); }

void AUIPanel::SetUIManager(AUIManager* manager) { m_UIManager = manager; }

bool AUIPanel::CanClick() const { return !m_blockClickGO || !m_blockClickGO->activeSelf(); }

void AUIPanel::SetCanClick(bool canClick) {
    if (m_blockClickGO) m_blockClickGO->SetActive(!canClick);
}

// The waits are rebuilt from the authored durations; a duration changed later does not reach them
// by itself.
void AUIPanel::Awake() {
    m_hideDurationWFS = engine::WaitForSeconds(m_hideDuration);
    m_showDurationWFS = engine::WaitForSeconds(m_showDuration);
    ResetToHiddenValue();
}

void AUIPanel::SetContainerVisible(bool visible, bool instant) {
    for (auto& block : m_containerMoveArray) {
        // Empty entries and blocks whose own object is switched off are passed over.
        if (block && block->gameObject()->activeSelf()) block->SetVisible(visible, instant);
    }
}

void AUIPanel::StopPanelRoutines() {
    StopCoroutine(m_showRoutine);
    StopCoroutine(m_hideRoutine);
}

void AUIPanel::ShowPanel(float delay, bool instant) {
    StopPanelRoutines();
    // An inactive panel runs no routine; the manager activates a panel before showing it.
    if (!gameObject()->activeInHierarchy()) return;
    m_showRoutine = StartCoroutine(ShowPanelCR(delay, instant));
}

void AUIPanel::HidePanel(float delay, bool instant) {
    StopPanelRoutines();
    // Nothing starts on an inactive panel, so this call does not lead to the close action.
    if (!gameObject()->activeInHierarchy()) return;
    m_hideRoutine = StartCoroutine(HidePanelCR(delay, instant));
}

engine::Routine AUIPanel::ShowPanelCR(float delay, bool instant) {
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    SetContainerVisible(true, instant);
    // With delay 0 and instant, nothing is awaited before OnShowFinished.
    if (!instant) co_await m_showDurationWFS;
    OnShowFinished();
}

engine::Routine AUIPanel::HidePanelCR(float delay, bool instant) {
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    SetContainerVisible(false, instant);
    // Also when instant: whoever waits for the close hears of it after the usual time.
    co_await m_hideDurationWFS;
    OnHideFinished();
}

void AUIPanel::OnHideFinished() {
    // Deactivated before the action runs, so listeners find the panel already inactive.
    gameObject()->SetActive(false);
    OnCloseAnimationFinishedAction.Invoke();
}

}  // namespace Quillo::UI
