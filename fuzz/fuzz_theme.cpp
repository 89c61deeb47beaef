// A theme file and a scenery settings file read from the same bytes: both must report, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "game/core/EnviroGeneratorSettings.h"
#include "game/core/ThemeProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        Quillo::Content::GameContent::RegisterTemplates();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::io::JsonReader::Json root;
    if (!engine::io::JsonReader::Parse(text, "fuzz-theme.json", root)) return 0;
    {
        // A settings file it names is looked up beside it, in a folder that does not exist.
        engine::io::JsonReader r(root, "/nonexistent-quillo-fuzz/themes/fuzz-theme.json");
        Quillo::ThemeProfile theme;
        theme.Read(r);
        for (int i = -1; i < 4; ++i) (void)theme.Preset(i);
    }
    {
        engine::io::JsonReader r(root, "fuzz-settings.json");
        Quillo::EnviroGeneratorSettings settings;
        settings.Read(r);
    }
    return 0;
}
