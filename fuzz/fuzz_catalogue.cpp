// The asset catalogue's reader, with the real template registry: it must report, never crash, and
// whatever it accepted must be usable by the game's lookups.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "game/core/GameAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        Quillo::Content::GameContent::RegisterTemplates();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Quillo::GameAssets assets;
    // Themes are looked up beside the catalogue: in a folder that does not exist, only the text is read.
    assets.LoadFromJson(text, "/nonexistent-quillo-fuzz/catalogue.json");
    for (const char* name : {"Platform", "Slope", "Trap", "ColorPortal", ""}) (void)assets.GetGamePlayElements(name);
    (void)assets.theme();
    for (const auto& info : assets.unlockableContentInfoArray) (void)info.unlockableContentArray.size();
    return 0;
}
