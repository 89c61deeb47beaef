// Feeds arbitrary bytes to the configuration loader: it must report, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;

    Quillo::GameConfig config;
    config.LoadFromJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // Whatever was accepted must be usable.
    volatile float sink = config.game.finisherRoadWidthCurve.Evaluate(0.5f) +
                          config.game.finisherRoadLeftWidthCurve.Evaluate(0.25f) +
                          config.game.finisherRoadRightWidthCurve.Evaluate(0.75f);
    (void)sink;
    config.Inititialize();
    return 0;
}
