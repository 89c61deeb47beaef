#pragma once
// A full-screen screen of the UI (menu, HUD, win screen, shop...). The UI manager opens and closes
// it; the panel shows and hides its animated blocks, and blocks input while it hides.
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/GameConfig.h"
#include "game/core/Action.h"

namespace Quillo {
class GameAssets;
class GameDatas;
class MoveAndFadeRectTransform;
}  // namespace Quillo

namespace Quillo::UI {

class AUIManager;

class AUIPanel : public engine::Component {
public:
    // Run when the hide routine has finished (the manager chains the next panel's opening on it).
    Action<> OnCloseAnimationFinishedAction;

    // Authored.
    float m_showDuration = 0.4f;
    float m_hideDuration = 0.4f;
    std::vector<engine::Ref<MoveAndFadeRectTransform>> m_containerMoveArray;
    engine::Ref<engine::GameObject> m_blockClickGO;  // full-screen blocker: active means no input

    AUIManager* UIManager() const { return m_UIManager.get(); }
    void SetUIManager(AUIManager* manager);

    // Data the screens read; null before the application manager exists.
    static const GameConfig::GameSettings* gameConfig();
    static const GameConfig::ApplicationConfig* appConfig();
    static GameAssets* gameAssets();
    static GameDatas* gameData();

    bool CanClick() const;
    void SetCanClick(bool canClick);

    std::type_index GetType() const { return typeid(*this); }
    // What the device's back key may do on this panel; false keeps it here.
    virtual bool OnBackAction() { return true; }
    virtual void ResetToHiddenValue() { SetContainerVisible(false, true); }
    virtual void SetContainerVisible(bool visible, bool instant);

    void ShowPanel(float delay, bool instant);
    void HidePanel(float delay, bool instant);
    virtual void Close(float delay, bool instant) { HidePanel(delay, instant); }

    bool isShowing() const { return m_showRoutine.running(); }
    bool isHiding() const { return m_hideRoutine.running(); }

    void Awake() override;

protected:
    virtual engine::Routine ShowPanelCR(float delay, bool instant);
    virtual void OnShowFinished() { SetCanClick(true); }
    virtual engine::Routine HidePanelCR(float delay, bool instant);
    virtual void OnHideFinished();

    engine::WaitForSeconds m_hideDurationWFS{0.4f};
    engine::WaitForSeconds m_showDurationWFS{0.4f};

private:
    void StopPanelRoutines();

    engine::RoutineHandle m_showRoutine;
    engine::RoutineHandle m_hideRoutine;
    engine::Ref<AUIManager> m_UIManager;
};

}  // namespace Quillo::UI
