#pragma once
// An overlay that lives beside the panels and popups (the currency bar, the options bar): the UI
// manager only shows or hides it, and the overlay decides what that means.
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quillo::UI {

class AUIManager;

class AUITopCanvas : public engine::Component {
public:
    AUIManager* UIManager() const { return m_UIManager.get(); }
    void SetUIManager(AUIManager* manager);

    virtual bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    std::type_index GetType() const { return typeid(*this); }

protected:
    bool m_visible = false;

private:
    engine::Ref<AUIManager> m_UIManager;
};

}  // namespace Quillo::UI
