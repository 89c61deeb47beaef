#pragma once
// The platform: SDL start-up and shut-down, the window and its GL context, the event pump, the
// audio device and the frame pacing. Everything here is optional for headless runs, which step the
// world on a virtual clock with the null renderer and never create a Platform.
//
//   engine::Platform platform;
//   if (!platform.Init(config)) return 1;
//   platform.Run(world);                                  // until the window closes
//   platform.RenderFramesToPng(world, 30, "shot.png");    // or: N frames, then a screenshot
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

class World;
class EventPump;
class GlBackend;
struct Image;

enum class GraphicsApi { Auto, OpenGL33, OpenGLES30 };

struct PlatformConfig {
    std::string title = "Quillo";
    int width = 540;   // window size in points (portrait)
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;     // no visible window (offscreen rendering, tests)
    bool resizable = true;
    bool highDpi = true;
    GraphicsApi api = GraphicsApi::Auto;  // Auto: GL 3.3 core, then GLES 3.0
    // SDL video driver, e.g. "offscreen" for rendering without a display; empty: SDL's choice
    // (or the SDL_VIDEODRIVER environment variable).
    std::string videoDriver;
    bool audio = true;     // open the audio device (muted when it cannot)
    bool renderer = true;  // create the GL context and install the GL backend (false: a plain window)
    // The 3D pass at this fraction of the window's pixels, scaled up under a full-resolution UI.
    float renderScale = 1.0f;
};

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // False (logged) when SDL, the window or the GL context cannot be made; everything made so
    // far is undone.
    bool Init(const PlatformConfig& config);
    void Shutdown();
    bool initialized() const { return m_initialized; }
    static Platform* Current();

    // One frame of `world`: real elapsed time, or exactly `fixedDelta` seconds when > 0; then waits
    // for the target frame rate (Time::targetFrameRate) unless vertical sync paces the frame.
    void RunFrame(World& world, double fixedDelta = 0);
    // Frames until a quit request (or `maxFrames` when >= 0); returns the number of frames run.
    long long Run(World& world, long long maxFrames = -1, double fixedDelta = 0);
    // Runs `frames` frames on a virtual clock (at least one), writes the last one to a PNG.
    bool RenderFramesToPng(World& world, int frames, const std::string& path, double frameSeconds = 1.0 / 60.0);

    // Called by the frame loop (PlatformSystem).
    void PumpEvents();
    void Present();

    // The next presented frame is also written to `path`; lastScreenshotOk() tells how it went.
    void RequestScreenshot(std::string path);
    bool lastScreenshotOk() const { return m_screenshotOk; }
    // The next presented frame is read back before the buffers swap (afterwards the back buffer
    // holds nothing defined); TakeCapture hands it over once.
    void RequestCapture() { m_captureRequested = true; }
    bool TakeCapture(Image& out);

    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }
    bool fullscreen() const { return m_fullscreen; }

    glm::ivec2 windowSize() const;    // points
    glm::ivec2 drawableSize() const;  // pixels
    SDL_Window* window() const { return m_window; }
    EventPump& events() { return *m_events; }
    // The GL backend of the current world's render system, or null.
    GlBackend* glBackend() const;
    bool isGles() const { return m_gles; }
    const std::string& videoDriver() const { return m_videoDriver; }

    // "540x960" -> 540, 960. False for anything else (sizes must be 1..16384).
    static bool ParseWindowSize(std::string_view text, int& width, int& height);

private:
    bool CreateWindowAndContext(const PlatformConfig& config, GraphicsApi api);
    bool CreatePlainWindow(const PlatformConfig& config);
    // Installs the event pump and the GL backend into `world` unless they are already there.
    void Attach(World& world);
    bool AttachedTo(World& world) const;
    void ApplySwapInterval();

    bool m_initialized = false;
    bool m_ownsSdl = false;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_gles = false;
    bool m_fullscreen = false;
    std::string m_videoDriver;
    std::unique_ptr<EventPump> m_events;
    bool m_wantRenderer = true;
    float m_renderScale = 1.0f;
    int m_swapInterval = -2;
    double m_lastFrameStart = -1;
    std::string m_screenshotPath;
    bool m_captureRequested = false;
    std::unique_ptr<Image> m_capture;
    bool m_screenshotOk = false;
};

}  // namespace engine
