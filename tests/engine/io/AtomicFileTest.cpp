/*
 * Checks that replacing a file leaves a complete file behind, whatever step fails or kills the
 * process. Tests run in a temporary folder and compare both the file contents and the full list of
 * names, so a forgotten temporary file shows up as well. A hook called before each step of the
 * write lets a test refuse that step or end the process there, and a table gives the expected
 * contents for each step. The remaining tests cover reading, setting bad files aside, deleting,
 * and clearing up after dead writers.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using namespace engine::io;
namespace fs = std::filesystem;

namespace {

void Put(const fs::path& path, const std::string& content) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read at once.
    std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be read yields a marker text, so a failed comparison shows it plainly instead
// of ending the test.
std::string Content(const fs::path& path) { return ReadFile(path).value_or("<missing>"); }

class AtomicFileTest : public ::testing::Test {
protected:
    // The hook is not part of the fixture object, so one left in place would interfere with the
    // next test's writes.
    void TearDown() override { SetAtomicWriteHook({}); }
    // The folder is declared first because the two paths below are built from it, and members are
    // initialised in the order of declaration.
    test::TempDir dir;
    fs::path target = dir / "product.sav";
    fs::path backup = dir / "product.sav.bak";
};

}  // namespace

TEST_F(AtomicFileTest, CreatesAndReplacesLeavingNoTemporaryFiles) {
    // The explicit length keeps the zero byte in the string, which shows that the content is
    // written by size and not up to a terminator.
    ASSERT_TRUE(WriteFileAtomic(target, std::string("first\0", 6)));
    EXPECT_EQ(Content(target), std::string("first\0", 6));
    ASSERT_TRUE(WriteFileAtomic(target, "second"));
    EXPECT_EQ(Content(target), "second");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"product.sav"});
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheFileItReplaces) {
    Put(target, "old");
    // Owner-only access is narrower than what new files usually get, so permissions that were not
    // carried over would be noticed.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomic(target, "new"));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, KeepsThePreviousFileAsBackup) {
    ASSERT_TRUE(WriteFileAtomic(target, "v1", backup));  // nothing to back up yet
    EXPECT_FALSE(FileExists(backup));
    ASSERT_TRUE(WriteFileAtomic(target, "v2", backup));
    ASSERT_TRUE(WriteFileAtomic(target, "v3", backup));
    EXPECT_EQ(Content(target), "v3");
    // The backup is one version behind, so the third write has replaced the backup made by the
    // second.
    EXPECT_EQ(Content(backup), "v2");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"product.sav", "product.sav.bak"}));
}

TEST_F(AtomicFileTest, CopiesTheBackupWhereHardLinksAreRefused) {
    Put(target, "old");
    // Returning false makes a step fail. Refusing the link alone is not fatal: the backup is then
    // made by copying, and the write goes on.
    SetAtomicWriteHook([](AtomicWriteStep s) { return s != AtomicWriteStep::LinkBackup; });
    ASSERT_TRUE(WriteFileAtomic(target, "new", backup));
    EXPECT_EQ(Content(target), "new");
    EXPECT_EQ(Content(backup), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"product.sav", "product.sav.bak"}));
}

TEST_F(AtomicFileTest, ReadOnlyFolderLeavesTheOldFileAndSaysWhy) {
    Put(target, "old");
    // Without write permission on the folder no temporary file can be created in it, while the
    // execute permission still allows the old file to be opened and read.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser can write regardless of the permission bits, in which case the failure under
    // test would not happen.
    if (::access(dir.path().c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user (root?)";
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(target, "new", backup));
    EXPECT_EQ(Content(target), "old");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains(target.string()));
    EXPECT_TRUE(log.Contains("Permission denied"));
}

// For each step: what the folder holds when the write fails there, and when the process dies
// just before it. Never both the target and the backup lost; the target always complete.
struct StepCase {
    // The step at which the write is stopped. The two contents further down are what must be found
    // afterwards, for a failure and a crash alike.
    AtomicWriteStep step;
    const char* name;
    const char* target;
    const char* backup;
};

class AtomicWriteStepTest : public AtomicFileTest, public ::testing::WithParamInterface<StepCase> {
protected:
    void SetUp() override {
        // Both files exist beforehand with different contents, so the outcome tells which of them
        // has been replaced and by what.
        Put(target, "old");
        Put(backup, "previous");
    }
    // Builds a hook that lets the steps before the chosen one pass and then either refuses it or
    // ends the process. The values are captured by copy, since the hook outlives this call.
    AtomicWriteHook StopAt(bool crash) const {
        const AtomicWriteStep at = GetParam().step;
        return [at, crash](AtomicWriteStep s) {
            // The copy step is only reached when linking is refused.
            if (at == AtomicWriteStep::CopyBackup && s == AtomicWriteStep::LinkBackup) return false;
            if (s != at) return true;
            // Leaving with _exit runs no destructors or exit handlers, so nothing gets the chance
            // to tidy up, much as when a process is killed.
            if (crash) ::_exit(0);
            return false;
        };
    }
};

TEST_P(AtomicWriteStepTest, FailureLeavesACompleteFile) {
    const StepCase& c = GetParam();
    SetAtomicWriteHook(StopAt(false));
    LogCapture log;
    const bool written = WriteFileAtomic(target, "new", backup);
    EXPECT_EQ(Content(target), c.target);
    EXPECT_EQ(Content(backup), c.backup);
    // After an ordinary failure the writer is still running and has to remove its own temporary
    // files.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"product.sav", "product.sav.bak"}));
    // This step comes after the rename, so the write counts as done. The single log line is a
    // notice below error level.
    if (c.step == AtomicWriteStep::SyncFolder) {
        EXPECT_TRUE(written);  // the new file is in place, only its durability is unknown
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_EQ(log.lines().size(), 1u);
    } else {
        EXPECT_FALSE(written);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(target.string()), std::string::npos) << log.lines()[0].text;
    }
}

TEST_P(AtomicWriteStepTest, CrashLeavesACompleteFile) {
    const StepCase& c = GetParam();
    // The statement runs in a child process, so the hook's exit does not end the test run. Its
    // changes to the folder stay on disk for the checks below. Code 0 comes from the hook alone; a
    // write that returns ends with 1. The folder's names are not compared, as a dead process may
    // leave its temporary file.
    EXPECT_EXIT(
        {
            SetAtomicWriteHook(StopAt(true));
            WriteFileAtomic(target, "new", backup);
            ::_exit(1);  // the step was never reached
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Content(target), c.target);
    EXPECT_EQ(Content(backup), c.backup);
}

// The order of the steps explains the contents. Up to ReplaceBackup nothing visible has changed.
// At ReplaceTarget the backup is already the old file while the target still is too, so both hold
// "old". At SyncFolder the new file is in place. Refusing LinkBackup leads on to the copy, so it
// has no row here.
INSTANTIATE_TEST_SUITE_P(Steps, AtomicWriteStepTest,
                         ::testing::Values(StepCase{AtomicWriteStep::CreateTemp, "CreateTemp", "old", "previous"},
                                           StepCase{AtomicWriteStep::WriteTemp, "WriteTemp", "old", "previous"},
                                           StepCase{AtomicWriteStep::SyncTemp, "SyncTemp", "old", "previous"},
                                           StepCase{AtomicWriteStep::CopyBackup, "CopyBackup", "old", "previous"},
                                           StepCase{AtomicWriteStep::ReplaceBackup, "ReplaceBackup", "old", "previous"},
                                           StepCase{AtomicWriteStep::ReplaceTarget, "ReplaceTarget", "old", "old"},
                                           StepCase{AtomicWriteStep::SyncFolder, "SyncFolder", "new", "old"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, ReadFileReportsWhatIsWrong) {
    fs::create_directory(dir / "folder");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // must not block the reader
    {
        std::ofstream big(dir / "big", std::ios::binary);
    }
    // One byte over the limit is the smallest size that has to be refused. The stream above is
    // closed by its own scope before the file is resized.
    fs::resize_file(dir / "big", kMaxReadBytes + 1);  // sparse: costs no disk
    struct Case {
        const char* name;
        const char* errorFragment;
    };
    const Case cases[] = {{"missing", "No such file"}, {"folder", "not a regular file"},
                          {"fifo", "not a regular file"}, {"big", "too large"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReadFile(dir / c.name, &error));
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
    }
    // A folder exists under that name but does not count as a file.
    EXPECT_FALSE(FileExists(dir / "folder"));
    EXPECT_FALSE(FileExists(dir / "missing"));
}

TEST_F(AtomicFileTest, MoveAsideKeepsEveryBadFile) {
    Put(target, "bad 1");
    const auto first = MoveAside(target);
    Put(target, "bad 2");
    const auto second = MoveAside(target);  // same second: must not overwrite the first
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. The rest of the name is left open, as it varies.
    EXPECT_EQ(first->string().rfind(target.string() + ".bad-", 0), 0u) << *first;
    EXPECT_EQ(Content(*first), "bad 1");
    EXPECT_EQ(Content(*second), "bad 2");
    EXPECT_FALSE(fs::exists(target));

    LogCapture log;
    // The second move took the file away, so there is nothing left to move, which is an error and
    // gives no path.
    EXPECT_FALSE(MoveAside(target));
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(AtomicFileTest, DeleteFileSucceedsWhenTheFileIsGone) {
    Put(target, "x");
    EXPECT_TRUE(DeleteFile(target));
    EXPECT_FALSE(fs::exists(target));
    // What counts is that the file is absent afterwards, so deleting it again is a success.
    EXPECT_TRUE(DeleteFile(target));
}

// A writer killed mid-save leaves its temporary file; at start those of dead writers (and our own)
// go, those of a writer still running stay, and nothing else in the folder is touched.
TEST_F(AtomicFileTest, StaleTemporaryFilesOfDeadWritersAreRemoved) {
    // The child ends at once and is then waited for. Until it is reaped its process entry remains,
    // and its id would still look like that of a running writer.
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    // The parent process is still running while this test does, which makes its id a handy example
    // of a live writer.
    const std::string mine = std::to_string(getpid()), parent = std::to_string(getppid());
    // The names consist of a dot, the target's name, the writer's process id and a number. Files
    // with our own id go too: at start this process has no write under way.
    const std::vector<std::string> gone = {".product.sav.tmp-" + std::to_string(dead) + "-0",
                                           ".product.sav.tmp-" + std::to_string(dead) + "-17",
                                           ".product.sav.tmp-" + mine + "-3"};
    // Besides the live writer's file, these are names that must not match: an id that is not a
    // number, a name without the last number, another target's temporary file, and the target
    // itself.
    const std::vector<std::string> kept = {".product.sav.tmp-" + parent + "-0",  // a live writer
                                           ".product.sav.tmp-x-0", ".product.sav.tmp-12", ".other.sav.tmp-" +
                                           std::to_string(dead) + "-0", "product.sav"};
    for (const auto& n : gone) Put(dir / n, "half a save");
    for (const auto& n : kept) Put(dir / n, "keep");
    EXPECT_EQ(RemoveStaleTempFiles(target), static_cast<int>(gone.size()));
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
}
