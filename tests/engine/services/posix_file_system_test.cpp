// The real file system's steps against names that are not plain files of ours.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/services/file_system.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tc::FsRead;
using tc::FsStatus;

// This opens whatever the name leads to, so it would follow a link and wait on a FIFO. The tests
// therefore use it on plain files only.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One kind of thing that can stand where a plain file is expected. The make function creates it at
// the path and gets the folder too, so that a link's target can lie beside the link.
struct OddName {
    const char* name;
    std::function<void(const TempFolder&, const std::string& path)> make;
    const char* why;  // in the error
};

// Both tests that loop over this table run every entry. The device entry matters because /dev/zero
// has no end: a reader that followed the link would get bytes until it met its limit.
const OddName kOddNames[] = {
    {"a FIFO", [](const TempFolder&, const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "FIFO"},
    {"a link to /dev/zero",
     [](const TempFolder&, const std::string& p) { fs::create_symlink("/dev/zero", p); },
     "symbolic link"},
    {"a link to a file elsewhere",
     [](const TempFolder& t, const std::string& p) {
         std::ofstream(t / "elsewhere") << "someone else's";
         fs::create_symlink(t / "elsewhere", p);
     },
     "symbolic link"},
    {"a dangling link",
     [](const TempFolder& t, const std::string& p) { fs::create_symlink(t / "nothing", p); },
     "symbolic link"},
    {"a folder", [](const TempFolder&, const std::string& p) { fs::create_directory(p); },
     "Is a directory"},
};

// Reading never blocks, never follows a link and never reads a device: each is a failure that
// names the path and what is there.
TEST(PosixFileSystemOddNames, ReadingAnythingButAPlainFileFailsAtOnce) {
    for (const OddName& c : kOddNames) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, so what one case leaves behind cannot affect the next.
        TempFolder temp;
        const std::string path = temp / "prefs.json";
        c.make(temp, path);
        tc::PosixFileSystem disk;
        // The limit is 1,048,576 bytes, far above anything stored in these cases.
        const FsRead read = disk.ReadFile(path, 1 << 20);
        EXPECT_EQ(read.kind, FsRead::Kind::Failed);
        EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
        // The kind alone would not be enough: following the link to /dev/zero could also fail, but
        // for being too large. The reason shows that the name itself was refused.
        EXPECT_NE(read.error.find(c.why), std::string::npos) << read.error;
        EXPECT_TRUE(read.bytes.empty());
    }
}

// Writing under such a name never reaches what it points at: a link's target is not emptied or
// written, a FIFO does not block.
TEST(PosixFileSystemOddNames, WritingUnderSuchANameFailsWithoutTouchingTheTarget) {
    for (const OddName& c : kOddNames) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::string path = temp / "prefs.json.tmp";
        c.make(temp, path);
        tc::PosixFileSystem disk;
        // The two methods have the same signature, so one array of member pointers holds both.
        // They are taken from the base class, and the call still reaches the overrides in
        // PosixFileSystem.
        for (auto write : {&tc::FileSystem::WriteFile, &tc::FileSystem::AppendFile}) {
            const FsStatus s = (disk.*write)(path, "new bytes", 0600);
            EXPECT_FALSE(s);
            EXPECT_NE(s.error.find(path), std::string::npos) << s.error;
        }
        // Building a std::string makes this compare the text and not the two pointers.
        if (c.why == std::string("symbolic link")) {
            EXPECT_FALSE(disk.SyncFile(path));
        }
        // Only the case with a link to a file elsewhere creates this target; the others skip the
        // check.
        if (fs::exists(temp / "elsewhere")) {
            EXPECT_EQ(Slurp(temp / "elsewhere"), "someone else's");
        }
        // Creating a file through the dangling link would bring its target into being, so the
        // target must still be absent. In the other cases nothing uses this name.
        EXPECT_FALSE(fs::exists(temp / "nothing"));
    }
}

// The limit is inclusive: 1000 bytes pass with a limit of 1000 and fail with 999. A file over the
// limit is not returned cut short; it is a failure that states the limit.
TEST(PosixFileSystemOddNames, AFileLargerThanTheLimitIsAFailureAndAtTheLimitReads) {
    TempFolder temp;
    tc::PosixFileSystem disk;
    std::ofstream(temp / "big", std::ios::binary) << std::string(1000, 'x');
    EXPECT_EQ(disk.ReadFile(temp / "big", 1000).kind, FsRead::Kind::Ok);
    const FsRead over = disk.ReadFile(temp / "big", 999);
    EXPECT_EQ(over.kind, FsRead::Kind::Failed);
    EXPECT_NE(over.error.find("larger than 999 bytes"), std::string::npos) << over.error;
    // Leaving out the limit uses the default one, which has room for the whole file.
    EXPECT_EQ(disk.ReadFile(temp / "big").bytes.size(), 1000u);
}

// Files kept aside take the next free name and never replace one another.
TEST(PosixFileSystemOddNames, KeptAsideFilesNeverReplaceEachOther) {
    TempFolder temp;
    tc::PosixFileSystem disk;
    // The plain name, "-2" and "-3" are all taken before the first move, the last one by a folder.
    // The two moves must therefore end at "-4" and "-5".
    const std::string base = temp / "prefs.json.reset-20260307-090500";
    std::ofstream(base) << "first";
    std::ofstream(base + "-2") << "second";
    fs::create_directory(base + "-3");
    for (const char* bytes : {"fourth", "fifth"}) {
        // Moving renames the file away, so each round has to write it again.
        std::ofstream(temp / "prefs.json") << bytes;
        std::string keptAs;
        // The chosen path comes back in keptAs, which means something only after success; hence
        // the assert before it is used.
        ASSERT_TRUE(tc::MoveAsideUnique(disk, temp / "prefs.json", base, keptAs));
        EXPECT_EQ(Slurp(keptAs), bytes);
    }
    EXPECT_EQ(Slurp(base), "first");
    EXPECT_EQ(Slurp(base + "-2"), "second");
    EXPECT_TRUE(fs::is_directory(base + "-3"));
    EXPECT_EQ(Slurp(base + "-4"), "fourth");
    EXPECT_EQ(Slurp(base + "-5"), "fifth");

    std::ofstream(temp / "a") << "a";
    // An ordinary rename would silently replace the target. This one must fail with EEXIST and
    // leave both names alone, which is what makes it possible to try the next free name.
    const FsStatus taken = disk.RenameNoReplace(temp / "a", base);
    EXPECT_FALSE(taken);
    EXPECT_EQ(taken.code, EEXIST);
    EXPECT_EQ(Slurp(base), "first");
}

}  // namespace
