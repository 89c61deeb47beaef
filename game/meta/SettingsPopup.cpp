/*
 * Connects the settings controls to GameDatas and redraws them from it. Each click changes the
 * stored value first and then refreshes the texts, so the popup keeps no copy of a setting. The
 * name field works in two stages: EditName turns the text to upper case while the player types,
 * and SetName trims and stores it when editing ends. Since the code also writes to that field
 * itself, m_rewriting marks those writes so that EditName ignores them.
 */
#include "game/meta/SettingsPopup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/core/GameDatas.h"
#include "game/presentation/ThemeManager.h"
#include "game/core/ThemeProfile.h"
#include "game/ui/AUIManager.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

namespace {

const engine::Color kNameColor{1.0f, 1.0f, 1.0f, 1.0f};

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// Rounds to the nearest whole percent: 0.456 shows as 46, where a plain cast would give 45.
int Percent(float volume) { return static_cast<int>(std::lround(volume * 100.0f)); }

// A volume moved by whole steps from the nearest step, so repeated presses land on round values.
float Stepped(float volume, int steps, float step) {
    // A step of zero would divide by zero, and a negative one would reverse the direction of the
    // buttons.
    if (step <= 0) return volume;
    // With a step of 0.1, a volume of 0.47 rounds to step 5; one press up gives 0.6, one press
    // down 0.4. The clamp below holds the ends at 0 and 1.
    const float at = std::round(volume / step) + static_cast<float>(steps);
    return std::clamp(at * step, 0.0f, 1.0f);
}

}  // namespace

// Upper-cases ASCII, the accented Latin-1 letters and œ, and leaves other characters as they are.
// It works on decoded code points because an accented letter takes several bytes in UTF-8. One
// code point replaces one, of the same encoded length, so positions in the text stay valid, which
// EditName needs for the caret.
std::string SettingsPopup::ToUpper(const std::string& text) {
    std::vector<char32_t> cps = engine::ui::Utf8::Decode(text);
    for (char32_t& c : cps) {
        // In both main ranges the capital lies 0x20 lower: a is 0x61 and A is 0x41, é is 0xE9 and
        // É is 0xC9. The capitals of ÿ and œ lie elsewhere and are set one by one.
        if (c >= U'a' && c <= U'z') c -= 0x20;
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c -= 0x20;  // à..þ, but not the division sign
        else if (c == 0xFF) c = 0x178;                              // ÿ
        else if (c == 0x153) c = 0x152;                             // œ
    }
    return engine::ui::Utf8::Encode(cps);
}

void SettingsPopup::Awake() {
    AClosablePopup::Awake();
    if (engine::ui::InputField* field = m_inputNameField.get()) {
        field->SetCharacterLimit(GameDatas::kPlayerNameMaxLength);
        subscriptions += field->onEndEdit.Subscribe([this](const std::string& text) {
            // The name is settled before the bounce, which plays even when the entry was refused
            // or left unchanged.
            SetName(text);
            BounceOnSetNameEnd();
        });
        subscriptions += field->onValueChanged.Subscribe([this](const std::string& text) { EditName(text); });
    }
    if (m_inputNameBtn) subscriptions += m_inputNameBtn->onClick.Subscribe([this] { OnClickInput(); });
    if (m_vibrationBtn) subscriptions += m_vibrationBtn->onClick.Subscribe([this] { OnClickVibration(); });
    if (m_soundBtn) subscriptions += m_soundBtn->onClick.Subscribe([this] { OnClickSound(); });
    if (m_musicDownBtn) subscriptions += m_musicDownBtn->onClick.Subscribe([this] { StepMusicVolume(-1); });
    if (m_musicUpBtn) subscriptions += m_musicUpBtn->onClick.Subscribe([this] { StepMusicVolume(1); });
    if (m_sfxDownBtn) subscriptions += m_sfxDownBtn->onClick.Subscribe([this] { StepSfxVolume(-1); });
    if (m_sfxUpBtn) subscriptions += m_sfxUpBtn->onClick.Subscribe([this] { StepSfxVolume(1); });
    if (m_reducedMotionBtn) subscriptions += m_reducedMotionBtn->onClick.Subscribe([this] { OnClickReducedMotion(); });
    if (m_paletteBtn) subscriptions += m_paletteBtn->onClick.Subscribe([this] { OnClickPalette(); });
}

void SettingsPopup::OnEnable() {
    AClosablePopup::OnEnable();
    SetupVibrationText();
    RefreshSettingsTexts();
    m_buttonBounceTweener.Kill();
    // A bounce cut off by closing the popup can leave the button off its normal size.
    if (m_inputNameBtn) m_inputNameBtn->transform()->SetLocalScale(glm::vec3(1.0f));
    // Passing the stored name through SetName fills the field and resets its colour. A name
    // already trimmed and in upper case is not stored again and raises no event.
    if (const GameDatas* datas = gameData()) SetName(datas->playerName());
}

void SettingsPopup::SetupVibrationText() {
    const GameDatas* datas = gameData();
    // Without game data the setting shows as off.
    const bool on = datas && datas->isVibrationActive();
    if (m_vibrationText) m_vibrationText->SetText(std::string("VIBRATIONS: ") + OnOff(on));
    if (m_vibrationImg) m_vibrationImg->SetSprite(on ? m_vibrationON : m_vibrationOFF);
}

void SettingsPopup::OnClickVibration() {
    GameDatas* datas = gameData();
    if (!datas) return;
    datas->SetIsVibrationActive(!datas->isVibrationActive());
    SetupVibrationText();
}

void SettingsPopup::OnClickInput() {
    engine::ui::InputField* field = m_inputNameField.get();
    if (!field) return;
    field->ActivateInputField();
    // Clearing the field may report a value change, which EditName has to skip. The stored name is
    // untouched, so leaving the field empty brings it back through SetName.
    m_rewriting = true;
    field->SetText("");
    m_rewriting = false;
    if (engine::ui::Text* t = field->textComponent()) t->SetColor(m_nameColorOnEdit);
}

void SettingsPopup::EditName(const std::string& text) {
    if (m_rewriting) return;
    engine::ui::InputField* field = m_inputNameField.get();
    if (!field) return;
    const std::string upper = ToUpper(text);
    // Text already in upper case needs no rewrite, and the caret is left alone.
    if (upper == text) return;
    // Read before the text is replaced and put back after, so that typing in the middle of a name
    // continues there.
    const int caret = field->caretPosition();
    m_rewriting = true;
    field->SetTextWithoutNotify(upper);
    field->SetCaretPosition(caret);
    m_rewriting = false;
}

void SettingsPopup::SetName(const std::string& text) {
    GameDatas* datas = gameData();
    if (!datas) return;
    // Spaces around a name are no part of it, and spaces alone are no name: an empty (or refused)
    // entry keeps the one there is.
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos) {
        // For two spaces, "bob" and one space, first is 2 and the last letter is at 4, so three
        // characters are kept and the name becomes "BOB".
        const std::string upper = ToUpper(text.substr(first, text.find_last_not_of(' ') - first + 1));
        // The event goes out only for a name that differs from the stored one and that the game
        // data accepted.
        if (upper != datas->playerName() && datas->SetPlayerName(upper)) onPlayerNameChange.Raise();
    }
    if (engine::ui::InputField* field = m_inputNameField.get()) {
        m_rewriting = true;
        // The field shows the stored name, not the typed one, so a refused entry disappears here.
        field->SetTextWithoutNotify(datas->playerName());
        m_rewriting = false;
        if (engine::ui::Text* t = field->textComponent()) t->SetColor(kNameColor);
    }
}

void SettingsPopup::BounceOnSetNameEnd() {
    m_buttonBounceTweener.Kill();
    ::Quillo::UI::PushButton* button = m_inputNameBtn.get();
    if (!button) return;
    // The killed bounce may have stopped midway, and a new one starting from that scale would
    // settle at the wrong size.
    button->transform()->SetLocalScale(glm::vec3(1.0f));
    m_buttonBounceTweener = engine::Tweens::DOPunchScale(button->transform(), glm::vec3(0.1f), 0.3f, 10, 0.5f);
}

void SettingsPopup::OnClickSound() {
    if (GameDatas* datas = gameData()) datas->SetIsSoundActive(!datas->isSoundActive());
    RefreshSettingsTexts();
}

void SettingsPopup::StepMusicVolume(int steps) {
    if (GameDatas* datas = gameData()) datas->SetMusicVolume(Stepped(datas->musicVolume(), steps, m_volumeStep));
    // The text and the bar are read back from the game data, so they show the value it holds after
    // the change.
    RefreshSettingsTexts();
}

void SettingsPopup::StepSfxVolume(int steps) {
    if (GameDatas* datas = gameData()) datas->SetSfxVolume(Stepped(datas->sfxVolume(), steps, m_volumeStep));
    RefreshSettingsTexts();
}

void SettingsPopup::OnClickReducedMotion() {
    if (GameDatas* datas = gameData()) datas->SetReducedMotion(!datas->reducedMotion());
    RefreshSettingsTexts();
}

void SettingsPopup::OnClickPalette() {
    if (GameDatas* datas = gameData()) datas->SetColorBlindPalette(!datas->colorBlindPalette());
    // The refresh also recolours the swatches from the current presets, which shows the effect of
    // the switch.
    RefreshSettingsTexts();
}

void SettingsPopup::RefreshSettingsTexts() {
    const GameDatas* datas = gameData();
    if (!datas) return;
    if (m_soundText) m_soundText->SetText(std::string("SOUND: ") + OnOff(datas->isSoundActive()));
    if (m_musicText) m_musicText->SetText("MUSIC " + std::to_string(Percent(datas->musicVolume())) + "%");
    if (m_musicFill) m_musicFill->SetFillAmount(datas->musicVolume());
    if (m_sfxText) m_sfxText->SetText("EFFECTS " + std::to_string(Percent(datas->sfxVolume())) + "%");
    if (m_sfxFill) m_sfxFill->SetFillAmount(datas->sfxVolume());
    if (m_reducedMotionText) m_reducedMotionText->SetText(std::string("REDUCED MOTION: ") + OnOff(datas->reducedMotion()));
    if (m_paletteText) m_paletteText->SetText(datas->colorBlindPalette() ? "COLOURS: COLOUR-BLIND" : "COLOURS: STANDARD");
    // The position in the list is the slot asked of ThemeManager; a slot without a preset keeps
    // its colour.
    for (std::size_t slot = 0; slot < m_paletteSwatches.size(); ++slot) {
        engine::ui::Image* swatch = m_paletteSwatches[slot].get();
        const ColorPreset* preset = ThemeManager::CurrentPreset(static_cast<int>(slot));
        if (swatch && preset) swatch->SetColor(preset->mainColor);
    }
}

}  // namespace Quillo::Scene::MainScene::UI
