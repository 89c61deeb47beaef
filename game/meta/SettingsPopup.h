#pragma once
// The settings: vibration, the player's name (typed in upper case), sound on or off, the music and
// effects volumes, reduced motion and the colour-blind-safe gameplay palette. Every choice is a
// saved preference and takes effect at once.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/ui/AClosablePopup.h"

namespace engine::ui {
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Quillo::Scene::MainScene::UI {

class SettingsPopup : public ::Quillo::UI::AClosablePopup {
public:
    // A new name was kept (the home screen shows it).
    static inline engine::OwnedEvent<SettingsPopup> onPlayerNameChange;

    // Authored.
    engine::Ref<::Quillo::UI::PushButton> m_vibrationBtn;
    engine::Ref<engine::ui::Text> m_vibrationText;
    engine::Ref<engine::ui::Image> m_vibrationImg;
    engine::ui::SpritePtr m_vibrationON;
    engine::ui::SpritePtr m_vibrationOFF;
    engine::Ref<::Quillo::UI::PushButton> m_inputNameBtn;
    engine::Ref<engine::ui::InputField> m_inputNameField;
    engine::Color m_nameColorOnEdit{1.0f, 0.80f, 0.22f, 1.0f};
    // Beyond the vibration and the name; each optional.
    engine::Ref<::Quillo::UI::PushButton> m_soundBtn;
    engine::Ref<engine::ui::Text> m_soundText;
    engine::Ref<::Quillo::UI::PushButton> m_musicDownBtn;
    engine::Ref<::Quillo::UI::PushButton> m_musicUpBtn;
    engine::Ref<engine::ui::Text> m_musicText;
    engine::Ref<engine::ui::Image> m_musicFill;  // a horizontal fill showing the volume
    engine::Ref<::Quillo::UI::PushButton> m_sfxDownBtn;
    engine::Ref<::Quillo::UI::PushButton> m_sfxUpBtn;
    engine::Ref<engine::ui::Text> m_sfxText;
    engine::Ref<engine::ui::Image> m_sfxFill;
    engine::Ref<::Quillo::UI::PushButton> m_reducedMotionBtn;
    engine::Ref<engine::ui::Text> m_reducedMotionText;
    engine::Ref<::Quillo::UI::PushButton> m_paletteBtn;
    engine::Ref<engine::ui::Text> m_paletteText;
    // One image per gameplay colour slot, painted in the palette in use.
    std::vector<engine::Ref<engine::ui::Image>> m_paletteSwatches;
    float m_volumeStep = 0.1f;

    void Awake() override;
    void OnEnable() override;

    void SetupVibrationText();
    void OnClickVibration();
    void OnClickInput();
    void EditName(const std::string& text);
    void SetName(const std::string& text);
    void BounceOnSetNameEnd();
    void OnClickSound();
    // Steps a volume by `steps` times the volume step, within 0 to 1.
    void StepMusicVolume(int steps);
    void StepSfxVolume(int steps);
    void OnClickReducedMotion();
    void OnClickPalette();

    // Upper case of the letters the UI font draws (ASCII, Latin-1, the French ligature); other
    // characters are kept as they are.
    static std::string ToUpper(const std::string& text);

private:
    void RefreshSettingsTexts();

    engine::Tween m_buttonBounceTweener;
    // Set while the field's own value is rewritten, so the rewrite is not taken for typing.
    bool m_rewriting = false;
};

}  // namespace Quillo::Scene::MainScene::UI
