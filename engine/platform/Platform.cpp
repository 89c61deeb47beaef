/*
 * Starts SDL, makes a window with or without a GL context, and steps a world frame by frame. Init
 * wires up the event pump, pads and audio and registers this object as the current platform.
 * RunFrame attaches the platform to the world if needed, steps it, then paces the loop.
 * PlatformSystem calls PumpEvents and Present, and Present serves pending screenshot and capture
 * requests just before the swap. Shutdown takes everything down while the things it depends on
 * still exist.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include <SDL.h>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/World.h"
#include "engine/services/PlatformServices.h"

namespace engine {

namespace {
// Set at the end of a successful Init and cleared by Shutdown, so a failed Init doesn't block a
// later one.
Platform* g_current = nullptr;
// SDL counts each subsystem's starts, so the same mask must go to SDL_InitSubSystem and
// SDL_QuitSubSystem.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER;

Uint32 WindowFlags(const PlatformConfig& config) {
    Uint32 flags = 0;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop variant keeps the display's current mode and makes the window cover it.
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return flags;
}

// Seconds from an arbitrary start point; only differences between two calls mean anything.
double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }
}  // namespace

Platform::Platform() : m_events(std::make_unique<EventPump>()) {}

Platform::~Platform() { Shutdown(); }

Platform* Platform::Current() { return g_current; }

bool Platform::ParseWindowSize(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // Both numbers must use up their whole part: "540x960px" stops at the p and "540x" has no
    // digits, so both fail. The outputs are written only once every check has passed.
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != text.data() + text.size()) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

bool Platform::Init(const PlatformConfig& config) {
    // A second Init on a running platform succeeds but ignores the new config.
    if (m_initialized) return true;
    if (g_current) {
        Log::Error("Platform - only one platform can run at a time");
        return false;
    }
    // Hints go in before SDL_InitSubSystem, because the subsystems read them as they start.
    if (!config.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, config.videoDriver.c_str());
    // Touches are handled as touches; synthetic mouse events would press UI buttons twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Pads keep working while the window has no focus (hidden test windows never get it).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Android's back button then arrives as a key event instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Must be asked before anything starts. If SDL was already running, someone else owns it, and
    // only the subsystems started here are released.
    m_ownsSdl = SDL_WasInit(0) == 0;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error(std::string("Platform - SDL could not start: ") + SDL_GetError());
        if (m_ownsSdl) SDL_Quit();
        return false;
    }
    m_videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    m_wantRenderer = config.renderer;
    m_renderScale = config.renderScale;

    bool ok = false;
    if (!config.renderer) {
        ok = CreatePlainWindow(config);
    } else if (config.api == GraphicsApi::Auto) {
        // ES is tried only after desktop GL fails; the failed try destroys its own window, so the
        // second starts with none.
        ok = CreateWindowAndContext(config, GraphicsApi::OpenGL33) || CreateWindowAndContext(config, GraphicsApi::OpenGLES30);
    } else {
        ok = CreateWindowAndContext(config, config.api);
    }
    if (!ok) {
        Log::Error(std::string(config.renderer ? "Platform - no window with an OpenGL 3.3 or ES 3.0 context: " : "Platform - no window: ") +
                   SDL_GetError());
        SDL_QuitSubSystem(kSubsystems);
        if (m_ownsSdl) SDL_Quit();
        return false;
    }
    m_fullscreen = config.fullscreen;
    Screen::SetFullScreenFlag(m_fullscreen);
    float ddpi = 0;
    // Uses display 0's diagonal DPI; if SDL can't tell, Screen keeps the value it has.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    m_events->SetWindow(m_window);
    m_events->onToggleFullscreen = [this] { ToggleFullscreen(); };
    m_events->gamepad().OpenPresent();
    // Input keeps its own count, so it is copied once the pads already present have been opened.
    Input::state().gamepadCount = m_events->gamepad().count();
    if (config.audio) AudioOutput::Main().Open();

    // A desktop has a browser to hand web addresses to; the offscreen and dummy drivers have none.
    if (m_videoDriver != "offscreen" && m_videoDriver != "dummy") {
        UrlOpener::Get().SetBackend([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    }

    g_current = this;
    m_initialized = true;
    // Comes after the context is made; with a plain window it does nothing.
    ApplySwapInterval();
    Log::Info("Platform - " + m_videoDriver + " video, " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
              " pixels");
    // If no world exists yet, RunFrame attaches on its first frame.
    if (World::Exists()) Attach(World::Get());
    return true;
}

bool Platform::CreatePlainWindow(const PlatformConfig& config) {
    // Sizes below 1 are raised to 1.
    m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, config.width),
                                std::max(1, config.height), WindowFlags(config));
    return m_window != nullptr;
}

bool Platform::CreateWindowAndContext(const PlatformConfig& config, GraphicsApi api) {
    // Clears what an earlier attempt set, so its profile and version don't carry over. The
    // attributes must be set before SDL_CreateWindow, which picks the pixel format from them.
    SDL_GL_ResetAttributes();
    // Ask for RGBA8 outright: Mesa offers 10:10:10:2 configs first, which would leave 2 alpha bits.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (api == GraphicsApi::OpenGLES30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | WindowFlags(config);
    m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, config.width),
                                std::max(1, config.height), flags);
    if (!m_window) return false;
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    m_gles = api == GraphicsApi::OpenGLES30;
    return true;
}

// A world whose PlatformSystem is detached, or belongs to another platform, counts as not
// attached.
bool Platform::AttachedTo(World& world) const {
    const auto* sys = world.FindSystem<PlatformSystem>();
    return sys && sys->platform() == this;
}

void Platform::Attach(World& world) {
    // Worlds come and go (tests, tools); each gets its own systems, so ask the world, never
    // remember one by address.
    world.GetOrAddSystem<PlatformSystem>().Attach(this);
    if (!m_wantRenderer) return;
    RenderSystem& rs = world.GetOrAddSystem<RenderSystem>();
    // A GL backend already in place is kept, so attaching again doesn't rebuild it.
    if (dynamic_cast<GlBackend*>(&rs.backend())) return;
    auto gl = std::make_unique<GlBackend>();
    // Started before it is handed over, so on failure the world keeps its old backend.
    // PlatformSystem is attached by then, so RunFrame doesn't retry every frame.
    if (!gl->Init()) {
        Log::Error("Platform - the GL renderer could not start; drawing nothing");
        return;
    }
    gl->SetRenderScale(m_renderScale);
    rs.SetBackend(std::move(gl));
}

GlBackend* Platform::glBackend() const {
    // Also null when the render system runs some other backend.
    if (!m_initialized || !World::Exists()) return nullptr;
    auto* rs = World::Get().FindSystem<RenderSystem>();
    return rs ? dynamic_cast<GlBackend*>(&rs->backend()) : nullptr;
}

void Platform::Shutdown() {
    if (!m_initialized) return;
    // The GL backend must go while its context still exists.
    if (World::Exists()) {
        World& w = World::Get();
        // Detaches only if the system still points here, leaving another platform's link alone.
        if (auto* sys = w.FindSystem<PlatformSystem>(); sys && sys->platform() == this) sys->Attach(nullptr);
        if (auto* rs = w.FindSystem<RenderSystem>(); rs && dynamic_cast<GlBackend*>(&rs->backend())) rs->SetBackend(nullptr);
    }
    // Has to run while SDL video is up, since the sink setter skips SDL's text input call
    // otherwise.
    Input::SetTextInputSink(nullptr);
    UrlOpener::Get().SetBackend(nullptr);
    AudioOutput::Main().Close();
    // Pads are closed before the controller subsystem that owns their handles quits.
    m_events->gamepad().CloseAll();
    m_events->SetWindow(nullptr);
    Input::state().gamepadCount = 0;
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    m_context = nullptr;
    m_window = nullptr;
    SDL_QuitSubSystem(kSubsystems);
    if (m_ownsSdl) SDL_Quit();
    m_initialized = false;
    // -2 matches neither 0 nor 1, so the next Init applies the interval to its new context.
    m_swapInterval = -2;
    g_current = nullptr;
}

void Platform::ApplySwapInterval() {
    const int want = Time::vSyncCount() > 0 ? 1 : 0;
    // Runs every frame, so it returns early unless the vertical sync setting has changed.
    if (want == m_swapInterval || !m_context) return;
    m_swapInterval = want;
    if (SDL_GL_SetSwapInterval(want) != 0 && want) Log::Warning("Platform - vertical sync is not available");
}

void Platform::PumpEvents() {
    if (!m_initialized) return;
    m_events->Pump();
}

void Platform::Present() {
    if (!m_initialized) return;
    // One readback serves both kinds of request.
    if (m_captureRequested || !m_screenshotPath.empty()) {
        auto img = std::make_unique<Image>();
        const bool read = RenderSystem::Get().ReadPixels(nullptr, *img);
        if (!m_screenshotPath.empty()) {
            // Writing the PNG comes before the capture below, which moves the image away.
            m_screenshotOk = read && Screenshot::WritePng(m_screenshotPath, *img);
            if (!read) Log::Error("Platform - the renderer had no pixels for " + m_screenshotPath);
            m_screenshotPath.clear();
        }
        if (m_captureRequested && read) m_capture = std::move(img);
        m_captureRequested = false;
    }
    if (m_window && m_context) SDL_GL_SwapWindow(m_window);
}

bool Platform::TakeCapture(Image& out) {
    if (!m_capture) return false;
    out = std::move(*m_capture);
    // Emptied so that a second call returns false until another capture is made.
    m_capture.reset();
    return true;
}

void Platform::RequestScreenshot(std::string path) {
    m_screenshotPath = std::move(path);
    // Reset so an earlier shot's success isn't taken for this one's.
    m_screenshotOk = false;
}

void Platform::RunFrame(World& world, double fixedDelta) {
    if (m_initialized && !AttachedTo(world)) Attach(world);
    const double start = Now();
    // Measured from start to start, so the wait at the end of the previous frame is included. The
    // first frame has nothing to measure from and assumes 1/60 s.
    const double dt = fixedDelta > 0 ? fixedDelta : (m_lastFrameStart < 0 ? 1.0 / 60.0 : start - m_lastFrameStart);
    m_lastFrameStart = start;
    world.Step(dt);
    // Without Init the world is still stepped, only without any pacing.
    if (!m_initialized) return;
    ApplySwapInterval();
    if (m_events->minimized()) {
        // Nothing is visible: keep the loop alive but cheap.
        SDL_Delay(50);
        return;
    }
    const int fps = Time::targetFrameRate();
    // A fixed step runs as fast as it can, and with vertical sync the buffer swap does the
    // waiting.
    if (fixedDelta > 0 || m_swapInterval > 0 || fps <= 0) return;
    // Counted from the frame's start, so the step's own time is part of the budget. At 60 fps a 6
    // ms step leaves about 10.7 ms: the loop sleeps 9 ms, then spins through the last 1.7 ms or
    // so.
    const double deadline = start + 1.0 / fps;
    for (double now = Now(); now < deadline; now = Now()) {
        const double left = deadline - now;
        // Sleep most of the wait, spin the last millisecond: SDL_Delay is only millisecond-accurate.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
}

long long Platform::Run(World& world, long long maxFrames, double fixedDelta) {
    long long frames = 0;
    // A negative maxFrames means no limit. The frame in which the quit is requested still counts.
    while (!world.quitRequested() && (maxFrames < 0 || frames < maxFrames)) {
        RunFrame(world, fixedDelta);
        ++frames;
    }
    return frames;
}

bool Platform::RenderFramesToPng(World& world, int frames, const std::string& path, double frameSeconds) {
    if (!m_initialized || !m_wantRenderer) {
        Log::Error("Platform - a screenshot needs the platform started with its renderer");
        return false;
    }
    frames = std::max(1, frames);
    for (int i = 0; i < frames; ++i) {
        // Requested just before the last frame, because the next Present uses up the request.
        if (i == frames - 1) RequestScreenshot(path);
        RunFrame(world, frameSeconds > 0 ? frameSeconds : 1.0 / 60.0);
        // A quit during the last frame is accepted, and the screenshot's own result decides the
        // return value.
        if (world.quitRequested() && i < frames - 1) {
            Log::Error("Platform - the game quit after " + std::to_string(i + 1) + " frames, before the screenshot");
            m_screenshotPath.clear();
            return false;
        }
    }
    return m_screenshotOk;
}

void Platform::SetFullscreen(bool on) {
    if (!m_window) return;
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Platform - fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    // Updated only after SDL agrees, so ToggleFullscreen still flips from the actual mode after a
    // failure.
    m_fullscreen = on;
    Screen::SetFullScreenFlag(on);
    m_events->RefreshMetrics();
}

glm::ivec2 Platform::windowSize() const {
    int w = 0, h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    return {w, h};
}

glm::ivec2 Platform::drawableSize() const {
    int w = 0, h = 0;
    // Can exceed windowSize on a high-DPI display: at a scale of 2, a 540x960 window has 1080x1920
    // pixels.
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

}  // namespace engine
