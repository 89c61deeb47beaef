/*
 * Builds the game's button on the toolkit's pointer and click handling. A toolkit click and each
 * repeat while held both go through OnClick, which plays the feedback and raises the game's own
 * event. What the owner wants and whether an ad is available combine into one interactable state,
 * and each change of it drives the veil, the attention loops and any hold in progress. The press,
 * click and bounce animations share one transform's scale, so starting one usually means killing
 * others first.
 */
#include "game/ui/PushButton.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/presentation/FXManager.h"
#include "game/ui/UISounds.h"
#include "game/helpers/UITweens.h"

namespace Quillo::UI {

using engine::Ease;
using engine::Tweens::CreateSequence;
using engine::Tweens::DOScale;

namespace {
constexpr float kPressScale = 0.85f;
constexpr float kReleaseScale = 1.1f;
// Seconds for each scale step: a click's bounce to 1.1 and back to 1 takes 0.07 + 0.07 = 0.14.
constexpr float kPressTime = 0.07f;
}  // namespace

// ---- lifecycle ------------------------------------------------------------------------------

void PushButton::Awake() {
    Button::Awake();
    subscriptions += Button::onClick.Subscribe([this] { OnClick(); });
    subscriptions += onInteractableChange.Subscribe([this](bool v) { OnInteractableChange(v); });
    m_canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    if (m_adButton) {
        if (ApplicationManager::isAdsEnabled()) {
            // The event's value is not trusted: the property is read again.
            subscriptions += ApplicationManager::onRewardedVideoAvailabilityChange.Subscribe(
                [this](bool) { UpdateIsAdAvailable(); });
        } else {
            // Rewarded-video buttons do not exist when ads are off.
            gameObject()->SetActive(false);
        }
    }
}

void PushButton::OnEnable() {
    Button::OnEnable();
    if (m_adButton) {
        UpdateIsAdAvailable();
    } else {
        // OnDisable stopped the loops but left their flags set, so applying the current state
        // again restarts them and corrects the veil.
        OnInteractableChange(interactable());
    }
}

void PushButton::OnDisable() {
    Button::OnDisable();
    StopShining();
    StopBouncing();
    StopHolding();
}

void PushButton::OnApplicationPause(bool paused) {
    if (paused) StopHolding();
}

// ---- interactability ------------------------------------------------------------------------

void PushButton::SetIsInteractable(bool value) {
    m_isInteractable = value;
    UpdateInteractableState();
}

void PushButton::UpdateIsAdAvailable() {
    m_isAdAvailable = ApplicationManager::canWatchRewardedVideo();
    UpdateInteractableState();
}

void PushButton::UpdateInteractableState() {
    // An ad button needs both: with m_isInteractable true but no video to watch, the result is
    // false, and it turns true by itself once a video is available.
    const bool wanted = m_isInteractable && (!m_adButton || m_isAdAvailable);
    // Without a change there is no event, so listeners are not called again for the same state.
    if (wanted == interactable()) return;
    engine::Log::Info(fmt::format("PushButton - {} interactable {}", gameObject()->name(), wanted));
    // The state is written before the event is raised, so a listener that reads it back sees the
    // new value.
    SetInteractable(wanted);
    onInteractableChange.Raise(wanted);
}

void PushButton::OnInteractableChange(bool value) {
    onInteractableChangeAction.Invoke(value);
    if (value) {
        if (m_isShining) StartShining();
        if (m_isBouncing) StartBouncing();
        if (m_blackVeilObject) m_blackVeilObject->SetActive(false);
    } else {
        StopShining();
        StopBouncing();
        if (m_blackVeilObject) m_blackVeilObject->SetActive(true);
        StopHolding();
    }
}

// ---- press, click, hold ---------------------------------------------------------------------

engine::Transform* PushButton::AnimationTransform() const {
    return m_animationTransform ? m_animationTransform->transform() : transform();
}

void PushButton::OnPointerDown(const engine::ui::PointerEventData& e) {
    Button::OnPointerDown(e);
    // Cleared for each press, so that OnPointerUp can tell whether a click has happened since.
    m_isClicked = false;
    if (!IsInteractable()) return;
    if (m_bounceOnClick) {
        // Puts the scale back to 1 before the press tween starts, and keeps the bounce loop from
        // fighting it.
        StopBouncing();
        m_bounceOnClickSequence.Kill();
        m_bounceOnPointerSequence.Kill();
        m_bounceOnPointerSequence = CreateSequence().Append(DOScale(AnimationTransform(), kPressScale, kPressTime).SetEase(Ease::OutQuad));
    }
    if (m_repeatOnHold) {
        m_isHolding = true;
        m_holdTimer = 0;
        // Starts full, so the first repeat comes as soon as the hold delay is over instead of one
        // interval later.
        m_holdFrequencyTimer = m_holdFrequency;
    }
}

void PushButton::OnPointerUp(const engine::ui::PointerEventData& e) {
    Button::OnPointerUp(e);
    StopHolding();
    if (m_bounceOnClick) {
        if (m_isBouncing) StartBouncing();
        m_bounceOnClickSequence.Kill();
        m_bounceOnPointerSequence.Kill();
        engine::Sequence s = CreateSequence();
        // A press that has already clicked swells to 1.1 before settling; one without a click goes
        // from the pressed scale straight back to 1.
        if (m_isClicked) s.Append(DOScale(AnimationTransform(), kReleaseScale, kPressTime).SetEase(Ease::OutQuad));
        s.Append(DOScale(AnimationTransform(), 1.0f, kPressTime).SetEase(Ease::OutQuad));
        m_bounceOnPointerSequence = s;
    }
    m_isClicked = false;
}

void PushButton::OnClick() {
    m_isClicked = true;
    if (m_bounceOnClick) {
        // OnPointerUp and this method each kill both sequences before starting their own, so
        // whichever runs last is the only one scaling the button.
        m_bounceOnPointerSequence.Kill();
        m_bounceOnClickSequence.Kill();
        m_bounceOnClickSequence = CreateSequence()
                                      .Append(DOScale(AnimationTransform(), kReleaseScale, kPressTime).SetEase(Ease::OutQuad))
                                      .Append(DOScale(AnimationTransform(), 1.0f, kPressTime).SetEase(Ease::OutQuad));
    }
    UISounds::PlayClickSound();
    onClick.Raise();
    FXManager::LaunchVibration(engine::HapticTypes::Selection);
    if (m_playPSOnClick && m_clickParticles) m_clickParticles->Play();
}

void PushButton::Update() {
    Button::Update();
    if (!m_isHolding || !m_repeatOnHold) return;
    // A button that turns non-interactable in mid-hold drops the hold; it takes a new press to
    // repeat again.
    if (!IsInteractable()) {
        StopHolding();
        return;
    }
    const float dt = engine::Time::deltaTime();
    m_holdTimer += dt;
    if (m_holdTimer < m_holdDelay) return;
    m_holdFrequencyTimer += dt;
    // With a frequency of 0.25 and frames of 0.1 s, the first frame past the delay has 0.35 and
    // clicks; then 0.1, 0.2, 0.3 gives a click every third frame. A frequency of 0 clicks on each
    // frame in which time advances.
    if (m_holdFrequencyTimer > m_holdFrequency) {
        m_holdFrequencyTimer = 0;
        OnClick();
    }
}

// ---- looks ----------------------------------------------------------------------------------

std::string PushButton::Text() const {
    // Getters for texts and icons answer from the first entry that is set, while the setters write
    // to every set entry; empty slots are skipped.
    for (const auto& t : m_texts) {
        if (t) return t->text();
    }
    return {};
}

void PushButton::SetText(std::string_view text) {
    for (auto& t : m_texts) {
        if (t) t->SetText(text);
    }
}

engine::Color PushButton::textColor() const {
    for (const auto& t : m_texts) {
        if (t) return t->color();
    }
    return engine::Color(1.0f);
}

void PushButton::SetTextColor(const engine::Color& color) {
    for (auto& t : m_texts) {
        if (t) t->SetColor(color);
    }
}

engine::ui::SpritePtr PushButton::icon() const {
    for (const auto& i : m_icons) {
        if (i) return i->sprite();
    }
    return {};
}

void PushButton::SetIcon(engine::ui::SpritePtr sprite) {
    for (auto& i : m_icons) {
        if (!i) continue;
        i->SetSprite(sprite);
        // A null sprite hides the icon's object, and a later real sprite brings it back.
        i->gameObject()->SetActive(sprite != nullptr);
    }
}

engine::Color PushButton::iconColor() const {
    for (const auto& i : m_icons) {
        if (i) return i->color();
    }
    return engine::Color(1.0f);
}

void PushButton::SetIconColor(const engine::Color& color) {
    for (auto& i : m_icons) {
        if (i) i->SetColor(color);
    }
}

engine::ui::RectTransform* PushButton::rectTransform() const { return GetComponent<engine::ui::RectTransform>(); }

void PushButton::ShowNotification(std::string_view text) {
    if (m_notificationParent) m_notificationParent->SetActive(true);
    if (m_notificationText) m_notificationText->SetText(text);
}

void PushButton::HideNotification() {
    if (m_notificationParent) m_notificationParent->SetActive(false);
}

void PushButton::SetSelected(bool selected) {
    if (m_selectedObject) m_selectedObject->SetActive(selected);
}

void PushButton::Hide(float fadeTime) {
    SetIsInteractable(false);
    // Without a fade group the button stays in view and only its interactability changes.
    if (!m_fadeGroup) return;
    m_fadeTween.Kill();
    m_fadeTween = UITweens::DOFade(m_fadeGroup.get(), 0.0f, fadeTime).SetEase(Ease::InSine);
    // Raycasts stop at once, not when the fade ends, so the fading button no longer blocks what
    // lies behind it.
    m_fadeGroup->SetBlocksRaycasts(false);
}

void PushButton::Show(float fadeTime) {
    SetIsInteractable(true);
    if (!m_fadeGroup) return;
    m_fadeTween.Kill();
    m_fadeTween = UITweens::DOFade(m_fadeGroup.get(), 1.0f, fadeTime).SetEase(Ease::InSine);
    m_fadeGroup->SetBlocksRaycasts(true);
}

void PushButton::Fade(float fadeValue, float time) {
    if (!m_canvasGroup) return;
    // No handle is kept for this fade, so the previous one is stopped through its target, the
    // canvas group on this object, which need not be m_fadeGroup.
    engine::Tweens::Kill(m_canvasGroup.get());
    UITweens::DOFade(m_canvasGroup.get(), fadeValue, time);
}

// ---- attention loops ------------------------------------------------------------------------

void PushButton::StartShining() {
    m_shineDelay.Kill();
    engine::Ref<PushButton> self(this);
    // Does not look at m_isShining, so a caller can start the loop without the flag; calling again
    // restarts the delay.
    m_shineDelay = engine::Tweens::DelayedCall(m_shineStartDelay, [self] {
                       if (self) self->ActivateShining();
                   }).SetLink(this);
}

void PushButton::ActivateShining() {
    m_shineSequence.Kill();
    if (!m_shineImage) return;
    engine::ui::RectTransform* shine = m_shineImage->rectTransform();
    engine::ui::RectTransform* own = rectTransform();
    if (!shine || !own) return;
    // The end point is worked out from where the shine stands now: a shine 100 wide at x -50 on a
    // button 200 wide runs to 100 - 50 + 200 = 250.
    const float x = shine->rect().width + shine->transform()->localPosition().x + own->rect().width;
    m_shineSequence = CreateSequence()
                          .Append(engine::Tweens::DOLocalMoveX(shine->transform(), x, m_shineDuration).SetEase(Ease::InOutQuad))
                          .AppendInterval(m_shinePauseDuration)
                          .SetLoops(-1, engine::LoopType::Restart);
}

void PushButton::StopShining() {
    m_shineDelay.Kill();
    m_shineSequence.Kill();
    if (m_shineImage) {
        if (engine::ui::RectTransform* shine = m_shineImage->rectTransform()) {
            // Back to the start of the sweep, so the next run measures from the same place: a size
            // of (100, 60) gives (-50, -30).
            shine->SetAnchoredPosition(-shine->sizeDelta() * 0.5f);
        }
    }
}

void PushButton::StartBouncing() {
    m_bounceDelay.Kill();
    engine::Ref<PushButton> self(this);
    m_bounceDelay = engine::Tweens::DelayedCall(m_bounceStartDelay, [self] {
                        if (self) self->ActivateBouncing();
                    }).SetLink(this);
}

void PushButton::ActivateBouncing() {
    m_bounceSequence.Kill();
    // One round is the punch plus the pause, by default 0.4 + 2 = 2.4 s.
    m_bounceSequence = CreateSequence()
                           .Append(engine::Tweens::DOPunchScale(AnimationTransform(), glm::vec3(0.1f), m_bounceDuration, 10, 0.6f))
                           .AppendInterval(m_bouncePauseDuration)
                           .SetLoops(-1, engine::LoopType::Restart);
}

void PushButton::StopBouncing() {
    m_bounceDelay.Kill();
    m_bounceSequence.Kill();
    // A punch killed halfway leaves the scale off, so it is reset here, even if no bounce was
    // running.
    AnimationTransform()->SetLocalScale(glm::vec3(1.0f));
}

// ---- unlock ---------------------------------------------------------------------------------

void PushButton::LaunchUnlockAnimation() {
    // An inactive button launches nothing, so onUnlockAnimationFinishedAction is not invoked for
    // it.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(UnlockAnimationRoutine());
}

engine::Routine PushButton::UnlockAnimationRoutine() {
    // Counted from the next frame, the button is unlocked at 0.7 s, punched at 1.0, reported
    // finished at 1.25 and rid of its effect object at 1.5, just as the 0.5 s punch ends.
    co_await engine::NextFrame();
    if (m_unlockFXGO) m_unlockFXGO->SetActive(true);
    co_await engine::WaitForSeconds(0.7f);
    if (m_unlockPS) m_unlockPS->Play();
    // For an ad button this only states the wish; it stays non-interactable until a video can be
    // watched.
    SetIsInteractable(true);
    co_await engine::WaitForSeconds(0.3f);
    m_unlockPunch.Kill();
    m_unlockPunch = engine::Tweens::DOPunchScale(transform(), glm::vec3(0.2f), 0.5f, 3, 0.3f);
    co_await engine::WaitForSeconds(0.25f);
    onUnlockAnimationFinishedAction.Invoke();
    co_await engine::WaitForSeconds(0.25f);
    if (m_unlockFXGO) m_unlockFXGO->SetActive(false);
}

}  // namespace Quillo::UI
