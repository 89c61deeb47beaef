#pragma once
// A modal window over the panels. Enabling its object announces it (the UI manager makes it the
// active popup), disabling announces its end (the manager shows the next queued popup).
#include <typeindex>
#include <typeinfo>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/GameConfig.h"
#include "game/core/Action.h"

namespace Quillo {
class GameAssets;
class GameDatas;
}  // namespace Quillo

namespace Quillo::UI {

class AUIManager;

class AUIPopup : public engine::Component {
public:
    static inline engine::Event<AUIPopup*> onPopupOpened;
    static inline engine::Event<AUIPopup*> onPopupClosed;
    // Run once when this popup is next disabled, then cleared.
    Action<> onClosed;

    // Authored.
    float m_showDuration = 0.4f;
    float m_hideDuration = 0.4f;
    engine::Ref<engine::GameObject> m_blockClickGO;  // optional

    AUIManager* UIManager() const { return m_UIManager.get(); }
    void SetUIManager(AUIManager* manager);

    static const GameConfig::GameSettings* gameConfig();
    static GameAssets* gameAssets();
    static GameDatas* gameData();

    bool CanClick() const;
    void SetCanClick(bool canClick);

    std::type_index GetType() const { return typeid(*this); }
    virtual bool IsClosable() const { return false; }
    // The device's back key while this popup is the active one, before the manager closes it when
    // it is closable.
    virtual void OnBackAction() {}
    virtual void ResetToHiddenValue() {}

    void ShowPopup(float delay, bool instant);
    void Close(float delay, bool instant);

    bool isShowing() const { return m_showRoutine.running(); }
    bool isHiding() const { return m_hideRoutine.running(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual engine::Routine ShowPopupCR(float delay, bool instant);
    virtual void OnShowFinished() { SetCanClick(true); }
    virtual engine::Routine HidePopupCR(float delay, bool instant);
    virtual void OnHideFinished() { gameObject()->SetActive(false); }

    engine::WaitForSeconds m_hideDurationWFS{0.4f};
    engine::WaitForSeconds m_showDurationWFS{0.4f};

private:
    void StopPopupRoutines();

    engine::RoutineHandle m_showRoutine;
    engine::RoutineHandle m_hideRoutine;
    engine::Ref<AUIManager> m_UIManager;
};

}  // namespace Quillo::UI
