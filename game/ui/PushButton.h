#pragma once
// The game's button, on top of the toolkit button: press and click bounce, click sound and
// particles, repeat while held, shine and bounce loops to draw the eye, a notification badge, a
// selection frame, fades, the rewarded-video flag (interactable only while a video can be watched)
// and an unlock animation.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/core/Action.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Quillo::UI {

class PushButton : public engine::ui::Button {
public:
    Action<bool> onInteractableChangeAction;
    Action<> onUnlockAnimationFinishedAction;

    // Authored.
    engine::Ref<engine::ui::RectTransform> m_animationTransform;  // scales on press; defaults to this one
    engine::Ref<engine::ui::CanvasGroup> m_fadeGroup;             // faded by Show / Hide
    engine::Ref<engine::GameObject> m_blackVeilObject;            // optional, shown while not interactable
    engine::Ref<engine::GameObject> m_selectedObject;
    bool m_playPSOnClick = true;
    engine::Ref<engine::ParticleSystem> m_clickParticles;  // optional
    std::vector<engine::Ref<engine::ui::Text>> m_texts;
    std::vector<engine::Ref<engine::ui::Image>> m_icons;
    bool m_useNotification = false;
    engine::Ref<engine::GameObject> m_notificationParent;
    engine::Ref<engine::ui::Text> m_notificationText;  // optional
    bool m_isUnlockable = false;
    engine::Ref<engine::GameObject> m_unlockFXGO;
    engine::Ref<engine::ParticleSystem> m_unlockPS;
    bool m_isShining = false;
    engine::Ref<engine::ui::Image> m_shineImage;
    float m_shineStartDelay = 0.5f;
    float m_shinePauseDuration = 2;
    float m_shineDuration = 2;
    bool m_isBouncing = false;
    float m_bounceStartDelay = 0.5f;
    float m_bouncePauseDuration = 2;
    float m_bounceDuration = 0.4f;
    bool m_bounceOnClick = false;
    bool m_repeatOnHold = false;
    float m_holdFrequency = 0;
    float m_holdDelay = 0;
    bool m_adButton = false;

    // The game's click (it hides the toolkit's own onClick, which only feeds OnClick).
    engine::Event<> onClick;
    engine::Event<bool> onInteractableChange;

    void ResetOnClick() { onClick.Clear(); }
    void InvokeOnClick() { onClick.Raise(); }

    // Reads the toolkit state; writing sets what the owner wants, which an ad button may override.
    bool isInteractable() const { return interactable(); }
    void SetIsInteractable(bool interactable);
    bool AdButton() const { return m_adButton; }

    std::string Text() const;
    void SetText(std::string_view text);
    engine::Color textColor() const;
    void SetTextColor(const engine::Color& color);
    engine::ui::SpritePtr icon() const;
    void SetIcon(engine::ui::SpritePtr sprite);
    engine::Color iconColor() const;
    void SetIconColor(const engine::Color& color);
    engine::ui::RectTransform* rectTransform() const;
    engine::ParticleSystem* ParticleSystem() const { return m_clickParticles.get(); }

    void ShowNotification(std::string_view text);
    void HideNotification();
    void SetSelected(bool selected);
    void Show(float fadeTime);
    void Hide(float fadeTime);
    void Fade(float fadeValue, float time);
    void StartShining();
    void StopShining();
    void StartBouncing();
    void StopBouncing();
    void LaunchUnlockAnimation();
    void UpdateIsAdAvailable();

    bool isHolding() const { return m_isHolding; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;

protected:
    // What a click does: the toolkit's click, and every repeat while held.
    virtual void OnClick();

private:
    void UpdateInteractableState();
    void OnInteractableChange(bool value);
    void ActivateShining();
    void ActivateBouncing();
    void StopHolding() { m_isHolding = false; }
    engine::Transform* AnimationTransform() const;
    engine::Routine UnlockAnimationRoutine();

    engine::Sequence m_shineSequence;
    engine::Tween m_shineDelay;
    engine::Sequence m_bounceSequence;
    engine::Tween m_bounceDelay;
    engine::Sequence m_bounceOnPointerSequence;
    engine::Sequence m_bounceOnClickSequence;
    engine::Tween m_fadeTween;
    engine::Tween m_unlockPunch;

    engine::Ref<engine::ui::CanvasGroup> m_canvasGroup;  // the one on this object, if any
    float m_holdTimer = 0;
    float m_holdFrequencyTimer = 0;
    bool m_isHolding = false;
    bool m_isClicked = false;
    bool m_isInteractable = true;
    bool m_isAdAvailable = false;
};

}  // namespace Quillo::UI
