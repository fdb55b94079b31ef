// Outputs replace their target whole or not at all: targets refused before anything is written,
// failures that leave the old file as it was, and no temporary file left behind.
#include "output_file.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using fileio_test::contents;
using fileio_test::ScratchDir;

class RefusedOutput : public testing::TestWithParam<fileio_test::NonRegularTarget> {};

TEST_P(RefusedOutput, BeforeAnythingIsWrittenAndTheNodeStays) {
    const fileio_test::NonRegularTarget& c = GetParam();
    const ScratchDir dir;
    const fs::path target = c.make(dir);
    const auto before = dir.entries();
    std::string checked, replaced;
    try {
        fileio::check_replaceable(target);
    } catch (const fileio::FileError& e) {
        checked = e.what();
    }
    bool wrote = false;
    try {
        fileio::replace_file(target, [&](std::FILE*) { wrote = true; });
    } catch (const fileio::FileError& e) {
        replaced = e.what();
    }
    EXPECT_EQ(checked, target.string() + ": " + c.reason);
    EXPECT_EQ(replaced, checked);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(fs::symlink_status(target).type(), c.type);
    EXPECT_EQ(dir.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Targets, RefusedOutput, testing::ValuesIn(fileio_test::kNonRegularTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileOutput, MissingFolderIsNamed) {
    const ScratchDir dir;
    const fs::path target = dir / "no_such_folder" / "out.png";
    try {
        fileio::replace_file(target, "picture");
        FAIL() << "written";
    } catch (const fileio::FileError& e) {
        EXPECT_EQ(e.reason(), "no folder " + (dir / "no_such_folder").string());
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

// The old file is never opened for writing: a second name for it (a hard link) still holds the
// old bytes, so nothing, a kill included, can have left it cut short. The new file keeps the old
// one's permissions.
TEST(FileOutput, ReplacesWithoutTouchingTheOldFile) {
    const ScratchDir dir;
    const fs::path target = dir.write("out.png", "old picture");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_hard_link(target, dir / "old.png");
    fileio::replace_file(target, "new picture");
    EXPECT_EQ(contents(target), "new picture");
    EXPECT_EQ(contents(dir / "old.png"), "old picture");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"old.png", "out.png"}));
}

// A link to the output stays a link; the file it points to is replaced.
TEST(FileOutput, FollowsALinkToTheFile) {
    const ScratchDir dir;
    const fs::path real = dir.write("real.png", "old");
    fs::create_symlink("real.png", dir / "link.png");
    fileio::replace_file(dir / "link.png", "new");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.png")));
    EXPECT_EQ(contents(real), "new");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link.png", "real.png"}));
}

TEST(FileOutput, AnExceptionWhileWritingLeavesTheOldFile) {
    const ScratchDir dir;
    const fs::path target = dir.write("out.png", "old picture");
    EXPECT_THROW(fileio::replace_file(target,
                                      [](std::FILE* file) {
                                          std::fputs("half a pic", file);
                                          throw std::runtime_error("drawing failed");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(contents(target), "old picture");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.png"});
}

// While the new contents are written they have no name in the folder, so a process killed then
// leaves nothing behind (on a file system with unnamed files, as this scratch folder's is).
TEST(FileOutput, NothingInTheFolderUntilTheWriteIsComplete) {
    const ScratchDir dir;
    const fs::path target = dir.write("out.png", "old picture");
    {
        fileio::OutputFile out(target);
        std::fputs("half a picture", out.file());
        std::fflush(out.file());
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.png"});
        out.commit();
    }
    EXPECT_EQ(contents(target), "half a picture");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.png"});
}

// A small file system of its own, mounted for the test and unmounted after; only root can.
class FileOutputOnAFullDisk : public testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here";
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    ScratchDir dir_;
    bool mounted_ = false;
};

TEST_F(FileOutputOnAFullDisk, AFailedWriteLeavesTheOldFileAsItWas) {
    const std::string old(20000, 'o');
    const fs::path target = dir_.write("out.png", old);
    const auto fill = [](std::FILE* file) {
        const std::string block(4096, 'n');
        for (int i = 0; i < 64; ++i) std::fwrite(block.data(), 1, block.size(), file);
    };
    for (const bool bytes : {true, false}) {
        SCOPED_TRACE(bytes ? "bytes" : "callback");
        try {
            if (bytes)
                fileio::replace_file(target, std::string(256 * 1024, 'n'));
            else
                fileio::replace_file(target, fill);
            ADD_FAILURE() << "written";
        } catch (const fileio::FileError& e) {
            EXPECT_EQ(e.reason(), "No space left on device");
        }
        EXPECT_EQ(contents(target), old);
        EXPECT_EQ(dir_.entries(), std::vector<std::string>{"out.png"});
    }
}

}  // namespace
