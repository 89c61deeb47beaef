// The saved record's reader: any text either is refused with a reason or gives a record whose own
// JSON reads back to the same record, with every value in its range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/GameDatas.h"

using Saved = Quillo::GameDatas::SavedDatas;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Saved record;
    std::string error;
    std::vector<std::string> notes;
    if (!record.FromJson(text, error, &notes)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (record.keyCount < 0 || record.keyCount > Saved::kMaxKeyCount) __builtin_trap();
    if (!(record.levelGiftProgression >= 0.0f && record.levelGiftProgression <= 1.0f)) __builtin_trap();
    if (record.levelProgression < 0 || record.postGameLevelDoneCount < 0 || record.totalLevelDoneCount < 0) __builtin_trap();
    const std::string json = record.ToJson();
    Saved back;
    if (!back.FromJson(json, error) || back.ToJson() != json) __builtin_trap();
    return 0;
}
