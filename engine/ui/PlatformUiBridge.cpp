/*
 * Routes platform input into the UI event system and hands the UI's draw lists to the renderer.
 * Install gets or adds the world's bridge and connects it, ProcessInput then passes on changes of
 * drawable size, and the destructor takes out the sinks and the overlay source again.
 */
#include "engine/ui/PlatformUiBridge.h"

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

PlatformUiBridge& PlatformUiBridge::Install() {
    auto& bridge = World::Get().GetOrAddSystem<PlatformUiBridge>();
    bridge.Connect();
    return bridge;
}

PlatformUiBridge::PlatformUiBridge() = default;

PlatformUiBridge::~PlatformUiBridge() {
    // A bridge that never connected leaves the sinks alone, since it did not set them.
    if (m_connected) {
        Input::SetPointerSink(nullptr);
        Input::SetTextInputSink(nullptr);
        // The world is shutting down: only touch a render system that still exists.
        if (World::Exists()) {
            if (auto* render = World::Get().FindSystem<RenderSystem>()) render->SetOverlaySource(nullptr);
        }
    }
}

void PlatformUiBridge::Connect() {
    // Install can be called repeatedly on the same bridge; the wiring is done just once.
    if (m_connected) return;
    m_connected = true;
    EventSystem& events = EventSystem::Get();
    Input::SetPointerSink(&events);
    m_back = Input::onBackKey.Subscribe([] { EventSystem::Get().InjectKey(UIKey::Back); });
    // Keys typed go to a text field only while one has the focus.
    m_textActive = events.textInputActiveChanged.Subscribe(
        [](bool active) { Input::SetTextInputSink(active ? &EventSystem::Get() : nullptr); });
    RenderSystem::Get().SetOverlaySource(
        []() -> const std::vector<UIDrawList>& { return World::Get().GetOrAddSystem<UISystem>().BuildDrawLists(); });
}

void PlatformUiBridge::ProcessInput() {
    // The remembered size starts at 0 by 0, so the first nonzero screen size is passed on as a
    // change.
    if (Screen::width() != m_width || Screen::height() != m_height) {
        m_width = Screen::width();
        m_height = Screen::height();
        UISystem::Get().SetScreenSize({static_cast<float>(m_width), static_cast<float>(m_height)});
    }
}

}  // namespace engine::ui
