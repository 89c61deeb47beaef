/*
 * Lays out the settings window from top to bottom and hands its controls to the popup component. A
 * running `y`, measured down from the window's top edge, gives each row its place and is lowered
 * after it, so a row added or resized moves all that follow. Switch and volume labels start empty
 * and the bars get no fill amount here: the popup has to write the current settings into the
 * fields it receives.
 */
#include "content/ui/SettingsPopupLayout.h"

#include <string>

#include "content/ui/UIBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "game/meta/SettingsPopup.h"
#include "game/ui/PushButton.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;
using Scene::MainScene::UI::SettingsPopup;

const Color kWindow{0.07f, 0.09f, 0.18f, 0.95f};
const Color kRow{0.18f, 0.22f, 0.36f, 1.0f};
const Color kField{0.02f, 0.03f, 0.07f, 1.0f};
const Color kTrack{0.02f, 0.03f, 0.07f, 1.0f};

constexpr float kRowWidth = 820;
constexpr float kRowHeight = 132;
// Row height plus a gap of 26, the step from one switch or volume row to the next.
constexpr float kRowPitch = 158;
constexpr float kFont = 54;

// A full-width switch: its label is the setting and its state ("SOUND: ON").
UI::PushButton* SwitchRow(RectTransform* window, const std::string& name, float y, Text*& label) {
    // The button gets no caption of its own because AddButton's label would not suit a row; a
    // left-aligned one is added below, on the animated transform so that it moves with the row.
    UI::PushButton* button = AddButton(Rect(name, window, {0.5f, 1}, {0.5f, 1}, {0, y}, {kRowWidth, kRowHeight}), kRow, "", 0);
    RectTransform* visual = button->m_animationTransform.get();
    // The label runs from 48 to 668 of the row's 820, which keeps the right end free for a state
    // icon such as the vibration row's, at 700 to 780.
    label = AddText(Rect("Label", visual, {0, 0.5f}, {0, 0.5f}, {48, 0}, {kRowWidth - 200, kRowHeight}), "", kFont, kWhite);
    label->SetAlignment(TextAnchor::MiddleLeft);
    button->m_texts.emplace_back(label);
    return button;
}

// "MUSIC 70%" over a fill bar, between a minus and a plus button.
void VolumeRow(RectTransform* window, const std::string& name, float y, engine::Ref<UI::PushButton>& down,
               engine::Ref<UI::PushButton>& up, engine::Ref<Text>& label, engine::Ref<Image>& fill) {
    // The references are the popup's own fields, so the row is wired as it is built. The two
    // buttons with their insets take 142 on each side, leaving 536 for the label (520) and the
    // track (500).
    RectTransform* row = Rect(name, window, {0.5f, 1}, {0.5f, 1}, {0, y}, {kRowWidth, kRowHeight});
    AddImage(row, "rounded_rect", kRow, true)->SetRaycastTarget(false);
    down = AddButton(Rect("Down", row, {0, 0.5f}, {0, 0.5f}, {12, 0}, {130, 112}), kPlate, "-", 84);
    up = AddButton(Rect("Up", row, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {130, 112}), kPlate, "+", 84);
    label = AddText(Rect("Label", row, {0.5f, 1}, {0.5f, 1}, {0, -8}, {520, 70}), "", 50, kWhite);
    RectTransform* track = Rect("Track", row, {0.5f, 0}, {0.5f, 0}, {0, 20}, {500, 30});
    AddImage(track, "rounded_rect", kTrack, true)->SetRaycastTarget(false);
    Image* bar = AddImage(FullScreen("Fill", track), "white", kGold);
    // A filled image keeps its full rectangle and shows just a share of it, so the popup sets a
    // fraction and not a width: 0.7 shows 350 of the track's 500.
    bar->SetType(engine::ui::ImageType::Filled);
    bar->SetFillMethod(engine::ui::FillMethod::Horizontal);
    bar->SetRaycastTarget(false);
    fill = bar;
}

}  // namespace

SettingsPopup* BuildSettingsPopup(RectTransform* parent) {
    RectTransform* root = Veil("SettingsPopup", parent);
    auto* popup = root->gameObject()->AddComponent<SettingsPopup>();
    popup->m_showDuration = 0.2f;
    popup->m_hideDuration = 0.15f;

    RectTransform* window = Rect("Window", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1500});
    AddImage(window, "rounded_rect", kWindow, true);
    AddText(Rect("Title", window, {0.5f, 1}, {0.5f, 1}, {0, -40}, {700, 120}), "SETTINGS", 96, kWhite);
    // Centred 100 below the top edge, level with the title, which is 120 high and starts at 40.
    UI::PushButton* close = AddButton(Rect("CloseButton", window, {1, 1}, {0.5f, 0.5f}, {-70, -100}, {120, 120}), kRed, "", 0);
    close->m_icons.emplace_back(AddIcon(close->m_animationTransform.get(), "Icon", "cross", {0.5f, 0.5f}, {0, 0}, 64, kWhite));
    popup->m_closeButton = close;

    // The name: a field showing it, and a button that starts typing a new one.
    float y = -190;
    Text* nameCaption = AddText(Rect("NameCaption", window, {0.5f, 1}, {0.5f, 1}, {0, y}, {kRowWidth, 60}), "YOUR NAME", 44, kGold);
    nameCaption->SetAlignment(TextAnchor::MiddleLeft);
    y -= 64;
    // Field and button share one line, each held by its outer edge. The field runs from -410 to
    // 190 and the button from 210 to 410, so together they match the width of the rows.
    RectTransform* fieldRect = Rect("NameField", window, {0.5f, 1}, {0, 1}, {-kRowWidth / 2, y}, {600, kRowHeight});
    AddImage(fieldRect, "rounded_rect", kField, true);
    auto* field = fieldRect->gameObject()->AddComponent<engine::ui::InputField>();
    Text* nameText = AddText(Rect("Text", fieldRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, kRowHeight}), "", 68, kWhite);
    nameText->SetAlignment(TextAnchor::MiddleLeft);
    field->SetTextComponent(nameText);
    // Same rectangle and alignment as the typed text, so the hint stands where the name will
    // appear.
    Text* placeholder = AddText(Rect("Placeholder", fieldRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, kRowHeight}),
                                "TYPE A NAME", 52, {1, 1, 1, 0.35f});
    placeholder->SetAlignment(TextAnchor::MiddleLeft);
    field->SetPlaceholder(placeholder);
    field->caretColor = kGold;
    popup->m_inputNameField = field;
    popup->m_inputNameBtn = AddButton(Rect("EditNameButton", window, {0.5f, 1}, {1, 1}, {kRowWidth / 2, y}, {200, kRowHeight}),
                                      kGreen, "EDIT", 56);
    y -= kRowHeight + 50;

    Text* label = nullptr;
    popup->m_vibrationBtn = SwitchRow(window, "VibrationButton", y, label);
    // `label` is reused by the later switches, so it must be stored before the next SwitchRow call
    // replaces it.
    popup->m_vibrationText = label;
    popup->m_vibrationImg = AddIcon(popup->m_vibrationBtn->m_animationTransform.get(), "State", "tick", {1, 0.5f}, {-80, 0}, 80, kWhite);
    auto& sprites = engine::ui::SpriteLibrary::Instance();
    // Both state pictures are looked up now, so the popup can swap the icon without knowing the
    // sprites' names. The icon starts as the tick, whatever the saved setting is.
    popup->m_vibrationON = sprites.Get("tick");
    popup->m_vibrationOFF = sprites.Get("cross");
    y -= kRowPitch;
    popup->m_soundBtn = SwitchRow(window, "SoundButton", y, label);
    popup->m_soundText = label;
    y -= kRowPitch;

    VolumeRow(window, "MusicVolume", y, popup->m_musicDownBtn, popup->m_musicUpBtn, popup->m_musicText, popup->m_musicFill);
    y -= kRowPitch;
    VolumeRow(window, "SfxVolume", y, popup->m_sfxDownBtn, popup->m_sfxUpBtn, popup->m_sfxText, popup->m_sfxFill);
    y -= kRowPitch;

    popup->m_reducedMotionBtn = SwitchRow(window, "ReducedMotionButton", y, label);
    popup->m_reducedMotionText = label;
    y -= kRowPitch;
    popup->m_paletteBtn = SwitchRow(window, "PaletteButton", y, label);
    popup->m_paletteText = label;
    // The three gameplay colours as portals and the mount show them, under the switch.
    y -= kRowHeight + 30;
    // The discs stand at -170, 0 and 170, and their order in m_paletteSwatches is the slot number.
    // They are white so that the popup can tint them. By now y is -1388, so they end at -1498 in a
    // window 1500 high: another row needs a taller window.
    for (int slot = 0; slot < 3; ++slot) {
        const std::string swatchName = "Swatch" + std::to_string(slot);
        popup->m_paletteSwatches.emplace_back(
            AddIcon(window, swatchName, "circle", {0.5f, 1}, {static_cast<float>(slot - 1) * 170.0f, y - 55}, 110, kWhite));
    }

    popup->m_blockClickGO = AddBlocker(root);
    return popup;
}

}  // namespace Quillo::Content
