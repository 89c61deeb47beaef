/*
 * Shows a whole amount in a text and can count it up or down over a set time. UpdateValue only
 * stores the two ends; TriggerUpdate or the next enable then leads to either CountRoutine or a
 * direct write through SetAmount.
 */
#include "game/ui/UICurrencyUpdater.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/helpers/MathHelper.h"

namespace Quillo::UI {

void UICurrencyUpdater::Awake() {
    if (!field) field = GetComponent<engine::ui::Text>();
}

void UICurrencyUpdater::SetAmount(std::uint64_t amount) {
    if (field) field->SetText(Helpers::MathHelper::FormatNumber(static_cast<double>(amount), "n0"));
    lastDisplayedValue = amount;
    currentDisplayed = amount;
    currentDisplayedValue = static_cast<double>(amount);
}

void UICurrencyUpdater::UpdateValue(std::uint64_t from, std::uint64_t to, bool animate) {
    lastDisplayedValue = animate ? from : to;
    toDisplayValue = to;
}

void UICurrencyUpdater::TriggerUpdate(float duration) {
    animDuration = duration;
    Refresh();
}

void UICurrencyUpdater::Refresh() {
    // CountRoutine divides by animDuration, so a duration of zero takes the direct write instead.
    // The old count is stopped first, or two routines would write to the same text.
    if (isActiveAndEnabled() && toDisplayValue != lastDisplayedValue && animDuration > 0) {
        StopCoroutine(m_routine);
        m_routine = StartCoroutine(CountRoutine(lastDisplayedValue, toDisplayValue));
    } else {
        SetAmount(toDisplayValue);
    }
}

void UICurrencyUpdater::OnEnable() {
    if (m_animateOnEnable && toDisplayValue != lastDisplayedValue) {
        Refresh();
    } else {
        SetAmount(toDisplayValue);
    }
}

engine::Routine UICurrencyUpdater::CountRoutine(std::uint64_t from, std::uint64_t to) {
    const double start = static_cast<double>(from);
    const double target = static_cast<double>(to);
    // The rate carries a sign, so falling amounts work too: 100 to 40 over 2 s gives -30 per
    // second, and the end test below flips with it.
    const double perSecond = (target - start) / animDuration;
    currentDisplayedValue = start;
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        currentDisplayedValue += perSecond * engine::Time::deltaTime();
        const bool passed = perSecond > 0 ? currentDisplayedValue >= target : currentDisplayedValue <= target;
        if (passed) break;
        const auto whole = static_cast<std::uint64_t>(std::max(0.0, std::floor(currentDisplayedValue)));
        if (whole != currentDisplayed) {
            currentDisplayed = whole;
            if (field) field->SetText(Helpers::MathHelper::FormatNumber(static_cast<double>(whole), "n0"));
        }
    }
    // Replaces the last step's overshoot with the exact target before listeners hear that the
    // count has ended.
    SetAmount(to);
    onAnimationEndEvent.Raise();
}

}  // namespace Quillo::UI
