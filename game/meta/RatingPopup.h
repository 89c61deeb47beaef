#pragma once
// The in-game rating request, in two steps: do you like the game, then rate it. It is the rating
// prompt's presenter: the prompt asks it to show, and it reports the player's answer back (rate
// now, later, or never).
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/PlatformServices.h"
#include "engine/tween/Sequence.h"
#include "game/ui/AUIPopup.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui
namespace Quillo::UI {
class PushButton;
class UIParticleEffect;
}  // namespace Quillo::UI

namespace Quillo::Scene::MainScene::UI {

class RatingPopup : public ::Quillo::UI::AUIPopup, public engine::IRatingAlertPresenter {
public:
    // Authored.
    engine::Ref<engine::GameObject> m_likeLayout;
    engine::Ref<::Quillo::UI::PushButton> m_yesLikeButton;
    engine::Ref<::Quillo::UI::PushButton> m_noLikeButton;
    engine::Ref<::Quillo::UI::UIParticleEffect> m_likeParticles;
    engine::Ref<engine::ui::RectTransform> m_topLayout;
    engine::Ref<engine::GameObject> m_rateLayout;
    engine::Ref<::Quillo::UI::PushButton> m_yesRateButton;
    engine::Ref<::Quillo::UI::PushButton> m_noRateButton;

    const std::vector<engine::Ref<engine::ui::Image>>& stars() const { return m_stars; }
    bool rateLayoutShown() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnBackAction() override;

    void OpenRatePanel();
    void YesRateButtonPressed();
    // The prompt's presenter: opens this popup through the scene's UI manager.
    void ShowRatingAlert() override;

private:
    void Answer(engine::RatingAnswer answer);

    std::vector<engine::Ref<engine::ui::Image>> m_stars;
    engine::Sequence seq;
};

}  // namespace Quillo::Scene::MainScene::UI
