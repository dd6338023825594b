#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "io/read_file.h"

namespace orvan::io {
namespace {

namespace fs = std::filesystem;

// A pipe or a device in place of the file must be refused at once: a blocked open
// would end this test by the alarm instead.
TEST(ReadRegularFile, ReadsOnlyRegularFilesAndNeverBlocks) {
    const fs::path dir = fs::temp_directory_path() / ("orvan_read_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "date.dat";
    std::ofstream(file, std::ios::binary) << "0123456789";
    const fs::path fifo = dir / "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct ReadCase { fs::path path; std::size_t max; std::string bytes; std::string error; };
    const ReadCase kCases[] = {
        {file, 100, "0123456789", ""},
        {file, 4, "0123", ""},
        {dir / "missing.dat", 100, "", (dir / "missing.dat").string() + ": No such file or directory"},
        {dir, 100, "", dir.string() + ": Is a directory"},
        {fifo, 100, "", fifo.string() + ": not a regular file"},
        {"/dev/zero", 100, "", "/dev/zero: not a regular file"},
        {"/dev/tty", 100, "", ""},  // may not open at all here: then any reason will do
    };
    ::alarm(20);
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(c.path.string());
        const FileBytes got = ReadRegularFile(c.path, c.max);
        EXPECT_EQ(std::string(got.bytes.begin(), got.bytes.end()), c.bytes);
        if (c.path == "/dev/tty")
            EXPECT_FALSE(got.status.Ok());
        else
            EXPECT_EQ(got.status.error, c.error);
    }
    ::alarm(0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvan::io
