// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/FilesPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Fifo.h"
#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

namespace {

using namespace FilesPaths;

// The parts of a path: its folder, its file name, and a file name without its extension. Only
// "/" separates; the last dot starts the extension.
TEST(FilesPaths, PathParts) {
    using Part = std::string (*)(const std::string&);
    // Only the last separator is cut off, so "a//b" leaves "a/". A file in the root and a file
    // without a folder both give an empty folder. The first column serves the failure message
    // alone.
    const struct {
        const char* part;
        Part function;
        const char* in;
        const char* out;
    } cases[] = {
        {"folder", FolderOf, "/home/u/Grilles/facile.cv3", "/home/u/Grilles"},
        {"folder", FolderOf, "/facile.cv3", ""},
        {"folder", FolderOf, "facile.cv3", ""},
        {"folder", FolderOf, "Grilles/", "Grilles"},
        {"folder", FolderOf, "a/b/", "a/b"},
        {"folder", FolderOf, "a//b", "a/"},
        {"folder", FolderOf, "", ""},
        {"folder", FolderOf, "C:\\Grilles\\facile.cv3", ""},  // a backslash is no separator
        {"name", FileNameOf, "/home/u/Grilles/facile.cv3", "facile.cv3"},
        {"name", FileNameOf, "facile.cv3", "facile.cv3"},
        {"name", FileNameOf, "/home/u/", ""},
        {"name", FileNameOf, "/", ""},
        {"name", FileNameOf, "", ""},
        {"name", FileNameOf, "a\\b.cv3", "a\\b.cv3"},
        {"stem", StripExtension, "grille.du.jour.cv3", "grille.du.jour"},
        {"stem", StripExtension, "facile.cv3", "facile"},
        {"stem", StripExtension, ".cv3", ""},
        {"stem", StripExtension, "grille", "grille"},
        {"stem", StripExtension, "grille.", "grille"},
        {"stem", StripExtension, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.function(c.in), c.out) << c.part << " of \"" << c.in << '"';
    // The grid window's title: a dot in a folder name starts no extension.
    EXPECT_EQ(StripExtension(FileNameOf("/home/u/v2.1/grille")), "grille");
}

// A dialog that answers with a fixed path and writes a filter index back, as a real one does
// also when cancelled.
class AnsweringPlatform final : public Platform::QuietPlatform {
public:
    // An empty answer means that the dialog was cancelled.
    std::string answer;
    int chosenFilter = 1;
    Platform::FileDialogRequest seen;

    std::string FileDialog(Platform::FileDialogRequest& request) override {
        // The request is copied before its filter index is overwritten, so tests see the index the
        // caller passed and not the one the dialog chose.
        seen = request;
        request.filterIndex = chosenFilter;
        return answer;
    }
    Platform::Answer MsgBox(const std::string&, Platform::Buttons, Platform::Icon, int,
                            int) override {
        return Platform::Answer::OK;
    }
};

class FileDialogTest : public testing::Test {
protected:
    AnsweringPlatform platform;
    // Install gets the address of a member that dies with the fixture, so TearDown must install
    // Scripted() again before that happens.
    void SetUp() override { Platform::Install(&platform); }
    void TearDown() override { Platform::Install(&Scripted()); }
};

TEST_F(FileDialogTest, PassesEveryArgumentToThePlatform) {
    // The owner is only compared by address, so any object will do.
    int owner = 0;
    int filterIndex = 0;
    platform.answer = "/g/a.cv3";
    FileDialog(&owner, GridFilter, true, false, "grille.cv3", "/home/u/Grilles", "Titre",
               filterIndex);
    EXPECT_EQ(platform.seen.owner, &owner);
    EXPECT_EQ(platform.seen.filter, "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*");
    EXPECT_TRUE(platform.seen.save);
    EXPECT_FALSE(platform.seen.multiple);
    EXPECT_EQ(platform.seen.initialFile, "grille.cv3");
    EXPECT_EQ(platform.seen.initialFolder, "/home/u/Grilles");
    EXPECT_EQ(platform.seen.title, "Titre");
    // The dialog set its own request to 1 by now; 0 is what the caller passed in.
    EXPECT_EQ(platform.seen.filterIndex, 0);

    // The second call reverses save and multiple, so two flags swapped on the way would show. It
    // also passes a null owner, empty texts and another filter index.
    filterIndex = 1;
    FileDialog(nullptr, "A|*.a", false, true, "", "", "", filterIndex);
    EXPECT_EQ(platform.seen.owner, nullptr);
    EXPECT_EQ(platform.seen.filter, "A|*.a");
    EXPECT_FALSE(platform.seen.save);
    EXPECT_TRUE(platform.seen.multiple);
    EXPECT_EQ(platform.seen.filterIndex, 1);
}

TEST_F(FileDialogTest, WritesTheFilterIndexBackOnlyOnSuccess) {
    const struct {
        const char* answer;
        int before, after;
    } cases[] = {
        {"/g/a.cv3", 0, 1},
        {"", 0, 0},  // cancelled
        {"", 1, 1},
    };
    for (const auto& c : cases) {
        platform.answer = c.answer;
        // The dialog always picks the index the caller does not have, so a write shows in every
        // row. In the second row it picks 1 while the caller must keep 0, because the answer is
        // empty.
        platform.chosenFilter = c.before == 0 ? 1 : 0;
        // The index goes in and comes out through the same variable, so each row starts from its
        // own copy.
        int filterIndex = c.before;
        EXPECT_EQ(FileDialog(nullptr, GridFilter, false, false, "", "", "", filterIndex), c.answer);
        EXPECT_EQ(filterIndex, c.after) << '"' << c.answer << '"';
    }
}

// Only regular files are read, and nothing waits: a FIFO nobody writes to, a folder and a file
// over the limit are refused before a byte is read.
TEST(ReadRegularFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    TempEnv env;
    // These are 13 bytes: four for the first line, seven for the cell's text and two for its line
    // end. The limits 13 and 12 below rest on that count.
    WriteWholeFile(env.Path("grid.cv3"), "[]\r\n1=5|1|0\r\n");
    Fifo fifo(env.Path("pipe.cv3"));
    ::mkdir(env.Path("folder.cv3").c_str(), 0700);
    // The limit is inclusive: 13 bytes pass at 13 and are TooLarge at 12. A path that goes through
    // a file counts as Missing, like an absent one. /dev/zero never ends, and it is refused for
    // its type, not for its size.
    const struct {
        std::string path;
        std::size_t limit;
        ReadStatus status;
        const char* text;
    } cases[] = {
        {env.Path("grid.cv3"), SIZE_MAX, ReadStatus::Ok, "[]\r\n1=5|1|0\r\n"},
        {env.Path("grid.cv3"), 13, ReadStatus::Ok, "[]\r\n1=5|1|0\r\n"},
        {env.Path("grid.cv3"), 12, ReadStatus::TooLarge, ""},
        {env.Path("missing.cv3"), SIZE_MAX, ReadStatus::Missing, ""},
        {env.Path("grid.cv3/x"), SIZE_MAX, ReadStatus::Missing, ""},
        {fifo.Path(), SIZE_MAX, ReadStatus::NotRegular, ""},
        {env.Path("folder.cv3"), SIZE_MAX, ReadStatus::NotRegular, ""},
        {"/dev/zero", 1024, ReadStatus::NotRegular, ""},
    };
    for (const auto& c : cases) {
        // The text starts filled so that a refused read must be seen to empty it, and the status
        // starts as Failed, which no row expects, so a call that sets nothing cannot pass.
        std::string text = "before";
        ReadStatus status = ReadStatus::Failed;
        // Every row runs under the FIFO's check, although only the row with the pipe could wait
        // for a writer.
        EXPECT_TRUE(fifo.EndsWithoutAWriter([&] {
            status = ReadRegularFile(c.path, text, c.limit);
        })) << c.path;
        EXPECT_EQ(status, c.status) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
    std::string text;
    // ReadFileText reports failure as false and must not wait on the pipe either.
    EXPECT_TRUE(fifo.EndsWithoutAWriter([&] { EXPECT_FALSE(ReadFileText(fifo.Path(), text)); }));
}

// Gives the bare names, sorted because a directory iterator promises no order. Hidden files are
// included, which the leftovers need as their names start with a dot.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets both the access and the modification time back by the given seconds. A failed ASSERT here
// returns from this helper only, so the calling test is marked failed but runs on.
void Age(const std::string& path, int seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Any legal name can be written: the temporary name is short whatever the target's length.
// What a killed rewrite left behind is removed once it is a minute old; other files stay.
TEST(WriteFileAtomic, ShortTemporaryNamesAndNoLeftovers) {
    TempEnv env;
    const std::string folder = env.Path("g");
    std::filesystem::create_directories(folder);
    // A temporary name made by adding to this one would pass the 255-byte limit and could not be
    // created.
    const std::string longName = std::string(251, 'n') + ".cv3";  // 255 bytes, the most allowed
    ASSERT_TRUE(WriteFileAtomic(folder + "/" + longName, "[]\r\n"));
    EXPECT_EQ(ReadWholeFile(folder + "/" + longName), "[]\r\n");
    // The temporary file must be gone after a successful write, leaving the target alone in the
    // folder.
    EXPECT_EQ(Entries(folder), std::vector<std::string>{longName});

    // Both leftover forms end in six characters: one follows a fixed prefix, the other a dot and
    // the name of the target written below, grille.cv3.
    const std::vector<std::string> oldLeftovers = {".cv3-a1B2c3", ".grille.cv3.Zx81Qq"};
    // Each name misses one condition for removal: the first is too young, the next two have five
    // characters or a longer ending instead of six, the fourth belongs to another target, the
    // fifth lacks the leading dot, and the last is a folder.
    const std::vector<std::string> kept = {".cv3-young1",       ".cv3-short",
                                           ".cv3-abcdef.bak",   ".autre.cv3.Zx81Qq",
                                           "grille.cv3.Zx81Qq", ".cv3-dir123"};
    for (const auto& name : oldLeftovers) {
        WriteWholeFile(folder + "/" + name, "half");
        // Ageing comes after the content, because writing sets the modification time to now. 120
        // seconds is well past the one-minute limit.
        Age(folder + "/" + name, 120);
    }
    for (const auto& name : kept) {
        if (name == ".cv3-dir123")
            std::filesystem::create_directories(folder + "/" + name);
        else
            WriteWholeFile(folder + "/" + name, "other");
        // All but the young one are aged as well, so that their name or type is what keeps them,
        // not their age.
        if (name != ".cv3-young1") Age(folder + "/" + name, 120);
    }
    // This write does the clearing. Its target's name matters, since ".grille.cv3.Zx81Qq" is a
    // leftover of this file while ".autre.cv3.Zx81Qq" is not.
    ASSERT_TRUE(WriteFileAtomic(folder + "/grille.cv3", "[]\r\n"));
    std::vector<std::string> expected = kept;
    expected.push_back("grille.cv3");
    expected.push_back(longName);
    // Entries returns sorted names, so the expected list needs the same order to compare equal.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(folder), expected);
}

}  // namespace
