#pragma once
// A full-screen black image that fades in and out on request (one per scene). The game's own
// screen changes use FXManager's fade instead.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"

namespace engine::ui {
class Image;
}

namespace Quillo::UI {

class BlackScreen : public Singleton<BlackScreen> {
public:
    engine::Ref<engine::ui::Image> m_image;  // defaults to the one on this object
    engine::Event<> onShowComplete;

    void Show(float fadeTime);
    void Hide(float fadeTime);

    void Awake() override;

private:
    engine::Tween m_fade;
};

}  // namespace Quillo::UI
