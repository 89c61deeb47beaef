#pragma once
// Size of what the game draws into, in pixels (the drawable size, so high-DPI screens report real
// pixels). The platform writes it on start-up and on every resize; headless runs keep the default.
namespace engine {

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    static bool fullScreen() { return s_fullScreen; }

    // Written by the platform (and by tests that want another screen size).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { s_dpi = dpi; }
    static void SetFullScreenFlag(bool on) { s_fullScreen = on; }
    static void Reset();

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

private:
    static inline int s_width = kDefaultWidth;
    static inline int s_height = kDefaultHeight;
    static inline float s_dpi = 96.0f;
    static inline bool s_fullScreen = false;
};

}  // namespace engine
