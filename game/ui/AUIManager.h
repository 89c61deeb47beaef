#pragma once
// One per scene, on the scene's UI canvas: knows the scene's panels, popups and top canvases by
// class, opens and closes them, keeps the panel history the back key walks, keeps at most one
// active popup with a queue of those waiting, and shows the blocking processing overlay.
//
// Asking for a class that is not registered logs
//   "<manager class> - Do not have panel [<class>]."   (popup, topCanvas likewise)
// and returns null: the caller does not go on.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class Canvas;
}
namespace Quillo::Scene {
class ASceneManager;
}

namespace Quillo::UI {

class AUIPanel;
class AUIPopup;
class AUITopCanvas;
class ProcessingPopup;

class AUIManager : public engine::Component {
public:
    // Raised each time a panel or a popup of any manager is shown, with its class (run statistics
    // list them in order).
    static inline engine::Event<std::type_index> onScreenShown;

    // Last in, first out; indexing counts from the bottom.
    template <typename T>
    class Stack {
    public:
        void Push(const T& item) { m_items.push_back(item); }
        T Pop() {
            T item = m_items.back();
            m_items.pop_back();
            return item;
        }
        const T& Peek() const { return m_items.back(); }
        void Remove(const T& item) {
            if (auto it = std::find(m_items.begin(), m_items.end(), item); it != m_items.end()) m_items.erase(it);
        }
        void Clear() { m_items.clear(); }
        int Count() const { return static_cast<int>(m_items.size()); }
        const T& operator[](int i) const { return m_items.at(static_cast<std::size_t>(i)); }
        auto begin() const { return m_items.begin(); }
        auto end() const { return m_items.end(); }

    private:
        std::vector<T> m_items;
    };

    template <typename V>
    using Registry = std::map<std::type_index, engine::Ref<V>>;

    // Authored.
    std::vector<engine::Ref<AUIPanel>> m_panels;
    std::vector<engine::Ref<AUIPopup>> m_popups;
    std::vector<engine::Ref<AUITopCanvas>> m_topCanvases;
    engine::Ref<ProcessingPopup> m_processingPopup;

    Scene::ASceneManager* sceneManager() const { return m_sceneManager.get(); }
    void SetSceneManager(Scene::ASceneManager* manager);
    const Registry<AUIPanel>& panels() const { return m_panelMap; }
    const Stack<std::type_index>& previousPanels() const { return m_previousPanels; }
    AUIPanel* currentPanel() const { return m_currentPanel.get(); }
    AUIPanel* rootPanel() const { return m_rootPanel.get(); }
    const Registry<AUIPopup>& popups() const { return m_popupMap; }
    AUIPopup* activePopup() const { return m_activePopup.get(); }
    engine::ui::Canvas* canvas() const { return m_canvas.get(); }
    const Registry<AUITopCanvas>& topCanvases() const { return m_topCanvasMap; }
    // The full class name of this manager, as its messages print it.
    std::string FullName() const;
    // False when a list held one class twice: the manager then stopped building its registries.
    bool created() const { return m_created; }

    // ---- panels ----
    // `additive` leaves the current panel open under the new one; `pushHistory` remembers it for
    // the back key (and, without `additive`, closes it). Unless `closePreviousInstant` or
    // `closeAndOpenSimultaneous`, the new panel opens only once the current one has hidden.
    AUIPanel* OpenPanel(std::type_index type, float showDelay, bool showInstant, bool pushHistory, bool additive,
                        bool closePreviousInstant, bool closeAndOpenSimultaneous);
    AUIPanel* OpenPanel(AUIPanel* panel, float showDelay, bool showInstant, bool pushHistory, bool additive,
                        bool closePreviousInstant, bool closeAndOpenSimultaneous);
    template <typename T>
    T* OpenPanel(float showDelay, bool showInstant, bool pushHistory, bool additive, bool closePreviousInstant,
                 bool closeAndOpenSimultaneous) {
        return static_cast<T*>(OpenPanel(typeid(T), showDelay, showInstant, pushHistory, additive,
                                         closePreviousInstant, closeAndOpenSimultaneous));
    }
    // Switches to the panel behind the full-screen fade; `onFadeInComplete` runs while the screen is
    // covered (the end screens load the next level there).
    AUIPanel* OpenPanelWithFade(std::type_index type, std::function<void()> onFadeInComplete, float showDelay,
                                bool showInstantAfterFade, bool pushHistory);
    template <typename T>
    T* OpenPanelWithFade(std::function<void()> onFadeInComplete = {}, float showDelay = 0,
                         bool showInstantAfterFade = false, bool pushHistory = true) {
        return static_cast<T*>(
            OpenPanelWithFade(typeid(T), std::move(onFadeInComplete), showDelay, showInstantAfterFade, pushHistory));
    }
    // Activates the panel's object without touching the current panel or the history.
    AUIPanel* OpenPanelAllTime(std::type_index type);
    template <typename T>
    T* OpenPanelAllTime() {
        return static_cast<T*>(OpenPanelAllTime(typeid(T)));
    }
    void ClosePanel(std::type_index type);
    template <typename T>
    void ClosePanel() {
        ClosePanel(typeid(T));
    }
    AUIPanel* GetPanel(std::type_index type) const;
    template <typename T>
    T* GetPanel() const {
        return static_cast<T*>(GetPanel(typeid(T)));
    }
    void ReOpenPreviousPanel();
    void SetCurrentPanelAsRoot();
    // The device's back key.
    void Back(bool force = false);

    // ---- popups ----
    // Shows the popup, or queues it behind the active one.
    AUIPopup* OpenPopup(std::type_index type, float showDelay = 0, bool showInstant = false);
    AUIPopup* OpenPopup(AUIPopup* popup, float showDelay = 0, bool showInstant = false);
    template <typename T>
    T* OpenPopup(float showDelay = 0, bool showInstant = false) {
        return static_cast<T*>(OpenPopup(typeid(T), showDelay, showInstant));
    }
    void ClosePopup(std::type_index type, float delay = 0, bool instant = false);
    template <typename T>
    void ClosePopup(float delay = 0, bool instant = false) {
        ClosePopup(typeid(T), delay, instant);
    }
    void CloseActivePopup(bool forceClose = false);
    AUIPopup* GetPopup(std::type_index type) const;
    template <typename T>
    T* GetPopup() const {
        return static_cast<T*>(GetPopup(typeid(T)));
    }
    int queuedPopupCount() const { return static_cast<int>(m_succesivePopups.size()); }
    void OpenProcessingPopup(std::string_view message);
    void CloseProcessingPopup();

    // ---- top canvases ----
    AUITopCanvas* ShowTopCanvas(std::type_index type);
    AUITopCanvas* ShowTopCanvas(AUITopCanvas* topCanvas);
    template <typename T>
    T* ShowTopCanvas() {
        return static_cast<T*>(ShowTopCanvas(typeid(T)));
    }
    void HideTopCanvas(std::type_index type);
    template <typename T>
    void HideTopCanvas() {
        HideTopCanvas(typeid(T));
    }
    AUITopCanvas* GetTopCanvas(std::type_index type) const;
    template <typename T>
    T* GetTopCanvas() const {
        return static_cast<T*>(GetTopCanvas(typeid(T)));
    }

    void Awake() override;
    void Start() override {}
    void Update() override;
    void OnDestroy() override;

protected:
    virtual void OnLeaveRootPanel() {}
    virtual void OnBackPreviousPanel() { ReOpenPreviousPanel(); }

private:
    void SetActivePopup(AUIPopup* popup);
    void OnPopupClosed(AUIPopup* popup);
    AUIPopup* ShowPopupNow(AUIPopup* popup, float showDelay, bool showInstant);
    void Missing(std::string_view what, std::type_index type) const;
    bool IsQueued(const AUIPopup* popup) const;

    Registry<AUIPanel> m_panelMap;
    Registry<AUIPopup> m_popupMap;
    Registry<AUITopCanvas> m_topCanvasMap;
    Stack<std::type_index> m_previousPanels;
    std::vector<engine::Ref<AUIPopup>> m_succesivePopups;
    engine::Ref<AUIPanel> m_currentPanel;
    engine::Ref<AUIPanel> m_rootPanel;
    engine::Ref<AUIPopup> m_activePopup;
    engine::Ref<engine::ui::Canvas> m_canvas;
    engine::Ref<Scene::ASceneManager> m_sceneManager;
    engine::Subscription m_popupOpenedSubscription;
    engine::Subscription m_popupClosedSubscription;
    bool m_backPressed = false;
    bool m_created = false;
};

}  // namespace Quillo::UI
