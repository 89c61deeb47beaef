// The preferences file: any bytes load without misbehaving, and whatever was kept survives a
// save and a reload exactly (same keys, same kinds, same bits).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <variant>

#include "engine/core/Log.h"
#include "engine/services/Preferences.h"

using engine::Preferences;

namespace {

bool SameValue(const Preferences::Value& a, const Preferences::Value& b) {
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    const float x = std::get<float>(a), y = std::get<float>(b);
    if (std::isnan(x)) return std::isnan(y);  // a NaN's payload is not kept
    return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Parsing only: nothing here touches the disk.
    Preferences prefs("fuzz/preferences.json");
    prefs.LoadFromText(text, "fuzz input");

    Preferences reloaded("fuzz/preferences.json");
    if (!reloaded.LoadFromText(prefs.ToText(), "saved text")) __builtin_trap();
    if (reloaded.size() != prefs.size()) __builtin_trap();
    auto a = prefs.entries().begin();
    for (auto b = reloaded.entries().begin(); b != reloaded.entries().end(); ++a, ++b) {
        if (a->first != b->first || !SameValue(a->second, b->second)) __builtin_trap();
    }
    return 0;
}
