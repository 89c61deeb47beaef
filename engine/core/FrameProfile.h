#pragma once
// Where a frame's time goes, by a few coarse sections (physics, rendering, the bot), for the
// measuring tools. Off by default: a disabled scope costs one branch. Sections may nest; each
// counts its own wall time, so a caller subtracts nested sections where it wants exclusive time.
//
//   engine::FrameProfile::SetEnabled(true);
//   { engine::ProfileScope s(engine::ProfileSection::Physics); ... }
//   engine::FrameProfile::TakeFrame(out);   // nanoseconds per section since the last take
#include <array>
#include <chrono>
#include <cstdint>

namespace engine {

enum class ProfileSection { Frame, Physics, Render, Bot, Count };

class FrameProfile {
public:
    using Totals = std::array<std::int64_t, static_cast<int>(ProfileSection::Count)>;
    static void SetEnabled(bool on) { s_enabled = on; }
    static bool enabled() { return s_enabled; }
    static void Add(ProfileSection s, std::int64_t ns) { s_totals[static_cast<int>(s)] += ns; }
    // Hands over the totals gathered since the last call and starts again from zero.
    static Totals TakeFrame() {
        Totals t = s_totals;
        s_totals = {};
        return t;
    }

private:
    static inline bool s_enabled = false;
    static inline Totals s_totals{};
};

class ProfileScope {
public:
    explicit ProfileScope(ProfileSection s) : m_section(s), m_on(FrameProfile::enabled()) {
        if (m_on) m_start = std::chrono::steady_clock::now();
    }
    ~ProfileScope() {
        if (m_on) {
            FrameProfile::Add(m_section,
                              std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start).count());
        }
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    ProfileSection m_section;
    bool m_on;
    std::chrono::steady_clock::time_point m_start{};
};

}  // namespace engine
