#pragma once
// The currency bar: follows every balance change and slides in and out when shown or hidden.
#include <cstdint>

#include "engine/core/Object.h"
#include "game/ui/AUITopCanvas.h"

namespace Quillo {

class CurrencyCounter;

class MoneyTopCanvas : public UI::AUITopCanvas {
public:
    engine::Ref<CurrencyCounter> m_softCounter;
    engine::Ref<CurrencyCounter> m_hardCounter;  // may be absent or inactive

    void SetVisible(bool visible) override;
    void UpdateSoftDisplay(std::uint64_t balance);
    void UpdateHardDisplay(std::uint64_t balance);
    void ShakeSoftDisplay();
    void ShakeHardDisplay();

    void Awake() override;
    void Start() override;

private:
    bool HardShown() const;
};

}  // namespace Quillo
