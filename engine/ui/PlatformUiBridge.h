#pragma once
// Connects the platform layer to the UI canvas: pointer and text input go to the event system, the
// back key becomes a UI back key, the drawable size drives the canvas scaler, and the renderer
// draws the canvases on top of the 3D scene.
#include "engine/core/Event.h"
#include "engine/core/System.h"

namespace engine::ui {

class PlatformUiBridge : public EngineSystem {
public:
    // Installs the bridge into the current world (once).
    static PlatformUiBridge& Install();

    PlatformUiBridge();
    ~PlatformUiBridge() override;
    int order() const override { return -500; }  // after the event pump, before the UI event system
    void ProcessInput() override;

private:
    void Connect();
    bool m_connected = false;
    int m_width = 0, m_height = 0;
    Subscription m_back;
    Subscription m_textActive;
};

}  // namespace engine::ui
