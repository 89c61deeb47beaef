#pragma once
// A stand-alone vibration toggle: its picture shows whether vibrations are on.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
}
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Scene::MainScene::UI {

class VibrateButton : public engine::Component {
public:
    // Authored.
    engine::ui::SpritePtr m_vibration;
    engine::ui::SpritePtr m_noVibration;
    engine::Ref<engine::ui::Image> m_image;
    engine::Ref<::Quillo::UI::PushButton> m_pushButton;

    void Awake() override;
    void Start() override { ShowState(); }
    void ShowState();
    void OnVibrateButtonClick();
};

}  // namespace Quillo::Scene::MainScene::UI
