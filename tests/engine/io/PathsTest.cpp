/*
 * Checks which folders are chosen for data and configuration under different environment variables
 * and under an override. Each test has a temporary directory with HOME pointing into it, so
 * default locations resolve there. The environment, the override and the working directory belong
 * to the whole process, so the tests put them back for whichever test runs next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "tests/engine/io/TempDir.h"

using engine::io::Paths;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvVar {
public:
    // A null value unsets the variable. The old value is copied because the pointer from getenv
    // may go stale once the variable is changed.
    EnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable was not set before, which differs from set but empty,
    // so it is unset again.
    ~EnvVar() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Not copied, so the name must outlive this object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::ClearDataDirOverride(); }
    void TearDown() override { Paths::ClearDataDirOverride(); }
    // Must stay above home, whose initializer uses it. Members are destroyed in reverse, so HOME
    // is restored before the directory object goes.
    engine::test::TempDir dir;
    EnvVar home{"HOME", (dir / "home").c_str()};
};

}  // namespace

TEST_F(PathsTest, FollowsTheXdgVariablesAndCreatesTheFolders) {
    struct Case {
        const char* name;
        std::optional<std::string> dataHome, configHome;
        fs::path data, config;
    };
    const Case cases[] = {
        {"unset", std::nullopt, std::nullopt, dir / "home/.local/share/quillo", dir / "home/.config/quillo"},
        {"empty", "", "", dir / "home/.local/share/quillo", dir / "home/.config/quillo"},
        {"absolute", (dir / "d").string(), (dir / "c").string(), dir / "d/quillo", dir / "c/quillo"},
        {"relative ones are ignored", "d", "c", dir / "home/.local/share/quillo", dir / "home/.config/quillo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing optional becomes a null pointer and unsets the variable, while "" sets it to
        // empty. Both must lead to the folders under HOME.
        EnvVar data("XDG_DATA_HOME", c.dataHome ? c.dataHome->c_str() : nullptr);
        EnvVar config("XDG_CONFIG_HOME", c.configHome ? c.configHome->c_str() : nullptr);
        EXPECT_EQ(Paths::DataDir(), c.data);
        EXPECT_EQ(Paths::ConfigDir(), c.config);
        EXPECT_TRUE(fs::is_directory(c.data));
        EXPECT_TRUE(fs::is_directory(c.config));
    }
}

TEST_F(PathsTest, OverridePutsDataAndConfigInOneAbsoluteFolder) {
    // Both variables are set so that the override has something to win against, and so that
    // clearing it has a visible effect.
    EnvVar data("XDG_DATA_HOME", (dir / "d").c_str());
    EnvVar config("XDG_CONFIG_HOME", (dir / "c").c_str());
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    Paths::SetDataDirOverride("run/one");
    fs::current_path(cwd);  // made absolute when set, so moving away changes nothing

    EXPECT_EQ(Paths::DataDirOverride(), dir / "run/one");
    EXPECT_EQ(Paths::DataFile("product.sav"), dir / "run/one/product.sav");
    EXPECT_EQ(Paths::ConfigFile("preferences.json"), dir / "run/one/preferences.json");
    EXPECT_TRUE(fs::is_directory(dir / "run/one"));

    Paths::ClearDataDirOverride();
    EXPECT_EQ(Paths::DataDir(), dir / "d/quillo");
    EXPECT_EQ(Paths::ConfigDir(), dir / "c/quillo");
}

TEST_F(PathsTest, AFileInTheWayIsReported) {
    { std::ofstream(dir / "taken") << "x"; }
    Paths::SetDataDirOverride(dir / "taken");
    // Starts after the override is set, so the single expected error comes from DataDir(), which
    // still returns the path although a plain file occupies it.
    engine::LogCapture log;
    EXPECT_EQ(Paths::DataDir(), dir / "taken");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains((dir / "taken").string()));
}
