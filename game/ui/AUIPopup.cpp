/*
 * Ties a popup's announcements to its object's active state and times its opening and closing.
 * ShowPopup and Close each stop both routines before starting their own, so the later call wins.
 * The base routines move nothing: they block clicks, wait and finish, and the hide ends by
 * deactivating the object, which in turn leads to OnDisable.
 */
#include "game/ui/AUIPopup.h"

#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/ui/AUIManager.h"

namespace Quillo::UI {

const GameConfig::GameSettings* AUIPopup::gameConfig() {
    const GameConfig* c = ApplicationManager::config();
    return c ? &c->game : nullptr;
}
GameAssets* AUIPopup::gameAssets() { return ApplicationManager::assets(); }
GameDatas* AUIPopup::gameData() { return ApplicationManager::datas(); }

void AUIPopup::SetUIManager(AUIManager* manager) { m_UIManager = manager; }

bool AUIPopup::CanClick() const { return !m_blockClickGO || !m_blockClickGO->activeSelf(); }

void AUIPopup::SetCanClick(bool canClick) {
    if (m_blockClickGO) m_blockClickGO->SetActive(!canClick);
}

void AUIPopup::Awake() {
    m_hideDurationWFS = engine::WaitForSeconds(m_hideDuration);
    m_showDurationWFS = engine::WaitForSeconds(m_showDuration);
}

void AUIPopup::OnEnable() { onPopupOpened.Raise(this); }

// Listeners of the shared event run before this popup's own one-shot onClosed callbacks.
void AUIPopup::OnDisable() {
    onPopupClosed.Raise(this);
    onClosed.InvokeOnce();
}

void AUIPopup::StopPopupRoutines() {
    StopCoroutine(m_showRoutine);
    StopCoroutine(m_hideRoutine);
}

void AUIPopup::ShowPopup(float delay, bool instant) {
    StopPopupRoutines();
    if (!gameObject()->activeInHierarchy()) return;
    m_showRoutine = StartCoroutine(ShowPopupCR(delay, instant));
}

void AUIPopup::Close(float delay, bool instant) {
    StopPopupRoutines();
    if (!gameObject()->activeInHierarchy()) return;
    m_hideRoutine = StartCoroutine(HidePopupCR(delay, instant));
}

engine::Routine AUIPopup::ShowPopupCR(float delay, bool instant) {
    // Clicks stay blocked until OnShowFinished: a delay of 0.5 and a show duration of 0.4 give 0.9
    // seconds, while instant leaves only the delay.
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (!instant) co_await m_showDurationWFS;
    OnShowFinished();
}

engine::Routine AUIPopup::HidePopupCR(float delay, bool instant) {
    (void)instant;  // the base hide always takes its duration
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    co_await m_hideDurationWFS;
    OnHideFinished();
}

}  // namespace Quillo::UI
