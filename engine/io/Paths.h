#pragma once
// Where the game keeps its files: progress in the XDG data folder, preferences in the XDG config
// folder, both under "quillo". A data-dir override (the game's --data-dir) puts everything in one
// folder, which is what tests and side-by-side installs want.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::io {

class Paths {
public:
    static constexpr std::string_view kAppFolder = "quillo";

    // The folders, created when missing (a failure is logged and the path still returned, so the
    // write that follows reports its own error).
    static std::filesystem::path DataDir();
    static std::filesystem::path ConfigDir();

    // Where the given file of each kind lives.
    static std::filesystem::path DataFile(std::string_view name) { return DataDir() / name; }
    static std::filesystem::path ConfigFile(std::string_view name) { return ConfigDir() / name; }

    // Both folders become `dir` (made absolute now, so a later change of working folder does not move
    // them). An empty path removes the override.
    static void SetDataDirOverride(const std::filesystem::path& dir);
    static void ClearDataDirOverride() { SetDataDirOverride({}); }
    static std::optional<std::filesystem::path> DataDirOverride();

    // The folders as the environment says, without the override and without creating anything.
    static std::filesystem::path XdgDataDir();
    static std::filesystem::path XdgConfigDir();

    // Creates `dir` and its parents; false (logged) when that fails.
    static bool EnsureDir(const std::filesystem::path& dir);

    // The folder holding the running program, symbolic links resolved; empty when the system does
    // not say. An installed game finds its read-only files relative to it.
    static std::filesystem::path ExecutableDir();
};

}  // namespace engine::io
