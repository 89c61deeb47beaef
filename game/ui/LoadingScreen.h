#pragma once
// The splash and loading screen: one instance that survives scene loads (put it on a root object).
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/core/Singleton.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Quillo::UI {

class LoadingScreen : public Singleton<LoadingScreen> {
public:
    // Authored.
    engine::Ref<engine::GameObject> m_loader;
    engine::Ref<engine::ui::Text> m_loadingText;
    engine::ui::SpritePtr m_splashSprite;
    engine::Ref<engine::ui::Image> m_frontImg;
    engine::Ref<engine::ui::Image> m_backImg;

    static void ShowSplashScreen();
    // Waits until the splash has been up for the configured duration, then fades it away.
    static void HideSplashScreen();
    static void Show(std::string_view text);
    // Does nothing while the splash is up.
    static void Hide();
    static bool splashShown();

    void Awake() override;

private:
    engine::Routine HideSplashRoutine();
    void SetImagesActive(bool active);

    double m_splashTime = 0;
    bool m_splashShown = false;
    engine::Tween m_frontFade;
    engine::Tween m_backFade;
};

}  // namespace Quillo::UI
