// Feeds arbitrary bytes to the level and pattern readers and to the override parsers: they must
// report, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/level/GamePlayElementDictionary.h"
#include "game/level/LevelInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Patterns are looked up in a folder that does not exist: only the given text is read.
    Quillo::LevelLibrary library("/nonexistent-quillo-fuzz");
    if (auto pattern = library.ParsePattern(text, "fuzz-pattern.json", "fuzz")) {
        for (const auto& e : pattern->elements) (void)e.CompareTo(pattern->elements.front());
    }
    if (auto level = library.ParseLevel(text, "fuzz-level.json", "fuzz")) {
        Quillo::GamePlayElementInfo element;
        for (const auto& entry : level->patterns) entry.elementInfoOverrides.Apply(0, element);
    }
    (void)Quillo::GamePlayElementDictionary::ParseFrenchDecimal(text);
    (void)Quillo::GamePlayElementDictionary::ParseInteger(text);
    (void)Quillo::GamePlayElementDictionary::ParseBoolean(text);
    return 0;
}
