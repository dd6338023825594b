#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "io/atomic_file.h"

namespace orvan::io {
namespace {

namespace fs = std::filesystem;

// The steps of a save, each of which a test makes fail.
enum class Step { Open, Fchmod, Write, Fsync, Close, Rename, OpenFolder, SyncFolder, None };

class FailingCalls : public FileCalls {
public:
    FailingCalls(Step step, int errnum) : step_(step), errno_(errnum) {}

    int Open(const char* path, int flags, mode_t mode) const override {
        const bool folder = (flags & O_DIRECTORY) != 0;
        if (Fails(folder ? Step::OpenFolder : Step::Open)) return -1;
        const int fd = FileCalls::Open(path, flags, mode);
        if (folder) folderFd_ = fd;
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) const override {
        // Half the bytes go out first, as on a disk that fills up during the save.
        if (step_ == Step::Write && written_) return Fails(Step::Write) ? -1 : 0;
        written_ = true;
        return FileCalls::Write(fd, data, step_ == Step::Write ? size / 2 : size);
    }
    int Fchmod(int fd, mode_t mode) const override { return Fails(Step::Fchmod) ? -1 : FileCalls::Fchmod(fd, mode); }
    int Fsync(int fd) const override {
        return Fails(fd == folderFd_ ? Step::SyncFolder : Step::Fsync) ? -1 : FileCalls::Fsync(fd);
    }
    int Close(int fd) const override {
        const int result = FileCalls::Close(fd);  // the descriptor is gone either way
        return fd != folderFd_ && Fails(Step::Close) ? -1 : result;
    }
    int Rename(const char* from, const char* to) const override {
        return Fails(Step::Rename) ? -1 : FileCalls::Rename(from, to);
    }

private:
    bool Fails(Step step) const {
        if (step != step_) return false;
        errno = errno_;
        return true;
    }
    Step step_;
    int errno_;
    mutable int folderFd_ = -2;
    mutable bool written_ = false;
};

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orvan_atomic_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "chart.png";
        std::ofstream(file_, std::ios::binary) << kOld;
        fs::permissions(file_, fs::perms(0640));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::size_t EntriesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    static constexpr std::string_view kOld = "the old picture\n";
    fs::path dir_;
    fs::path file_;
};

TEST_F(AtomicFileTest, AFailureBeforeTheRenameLeavesTheOldFile) {
    struct FailCase { Step step; int errnum; };
    const FailCase kCases[] = {
        {Step::Open, EACCES}, {Step::Fchmod, EPERM}, {Step::Write, ENOSPC}, {Step::Write, EIO},
        {Step::Fsync, EIO},   {Step::Close, EDQUOT}, {Step::Rename, EXDEV},
    };
    for (const FailCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        const FailingCalls calls(c.step, c.errnum);
        const IoResult result = WriteFileAtomically(file_, std::string(100000, 'n'), calls);
        EXPECT_EQ(result.error, file_.string() + ": " + std::strerror(c.errnum));
        EXPECT_EQ(Contents(file_), kOld);
        EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0640));
        EXPECT_EQ(EntriesInFolder(), 1u) << "a temporary file was left behind";
    }
}

TEST_F(AtomicFileTest, AFailedFolderSyncIsReportedAfterTheNewFileIsInPlace) {
    struct FailCase { Step step; int errnum; };
    const FailCase kCases[] = {{Step::OpenFolder, EMFILE}, {Step::SyncFolder, EIO}};
    for (const FailCase& c : kCases) {
        const IoResult result = WriteFileAtomically(file_, "new", FailingCalls(c.step, c.errnum));
        EXPECT_EQ(result.error, dir_.string() + ": " + std::strerror(c.errnum));
        EXPECT_EQ(Contents(file_), "new");
        EXPECT_EQ(EntriesInFolder(), 1u);
    }
    // A filesystem that cannot sync folders at all is no failure.
    EXPECT_TRUE(WriteFileAtomically(file_, "newer", FailingCalls(Step::SyncFolder, EINVAL)).Ok());
}

TEST_F(AtomicFileTest, ASaveReplacesTheFileAndKeepsItsPermissions) {
    EXPECT_TRUE(WriteFileAtomically(file_, "new", SystemCalls()).Ok());
    EXPECT_EQ(Contents(file_), "new");
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0640));
    const fs::path fresh = dir_ / "fresh.pdf";
    EXPECT_TRUE(WriteFileAtomically(fresh, "").Ok());
    EXPECT_TRUE(fs::is_regular_file(fresh));
    EXPECT_EQ(EntriesInFolder(), 2u);
}

TEST_F(AtomicFileTest, ADroppedSaveLeavesNothing) {
    {
        AtomicFile file(file_);
        EXPECT_TRUE(file.Write("never committed").Ok());
    }
    EXPECT_EQ(Contents(file_), kOld);
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(AtomicFileTest, OnlyARegularFileIsReplaced) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(WriteFileAtomically(fifo, "x").error, fifo.string() + ": not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(WriteFileAtomically("/dev/full", "x").error, "/dev/full: not a regular file");
    EXPECT_EQ(WriteFileAtomically(dir_, "x").error, dir_.string() + ": not a regular file");
    const fs::path missing = dir_ / "no such folder" / "chart.png";
    EXPECT_EQ(WriteFileAtomically(missing, "x").error, missing.string() + ": No such file or directory");
}

}  // namespace
}  // namespace orvan::io
