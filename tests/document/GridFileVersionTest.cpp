// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <thread>

#include "document/GridDocument.h"
#include "document/GridFileCodec.h"
#include "model/clsCell.h"
#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

// Saving never replaces a version of the file that the document has not seen without asking.
namespace {

const PlayModes Playing{};

std::string Question(const std::string& file) {
    return "Le fichier «\u00A0" + file +
           "\u00A0» a été modifié en dehors de Corvane. Voulez-vous le remplacer\u202F?";
}

int SquareInFile(const std::string& file, int square) {
    return GridFileCodec::ParseFile(ReadWholeFile(file))[static_cast<std::size_t>(square - 1)]
        .value;
}

class GridFileVersion : public testing::Test {
protected:
    TempEnv env;
    std::string file = env.Path("partagée.cv3");
    void SetUp() override { WriteWholeFile(file, "[]\r\n81=9|1|0\r\n"); }
};

// Two documents on one file, as two instances of the program hold it: the second save asks,
// Non keeps the first one's digit on disk and the second window modified; Oui replaces it.
TEST_F(GridFileVersion, TheSecondSaveAsksAndNonKeepsTheFirstOnesDigit) {
    GridDocument a, b;
    ASSERT_TRUE(a.LoadFile(file));
    ASSERT_TRUE(b.LoadFile(file));
    a.EnterValue(1, 4, Playing);
    ASSERT_TRUE(a.SaveFile(file));
    EXPECT_TRUE(Scripted().boxes.empty());
    b.EnterValue(2, 7, Playing);

    Scripted().answers.push_back(Platform::Answer::No);
    EXPECT_FALSE(b.SaveFile(file));
    ASSERT_EQ(Scripted().boxes.size(), 1u);
    const auto& box = Scripted().boxes[0];
    EXPECT_EQ(box.text, Question(file));
    EXPECT_EQ(box.buttons, Platform::Buttons::YesNo);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.icon, Platform::Icon::Exclamation);
    EXPECT_EQ(SquareInFile(file, 1), 4);
    EXPECT_TRUE(b.Grid().Modified());

    // Unanswered, the question takes its default: Non.
    EXPECT_FALSE(b.SaveFile(file));
    EXPECT_EQ(SquareInFile(file, 1), 4);

    Scripted().answers.push_back(Platform::Answer::Yes);
    EXPECT_TRUE(b.SaveFile(file));
    EXPECT_EQ(SquareInFile(file, 2), 7);
    EXPECT_FALSE(b.Grid().Modified());
    // Now the first one has not seen the file as it is.
    Scripted().Reset();
    a.EnterValue(3, 1, Playing);
    EXPECT_FALSE(a.SaveFile(file));
    EXPECT_EQ(Scripted().boxes.size(), 1u);
}

// A document saved again and again, with no one else writing, is never asked; nor is a save
// under another name, or onto a file that has gone.
TEST_F(GridFileVersion, OwnSavesAskNothing) {
    GridDocument doc;
    ASSERT_TRUE(doc.LoadFile(file));
    for (int digit = 1; digit <= 3; ++digit) {
        doc.EnterValue(1, digit, Playing);
        ASSERT_TRUE(doc.SaveFile(file));
    }
    const std::string other = env.Path("autre.cv3");
    WriteWholeFile(other, "[]\r\n");
    EXPECT_TRUE(doc.SaveFile(other));  // the save dialog asked about that one
    ::unlink(other.c_str());
    EXPECT_TRUE(doc.SaveFile(other));
    EXPECT_TRUE(Scripted().boxes.empty());
    EXPECT_EQ(SquareInFile(file, 1), 3);
}

// Another program rewriting the file in place, with the same size, or replacing it.
TEST_F(GridFileVersion, AnOutsideRewriteIsNoticed) {
    GridDocument doc;
    ASSERT_TRUE(doc.LoadFile(file));
    doc.EnterValue(5, 5, Playing);
    WriteWholeFile(file, "[]\r\n81=8|1|0\r\n");  // same size, same inode
    EXPECT_FALSE(doc.SaveFile(file));
    EXPECT_EQ(Scripted().boxes.size(), 1u);
    EXPECT_EQ(SquareInFile(file, 81), 8);
}

// The same in-place rewrite with its modification time put back, as touch -r does: the change
// time, which no program can set, still tells.
TEST_F(GridFileVersion, AnOutsideRewriteWithItsTimePutBackIsNoticed) {
    GridDocument doc;
    ASSERT_TRUE(doc.LoadFile(file));
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    doc.EnterValue(5, 5, Playing);
    // Past the coarsest tick of the change time, whatever the file system.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string outside = "[]\r\n81=8|1|0\r\n";
    ASSERT_EQ(::pwrite(fd, outside.data(), outside.size(), 0),
              static_cast<ssize_t>(outside.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(doc.SaveFile(file));
    EXPECT_EQ(Scripted().boxes.size(), 1u);
    EXPECT_EQ(SquareInFile(file, 81), 8);
}

// The other instance in its own process: it opens, enters a digit and saves while this one
// holds the file.
TEST_F(GridFileVersion, AnotherProcessSavingFirstIsNoticed) {
    GridDocument mine;
    ASSERT_TRUE(mine.LoadFile(file));
    mine.EnterValue(9, 2, Playing);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GridDocument theirs;
        const bool ok = theirs.LoadFile(file) &&
                        theirs.EnterValue(1, 6, Playing).refusal == Refusal::None &&
                        theirs.SaveFile(file);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(mine.SaveFile(file));
    ASSERT_EQ(Scripted().boxes.size(), 1u);
    EXPECT_EQ(Scripted().boxes[0].text, Question(file));
    EXPECT_EQ(SquareInFile(file, 1), 6);
    EXPECT_EQ(SquareInFile(file, 9), 0);
}

}  // namespace
