#pragma once
// Whole-file reads and crash-safe writes for everything the game keeps on disk.
// A write goes to a temporary file in the target's folder and is renamed over the target,
// so at every instant the target holds either the old or the new complete content.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// Writes `bytes` to `path` atomically and durably (temp file, fsync, rename, fsync of the folder).
// With `backupPath`, an existing target is first preserved there (hard link, or a copy where links
// are refused), replacing any older backup atomically as well. On failure, logs one error line
// naming the file and the reason, leaves the old file untouched and returns false.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     const std::optional<std::filesystem::path>& backupPath = std::nullopt);

// Files larger than this are refused by ReadFile: nothing we store comes close, and a hostile
// file must not exhaust memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t(64) << 20;

// The whole content, or nullopt (with the reason in *error when given). Does not log: a missing
// file is often normal and the caller knows how loud to be.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// True for a regular file (or a link to one).
bool FileExists(const std::filesystem::path& path);

// Renames a file we could not use to "<path>.bad-<UTC time>" so it is kept for inspection
// instead of being overwritten. Returns the new path, or nullopt (logged) when the rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

// Removes the file. True when it is gone afterwards, including when it never existed.
bool DeleteFile(const std::filesystem::path& path);

// Removes the temporary files that writes of `target` left behind when their process died
// mid-write: those whose writer process is no longer running, and this process's own (so call it
// before this process starts writing `target`). Returns how many were removed.
int RemoveStaleTempFiles(const std::filesystem::path& target);

// Test seam: the steps of WriteFileAtomic, in order. A hook installed with SetAtomicWriteHook is
// called before each step; returning false makes that step fail as an I/O error would, and a hook
// may also end the process there to simulate a crash.
enum class AtomicWriteStep {
    CreateTemp,
    WriteTemp,
    SyncTemp,
    LinkBackup,     // failure here falls back to CopyBackup
    CopyBackup,
    ReplaceBackup,
    ReplaceTarget,
    SyncFolder,
};
using AtomicWriteHook = std::function<bool(AtomicWriteStep)>;
void SetAtomicWriteHook(AtomicWriteHook hook);  // an empty hook removes it

}  // namespace engine::io
