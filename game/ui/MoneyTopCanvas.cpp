/*
 * Keeps two optional currency counters in step with the player's balances. Balance events
 * subscribed in Start go to the Update methods, while SetVisible writes the current balances
 * itself before it shows or hides the counters. Awake hides both at once, so nothing animates
 * before the first SetVisible.
 */
#include "game/ui/MoneyTopCanvas.h"

#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameDatas.h"
#include "game/ui/CurrencyCounter.h"

namespace Quillo {

bool MoneyTopCanvas::HardShown() const { return m_hardCounter && m_hardCounter->gameObject()->activeSelf(); }

void MoneyTopCanvas::Awake() {
    m_visible = false;
    if (m_softCounter) m_softCounter->SetVisible(false, true);
    if (m_hardCounter) m_hardCounter->SetVisible(false, true);
}

void MoneyTopCanvas::Start() {
    subscriptions += ApplicationManager::onSoftChange.Subscribe([this](std::uint64_t b) { UpdateSoftDisplay(b); });
    // The hard counter's object is tested only here: if it is inactive at Start, no hard balance
    // events are followed, though SetVisible still refreshes the counter.
    if (HardShown()) {
        subscriptions += ApplicationManager::onHardChange.Subscribe([this](std::uint64_t b) { UpdateHardDisplay(b); });
    }
}

void MoneyTopCanvas::SetVisible(bool visible) {
    AUITopCanvas::SetVisible(visible);
    // With no game data yet, both counters are given 0.
    const GameDatas* datas = ApplicationManager::datas();
    if (m_softCounter) {
        m_softCounter->SetCurrencyInstant(datas ? static_cast<double>(datas->softCurrency()) : 0.0, "", true, "0");
        m_softCounter->SetVisible(visible, false);
    }
    if (m_hardCounter) {
        m_hardCounter->SetCurrencyInstant(datas ? static_cast<double>(datas->hardCurrency()) : 0.0, "", true, "0");
        m_hardCounter->SetVisible(visible, false);
    }
}

void MoneyTopCanvas::UpdateSoftDisplay(std::uint64_t balance) {
    if (m_softCounter) m_softCounter->UpdateDisplay(balance, "", -1.0f, true, "0");
}

void MoneyTopCanvas::UpdateHardDisplay(std::uint64_t balance) {
    if (m_hardCounter) m_hardCounter->UpdateDisplay(balance, "", -1.0f, true, "0");
}

void MoneyTopCanvas::ShakeSoftDisplay() {
    if (m_softCounter) m_softCounter->ShakeFx();
}

void MoneyTopCanvas::ShakeHardDisplay() {
    if (m_hardCounter) m_hardCounter->ShakeFx();
}

}  // namespace Quillo
