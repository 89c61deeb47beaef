#pragma once
// Boots the real main scene headless, in a private data folder, with a fixed wall clock.
#include <cstdint>
#include <memory>

#include "content/GameContent.h"
#include "engine/scene/World.h"
#include "tests/engine/io/TempDir.h"

namespace engine {
class Component;
}
namespace Quillo {
class ApplicationManager;
class AutoPlayer;
class GameDatas;
}  // namespace Quillo

namespace Quillo::test {

// 2026-12-22 12:00:00 UTC.
inline constexpr std::int64_t kDefaultNow = 1798027200;

class GameHarness {
public:
    explicit GameHarness(std::int64_t utcNow = kDefaultNow);
    ~GameHarness();

    // Loads the main scene; the application manager's creation runs now, its start on the first frame.
    void Boot();
    void Frames(int n) { world.Run(n); }
    void Seconds(double s) { world.Run(static_cast<int>(s * 60.0 + 0.5)); }
    // Steps until the load routine has run its launch check (at most a few frames). The day's gift
    // then counts as taken, so its popup does not cover the home screen, unless `offerDailyGift`.
    void BootAndSettle(bool offerDailyGift = false);

    // A finger pressed and lifted at the centre of `target`'s rectangle, as a player taps a button.
    static void Tap(const engine::Component* target);

    // The autoplay bot with the screen pilot that presses the screens' buttons for it, as
    // `quillo --autoplay` plays.
    static AutoPlayer* AddBot();

    ApplicationManager& app() const;
    GameDatas& datas() const { return *content.datas; }
    const std::filesystem::path& dataDir() const { return dir.path(); }

    engine::test::TempDir dir;
    engine::World world;
    Content::GameContent content;
};

}  // namespace Quillo::test
