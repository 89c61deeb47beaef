/*
 * Awake subscribes to the parent Trap's activation event, and Activate then starts one looping
 * push at once and the other from a coroutine. m_activated lets this happen a single time. The
 * running sequences are kept in m_sequences so that OnDestroy can kill them.
 */
#include "game/elements/SpringTrap.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/elements/Trap.h"

namespace Quillo {

void SpringTrap::Awake() {
    Trap* trap = GetComponentInParent<Trap>();
    if (!trap) return;  // a model on its own stays still
    subscriptions += trap->onTrapActivate.Subscribe([this] { Activate(); });
}

int SpringTrap::PartCount() const {
    // Extra entries in the longer array have no partner and are ignored.
    return static_cast<int>(std::min(m_targetsArray.size(), m_moveablePartsArray.size()));
}

void SpringTrap::Activate() {
    if (m_activated) return;
    const int count = PartCount();
    if (count == 0) {
        engine::Log::Error("SpringTrap - " + gameObject()->name() + " has no parts to move");
        return;
    }
    m_activated = true;
    m_firstPart = count > 1 ? engine::Random::Range(0, 2) : 0;
    StartPart(m_firstPart);
    // The first index is 0 or 1, so parts past the second stay still.
    if (count > 1) StartCoroutine(StartSecondPart(1 - m_firstPart));
}

engine::Routine SpringTrap::StartSecondPart(int index) {
    // With the defaults this is 1 + 2 = 3 s, as long as the first part's way out with its two half
    // rests of 0.5 s.
    co_await engine::WaitForSeconds(m_pauseDuration + m_duration);
    StartPart(index);
}

void SpringTrap::StartPart(int index) {
    engine::GameObject* part = m_moveablePartsArray[static_cast<std::size_t>(index)].get();
    engine::GameObject* end = m_targetsArray[static_cast<std::size_t>(index)].get();
    if (!part || !end) return;
    engine::Sequence s =
        engine::Tweens::CreateSequence()
            .AppendInterval(m_pauseDuration * 0.5f)
            .Append(engine::Tweens::DOLocalMove(part->transform(), end->transform()->localPosition(), m_duration)
                        .SetEase(engine::Ease::InOutSine))
            .AppendInterval(m_pauseDuration * 0.5f);
    s.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(part);
    m_sequences.push_back(s);
}

void SpringTrap::OnDestroy() {
    for (engine::Sequence& s : m_sequences) s.Kill();
}

}  // namespace Quillo
