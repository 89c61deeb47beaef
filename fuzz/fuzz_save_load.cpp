// The whole load of the saved progress, from a save file and its backup: whatever the two files
// hold, the load gives a record and leaves nothing it could not use under the save's name, and what
// it rewrote loads again as the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "game/core/GameDatas.h"

using Saved = Quillo::GameDatas::SavedDatas;

namespace {

void Put(const std::filesystem::path& p, std::string_view bytes) {
    if (!engine::io::WriteFileAtomic(p, bytes)) __builtin_trap();
}

}  // namespace

// Input: the save file's bytes, then optionally "\n@@backup@@\n" and the backup's bytes. A leading
// '!' leaves the save missing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSplit = "\n@@backup@@\n";
    std::string_view save = input, backup;
    bool hasBackup = false;
    if (const auto at = input.find(kSplit); at != std::string_view::npos) {
        save = input.substr(0, at);
        backup = input.substr(at + kSplit.size());
        hasBackup = true;
    }
    const bool saveMissing = !save.empty() && save.front() == '!';

    engine::io::TempDir dir;
    engine::io::Paths::SetDataDirOverride(dir.path());
    if (!saveMissing) Put(Saved::path(), save);
    if (hasBackup) Put(Saved::backupPath(), backup);

    const Saved loaded = Saved::LoadDatas();
    if (engine::io::FileExists(Saved::path())) {
        // Whatever is under the save's name now must load as exactly what we got.
        engine::Log::SetConsoleEnabled(false);
        const Saved again = Saved::LoadDatas();
        if (again.ToJson() != loaded.ToJson()) __builtin_trap();
    }
    engine::io::Paths::SetDataDirOverride({});
    return 0;
}
