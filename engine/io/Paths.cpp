/*
 * Works out the data and config folders from an override, the XDG variables or the home folder, in
 * that order, and creates them on the way out. Both folder queries pass through Resolve, so one
 * override, held in a function-local static, serves them both. The folders are not cached: a
 * change of override or environment shows in the next call.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace engine::io {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& Override() {
    static std::optional<fs::path> dir;
    return dir;
}

fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service, a stripped environment): ask the user database.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found left null when the user has no entry, so both are tested.
    // pw_dir points into buffer; the returned path copies it before buffer is freed.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        return found->pw_dir;
    }
    Log::Warning("no home folder known (HOME unset, no user entry): using the working folder");
    return fs::current_path();
}

// The base directory specification ignores relative values, so do we.
fs::path XdgBase(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && *value) {
        fs::path dir(value);
        if (dir.is_absolute()) return dir;
    }
    return HomeDir() / fallbackUnderHome;
}

fs::path Resolve(fs::path (*xdg)()) {
    fs::path dir = Override() ? *Override() : xdg();
    Paths::EnsureDir(dir);
    return dir;
}

}  // namespace

fs::path Paths::XdgDataDir() { return XdgBase("XDG_DATA_HOME", ".local/share") / kAppFolder; }
fs::path Paths::XdgConfigDir() { return XdgBase("XDG_CONFIG_HOME", ".config") / kAppFolder; }

fs::path Paths::DataDir() { return Resolve(&Paths::XdgDataDir); }
fs::path Paths::ConfigDir() { return Resolve(&Paths::XdgConfigDir); }

void Paths::SetDataDirOverride(const fs::path& dir) {
    if (dir.empty()) {
        Override().reset();
        return;
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    // With /srv as the working folder, "x/../save" is kept as /srv/save. If fs::absolute fails,
    // the path is normalised as given.
    Override() = (ec ? dir : absolute).lexically_normal();
}

std::optional<fs::path> Paths::DataDirOverride() { return Override(); }

fs::path Paths::ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool Paths::EnsureDir(const fs::path& dir) {
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so the outcome is read
    // from ec and is_directory instead.
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir, ec)) return true;
    // Every path query comes here: a folder that cannot be made is reported once a minute.
    Log::ErrorOncePerMinute("folder " + dir.string(),
                            fmt::format("could not create folder {}: {}", dir.string(),
                                        ec ? ec.message() : "a file of that name is in the way"));
    return false;
}

}  // namespace engine::io
