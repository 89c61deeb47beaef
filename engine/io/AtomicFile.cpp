#include "engine/io/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::io {
namespace fs = std::filesystem;

namespace {

AtomicWriteHook& Hook() {
    static AtomicWriteHook hook;
    return hook;
}

// Runs the test hook; a refusal looks to the caller exactly like a failed system call.
bool Allowed(AtomicWriteStep step) {
    const AtomicWriteHook& hook = Hook();
    if (hook && !hook(step)) {
        errno = EIO;
        return false;
    }
    return true;
}

std::string ErrorText(int err) { return std::error_code(err, std::generic_category()).message(); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // close() can report a delayed write error (NFS and the like), so writers check it.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Removes a temporary file on every early return.
class TempFileGuard {
public:
    explicit TempFileGuard(fs::path path) : m_path(std::move(path)) {}
    ~TempFileGuard() {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void Release() { m_path.clear(); }

private:
    fs::path m_path;
};

fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// ".<name>.tmp-": what every temporary file of a target starts with; the writer's process id follows.
std::string TempPrefixFor(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }

// Same folder as the target so that the final rename never crosses file systems.
fs::path TempPathFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return FolderOf(target) / fmt::format("{}{}-{}", TempPrefixFor(target), ::getpid(), counter++);
}

// The writer's process id of a temporary file name "<prefix><pid>-<n>", or 0 when it is not one.
pid_t TempWriter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    long pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-') return 0;
    return static_cast<pid_t>(pid);
}

bool ProcessRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    // Some file systems cannot sync a directory at all; there is nothing better to do there.
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

struct Failure {
    std::string what;
    int err = 0;
};

// Reads errno before anything else can touch it.
Failure Failed(const char* what, const fs::path& path) {
    const int err = errno;
    return {what + path.string(), err};
}

struct FileSteps {
    AtomicWriteStep create, write, sync;
};

// Permission bits of an existing file, so a rewrite keeps a private file private.
std::optional<mode_t> ModeOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_mode & 07777;
}

// Creates `path` (which must not exist) with `bytes`, synced to disk.
std::optional<Failure> CreateSynced(const fs::path& path, std::string_view bytes, FileSteps steps,
                                    std::optional<mode_t> mode) {
    if (!Allowed(steps.create)) return Failed("cannot create ", path);
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) return Failed("cannot create ", path);
    if (mode) ::fchmod(fd.get(), *mode);  // best effort: the content matters more than the bits
    if (!Allowed(steps.write) || !WriteAll(fd.get(), bytes)) return Failed("cannot write ", path);
    if (!Allowed(steps.sync) || ::fsync(fd.get()) != 0) return Failed("cannot sync ", path);
    if (!fd.Close()) return Failed("cannot close ", path);
    return std::nullopt;
}

// Puts the current target at `backup`, replacing an older backup only once the new one is complete.
std::optional<Failure> PreserveAsBackup(const fs::path& target, const fs::path& backup) {
    const fs::path temp = TempPathFor(backup);
    TempFileGuard guard(temp);
    const bool linked = Allowed(AtomicWriteStep::LinkBackup) && ::link(target.c_str(), temp.c_str()) == 0;
    if (!linked) {
        // Hard links are refused on some file systems and across devices: copy instead.
        std::string readError;
        const std::optional<std::string> old = ReadFile(target, &readError);
        if (!old) return Failure{"cannot read the old file for the backup: " + readError, 0};
        constexpr FileSteps kCopy{AtomicWriteStep::CopyBackup, AtomicWriteStep::CopyBackup, AtomicWriteStep::CopyBackup};
        if (auto f = CreateSynced(temp, *old, kCopy, ModeOf(target))) return f;
    }
    if (!Allowed(AtomicWriteStep::ReplaceBackup) || ::rename(temp.c_str(), backup.c_str()) != 0) {
        return Failed("cannot rename the backup to ", backup);
    }
    // rename() between two links to one inode succeeds without doing anything; the guard then
    // removes the leftover name.
    SyncFolder(FolderOf(backup));
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, const std::optional<fs::path>& backupPath) {
    auto report = [&](const Failure& f) {
        // A full disk or a read-only folder fails every save alike: once a minute is enough.
        const std::string text = f.err != 0 ? fmt::format("could not write {}: {}: {}", path.string(), f.what, ErrorText(f.err))
                                            : fmt::format("could not write {}: {}", path.string(), f.what);
        Log::ErrorOncePerMinute("write " + path.string(), text);
        return false;
    };

    const fs::path temp = TempPathFor(path);
    TempFileGuard guard(temp);
    constexpr FileSteps kTemp{AtomicWriteStep::CreateTemp, AtomicWriteStep::WriteTemp, AtomicWriteStep::SyncTemp};
    if (auto f = CreateSynced(temp, bytes, kTemp, ModeOf(path))) return report(*f);

    if (backupPath && FileExists(path)) {
        if (auto f = PreserveAsBackup(path, *backupPath)) return report(*f);
    }

    if (!Allowed(AtomicWriteStep::ReplaceTarget) || ::rename(temp.c_str(), path.c_str()) != 0) {
        return report(Failed("cannot replace it with ", temp));
    }
    guard.Release();

    // The new content is in place either way; only its survival of a power cut is in doubt.
    if (!Allowed(AtomicWriteStep::SyncFolder) || !SyncFolder(FolderOf(path))) {
        Log::WarningF("wrote {} but could not sync its folder: {}", path.string(), ErrorText(errno));
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // O_NONBLOCK so that a FIFO planted at the path cannot hang us in open().
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return fail(ErrorText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(ErrorText(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxReadBytes) {
        return fail(fmt::format("file too large ({} bytes)", static_cast<std::uintmax_t>(st.st_size)));
    }

    std::string content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ErrorText(errno));
        }
        if (n == 0) break;
        // The size can change under us; keep the limit regardless.
        if (content.size() + static_cast<std::size_t>(n) > kMaxReadBytes) return fail("file too large");
        content.append(chunk, static_cast<std::size_t>(n));
    }
    return content;
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<fs::path> MoveAside(const fs::path& path) {
    const std::string base = path.string() + ".bad-" + UtcStamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        if (n > 1000) {
            Log::ErrorF("could not move {} aside: too many earlier copies", path.string());
            return std::nullopt;
        }
        aside = base + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        Log::ErrorF("could not move {} aside to {}: {}", path.string(), aside.string(), ErrorText(errno));
        return std::nullopt;
    }
    return aside;
}

bool DeleteFile(const fs::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::ErrorF("could not delete {}: {}", path.string(), ErrorText(errno));
    return false;
}

int RemoveStaleTempFiles(const fs::path& target) {
    const fs::path folder = FolderOf(target);
    const std::string prefix = TempPrefixFor(target);
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const pid_t writer = TempWriter(it->path().filename().string(), prefix);
        if (writer == 0 || (writer != ::getpid() && ProcessRunning(writer))) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0) Log::InfoF("removed {} unfinished temporary file{} of {}", removed, removed == 1 ? "" : "s", target.string());
    return removed;
}

void SetAtomicWriteHook(AtomicWriteHook hook) { Hook() = std::move(hook); }

}  // namespace engine::io
