// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/IniParamProcs.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "services/FilesPaths.h"
#include "support/Fifo.h"
#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

namespace {

namespace fs = std::filesystem;
using namespace IniParamProcs;
using FilesPaths::WriteFileAtomic;

// The per-test folder that the test main created, where CORVANE_INI points.
std::string TestDir() {
    return fs::path(std::getenv("CORVANE_INI")).parent_path().string();
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

class IniFile : public testing::Test {
protected:
    std::string dir = TestDir() + "/ini";
    std::string file = dir + "/test.ini";
    void SetUp() override { fs::create_directories(dir); }
    void Write(const std::string& text) { WriteWholeFile(file, text); }
    std::string Text() const { return ReadWholeFile(file); }
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& def = "<absent>") const {
        return GetIniValue(section, key, def, file);
    }
};

// Reads are served from the last parsed file only while that file is unchanged.
TEST_F(IniFile, EveryReadSeesTheFileAsItIsNow) {
    Write("[A]\r\nk=1\r\n");
    EXPECT_EQ(Get("A", "k"), "1");
    Write("[A]\r\nk=2\r\n");  // same size, rewritten in place
    EXPECT_EQ(Get("A", "k"), "2");
    const std::string other = dir + "/other.ini";
    WriteWholeFile(other, "[A]\r\nk=3\r\n");
    EXPECT_EQ(GetIniValue("A", "k", "", other), "3");
    EXPECT_EQ(Get("A", "k"), "2");
    fs::remove(file);
    EXPECT_EQ(Get("A", "k"), "<absent>");
    SetIniValue("A", "k", "4", file);
    EXPECT_EQ(Get("A", "k"), "4");
}

// A key read again and again is answered from the parse only while the file stays as it was:
// another program's change shows a few milliseconds later, whatever the store wrote before.
TEST_F(IniFile, AKeyReadAgainSeesAnotherProgramsChange) {
    SetIniValue("A", "k", "1", file);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get("A", "k"), "1");
    EXPECT_EQ(Get("A", "absent"), "<absent>");
    Write("[A]\r\nk=22\r\nabsent=3\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Get("A", "k"), "22");
    EXPECT_EQ(Get("A", "absent"), "3");
    EXPECT_EQ(GetIniValue("A", "k", "", file), "22");
}

TEST_F(IniFile, MissingFileGivesTheTrimmedDefaultAndCreatesNothing) {
    EXPECT_EQ(Get("Options", "GridSize", "  120 "), "120");
    EXPECT_EQ(Get("", "", ""), "");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(IniFile, RoundTripIgnoresLetterCaseAndKeepsTheFirstSpelling) {
    SetIniValue("Options", "Color_0", "255", file);
    EXPECT_EQ(Get("options", "COLOR_0"), "255");
    EXPECT_EQ(Get("OPTIONS", "color_0"), "255");
    SetIniValue("OPTIONS", "color_0", "65535", file);
    EXPECT_EQ(Text(), "[Options]\r\nColor_0=65535\r\n");
    // Only ASCII letters fold: "É" and "é" are different names.
    SetIniValue("Été", "k", "1", file);
    EXPECT_EQ(Get("été", "k"), "<absent>");
    EXPECT_EQ(Get("Été", "K"), "1");
}

TEST_F(IniFile, ValuesNamesAndDefaultsAreTrimmed) {
    Write(
        "[S]\r\n"
        "a=  15 \r\n"
        "b=\t15\t\r\n"
        "  c  =  v w  \r\n"
        "d=\r\n"
        "e\r\n"
        "f= \" q \" \r\n");
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {{"a", "15"}, {"b", "15"},       {"c", "v w"},    {" c ", "v w"},
                 {"d", ""},   {"e", "<absent>"}, {"f", "\" q \""}};
    for (const auto& c : cases)
        EXPECT_EQ(Get("S", c.key), c.expected) << c.key;
    EXPECT_EQ(Get("  S ", "a"), "15");

    SetIniValue("S", "g", "  spaced  ", file);
    EXPECT_EQ(Get("S", "g"), "spaced");
}

TEST_F(IniFile, ValuesAreCutAt1023Characters) {
    const std::string e = "\xC3\xA9";         // é, two bytes
    const std::string euro = "\xE2\x82\xAC";  // €, three bytes
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const struct {
        std::string stored;
        std::string expected;
    } cases[] = {
        {std::string(1023, 'a'), std::string(1023, 'a')},
        {std::string(1024, 'a'), std::string(1023, 'a')},
        {std::string(5000, 'a'), std::string(1023, 'a')},
        {repeat(e, 1023), repeat(e, 1023)},
        {repeat(e, 1500), repeat(e, 1023)},
        {std::string(1022, 'a') + euro + "b", std::string(1022, 'a') + euro},
        {euro + std::string(1100, 'x'), euro + std::string(1022, 'x')},
        // The cut comes before the trim, so a blank at the cut is not seen either.
        {std::string(1022, 'a') + " bbb", std::string(1022, 'a')},
        // Leading blanks are trimmed before counting.
        {"   " + std::string(1023, 'a') + "z", std::string(1023, 'a')},
    };
    for (const auto& c : cases) {
        SetIniValue("S", "k", c.stored, file);
        const std::string got = Get("S", "k");
        EXPECT_EQ(got, c.expected) << "stored " << c.stored.size() << " bytes, read " << got.size();
    }
    // The whole value is written; only what a reader sees is cut.
    SetIniValue("S", "k", std::string(1100, 'x'), file);
    EXPECT_EQ(Text(), "[S]\r\nk=" + std::string(1100, 'x') + "\r\n");
    EXPECT_EQ(Get("S", "absent", std::string(2000, 'd')), std::string(1023, 'd'));
}

TEST_F(IniFile, EmptyNamedSectionReadsHeaderlessLinesAndTheBracketHeader) {
    Write(
        "; head comment\r\n"
        "a=1\r\n"
        "[X]\r\n"
        "b=2\r\n"
        "[]\r\n"
        "c=3\r\n");
    EXPECT_EQ(Get("", "a"), "1");
    EXPECT_EQ(Get("", "C"), "3");
    EXPECT_EQ(Get("", "b"), "<absent>");
    EXPECT_EQ(Get("X", "a"), "<absent>");
    EXPECT_EQ(Get("X", "c"), "<absent>");

    // Each form is rewritten in place; a new key goes after the last region's last key.
    SetIniValue("", "a", "9", file);
    SetIniValue("", "c", "8", file);
    SetIniValue("", "d", "7", file);
    EXPECT_EQ(Text(),
              "; head comment\r\n"
              "a=9\r\n"
              "[X]\r\n"
              "b=2\r\n"
              "[]\r\n"
              "c=8\r\n"
              "d=7\r\n");
}

TEST_F(IniFile, EmptyNamedSectionIsWrittenInEachForm) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        // A new file gets the bracket header.
        {nullptr, "[]\r\nk=v\r\n"},
        // Header-less keys take the new key after them, before the first header.
        {"a=1\r\n[X]\r\nb=2\r\n", "a=1\r\nk=v\r\n[X]\r\nb=2\r\n"},
        // Only other sections: the bracket header is appended.
        {"[X]\r\nb=2\r\n", "[X]\r\nb=2\r\n[]\r\nk=v\r\n"},
        // Comments before the first header are no keys of the empty section.
        {"; c\r\n[X]\r\nb=2\r\n", "; c\r\n[X]\r\nb=2\r\n[]\r\nk=v\r\n"},
        {"[]\r\n[X]\r\nb=2\r\n", "[]\r\nk=v\r\n[X]\r\nb=2\r\n"},
        {"[ ]\r\na=1\r\n", "[ ]\r\na=1\r\nk=v\r\n"},
    };
    for (const auto& c : cases) {
        fs::remove(file);
        if (c.before) Write(c.before);
        SetIniValue("", "k", "v", file);
        EXPECT_EQ(Text(), c.after) << (c.before ? c.before : "(no file)");
        EXPECT_EQ(Get("", "k"), "v");
    }
}

TEST_F(IniFile, RewriteKeepsOtherSectionsKeysCommentsAndOrder) {
    Write(
        "; Corvane\r\n"
        "[Options]\r\n"
        "Color_0 = 1\r\n"
        "; keep me\r\n"
        "GridSize=120\r\n"
        "\r\n"
        "[Files]\r\n"
        "LastOpened=/home/u\r\n"
        "[MRU]\r\n"
        "1=/a.cv3\r\n"
        "2=/b.cv3\r\n");
    SetIniValue("options", "color_0", "255", file);
    SetIniValue("Options", "NoSplash", "1", file);
    SetIniValue("MRU", "1", "/c.cv3", file);
    SetIniValue("Impression", "Noir&Blanc", "0", file);
    EXPECT_EQ(Text(),
              "; Corvane\r\n"
              "[Options]\r\n"
              "Color_0=255\r\n"
              "; keep me\r\n"
              "GridSize=120\r\n"
              "NoSplash=1\r\n"
              "\r\n"
              "[Files]\r\n"
              "LastOpened=/home/u\r\n"
              "[MRU]\r\n"
              "1=/c.cv3\r\n"
              "2=/b.cv3\r\n"
              "[Impression]\r\n"
              "Noir&Blanc=0\r\n");
    EXPECT_EQ(Get("Impression", "noir&blanc"), "0");
}

TEST_F(IniFile, SectionsSplitInSeveralRegionsAreReadAndExtendedAtTheLastRegion) {
    Write("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n");
    EXPECT_EQ(Get("A", "x"), "1");
    EXPECT_EQ(Get("A", "z"), "3");
    SetIniValue("A", "x", "4", file);
    SetIniValue("A", "w", "5", file);
    EXPECT_EQ(Text(), "[A]\r\nx=4\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\nw=5\r\n");
}

TEST_F(IniFile, RewritesWithCrLfLineEnds) {
    Write("[A]\nx=1\ny=2");  // LF only, no final line end
    SetIniValue("A", "x", "3", file);
    EXPECT_EQ(Text(), "[A]\r\nx=3\r\ny=2\r\n");
}

// A byte order mark before the first line is no part of it, and every common line end ends a
// line: CR LF, LF, and CR alone as old editors write it.
TEST_F(IniFile, ByteOrderMarkAndEveryLineEndAreRead) {
    const struct {
        const char* text;
        const char* form;
    } cases[] = {
        {"\xEF\xBB\xBF[Options]\r\nA=1\r\nB=2\r\n", "BOM"},
        {"[Options]\rA=1\rB=2\r", "CR"},
        {"[Options]\nA=1\r\nB=2", "LF"},
        {"\xEF\xBB\xBF[Options]\rA=1\n\rB=2\r\n", "mixed"},
    };
    for (const auto& c : cases) {
        Write(c.text);
        EXPECT_EQ(Get("Options", "A"), "1") << c.form;
        EXPECT_EQ(Get("Options", "B"), "2") << c.form;
        SetIniValue("Options", "C", "3", file);
        EXPECT_EQ(Get("Options", "A"), "1") << c.form;
        EXPECT_EQ(Get("Options", "C"), "3") << c.form;
        EXPECT_EQ(Text().find("\xEF\xBB\xBF"), std::string::npos) << c.form;
    }
    // A line that starts with a byte order mark is no header and keeps its mark through
    // rewrites, also once it has become the first line.
    Write("\xEF\xBB\xBF\xEF\xBB\xBF;x\r\nA=1\r\n\xEF\xBB\xBF[S]\r\nB=2\r\n");
    SetIniValue("", "C", "3", file);
    EXPECT_EQ(Text(), "\xEF\xBB\xBF\xEF\xBB\xBF;x\r\nA=1\r\n\xEF\xBB\xBF[S]\r\nB=2\r\nC=3\r\n");
    Write("A=1\r\n\xEF\xBB\xBF[S]\r\nB=2\r\n");
    DeleteIniKey("", "A", file);
    EXPECT_EQ(Text(), "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nB=2\r\n");
    EXPECT_EQ(Get("", "B"), "2");
    // A file just written by the store is served from what it wrote for a few milliseconds: a
    // store that starts afresh looks at the file again.
    ResetStore();
    // The empty section of a grid file with a BOM still starts at its first line.
    Write(
        "\xEF\xBB\xBF"
        "1=5|1|0\r2=0|0|4\r");
    EXPECT_EQ(Get("", "1"), "5|1|0");
    EXPECT_EQ(Get("", "2"), "0|0|4");
}

// A batch reads the file once and writes it once, reads seeing its writes in the meantime; a
// file it could not read is never replaced, and an absent one is created only when written.
TEST_F(IniFile, ABatchRewritesTheFileOnce) {
    Write("[Notes]\r\nkeep=me\r\n");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    {
        const WriteBatch batch;
        for (int i = 0; i < 50; ++i)
            SetIniValue("Options", std::string("K").append(std::to_string(i)), std::to_string(i),
                        file);
        DeleteIniKey("Options", "K7", file);
        {
            const WriteBatch inner;
            SetIniValue("Options", "Inner", "1", file);
        }
        EXPECT_EQ(Get("Options", "K49"), "49");
        EXPECT_EQ(Get("Options", "K7"), "<absent>");
        EXPECT_EQ(Text(), "[Notes]\r\nkeep=me\r\n");  // nothing written yet
        // Another file is written at once.
        SetIniValue("S", "k", "v", dir + "/other.ini");
        EXPECT_EQ(ReadWholeFile(dir + "/other.ini"), "[S]\r\nk=v\r\n");
    }
    const std::string after = Text();
    EXPECT_EQ(after.rfind("[Notes]\r\nkeep=me\r\n[Options]\r\nK0=0\r\n", 0), 0u);
    EXPECT_NE(after.find("K49=49\r\nInner=1\r\n"), std::string::npos);
    EXPECT_EQ(after.find("K7="), std::string::npos);
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"other.ini", "test.ini"}));

    // Only deletions on an absent file create nothing.
    const std::string absent = dir + "/absent.ini";
    {
        const WriteBatch batch;
        DeleteIniKey("Options", "K1", absent);
        DeleteIniSection("Options", absent);
    }
    EXPECT_FALSE(fs::exists(absent));
    // A FIFO is not read, not waited on and not replaced.
    const Fifo fifo(dir + "/pipe.ini");
    EXPECT_TRUE(fifo.EndsWithoutAWriter([&] {
        const WriteBatch batch;
        SetIniValue("Options", "A", "1", fifo.Path());
    }));
    struct stat st {};
    ASSERT_EQ(::stat(fifo.Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniFile, FileSectionAndKeyAreCreatedOnDemand) {
    SetIniValue("S", "k", "v", file);
    EXPECT_EQ(Text(), "[S]\r\nk=v\r\n");
    SetIniValue("T", "k", "w", file);
    SetIniValue("S", "j", "x", file);
    EXPECT_EQ(Text(), "[S]\r\nk=v\r\nj=x\r\n[T]\r\nk=w\r\n");
    SetIniValue("S", "empty", "", file);
    EXPECT_EQ(Get("S", "empty"), "");
}

TEST_F(IniFile, DeletesKeysAndSectionsWithoutTouchingTheRest) {
    Write(
        "top=0\r\n"
        "[A]\r\n"
        "x=1\r\n"
        "y=2\r\n"
        "[B]\r\n"
        "; b's comment\r\n"
        "z=3\r\n"
        "[C]\r\n"
        "w=4\r\n");
    DeleteIniKey("a", "X", file);
    EXPECT_EQ(Get("A", "x"), "<absent>");
    EXPECT_EQ(Get("A", "y"), "2");
    DeleteIniSection("b", file);
    EXPECT_EQ(Get("B", "z"), "<absent>");
    EXPECT_EQ(Text(), "top=0\r\n[A]\r\ny=2\r\n[C]\r\nw=4\r\n");
}

TEST_F(IniFile, DeletingTheEmptySectionRemovesBothFormsButKeepsTheHeadComments) {
    Write("; head\r\na=1\r\n[X]\r\nb=2\r\n[]\r\nc=3\r\n");
    DeleteIniSection("", file);
    EXPECT_EQ(Text(), "; head\r\n[X]\r\nb=2\r\n");
    EXPECT_EQ(Get("", "a"), "<absent>");
    EXPECT_EQ(Get("", "c"), "<absent>");
}

TEST_F(IniFile, DeletingWhatIsAbsentChangesNothingAndCreatesNoFile) {
    DeleteIniKey("S", "k", file);
    DeleteIniSection("S", file);
    DeleteIniSection("", file);
    EXPECT_FALSE(fs::exists(file));

    // LF line ends would turn into CR LF if the file were rewritten.
    const std::string before = "[S]\nk=1\n";
    Write(before);
    DeleteIniKey("S", "absent", file);
    DeleteIniKey("Absent", "k", file);
    DeleteIniSection("Absent", file);
    DeleteIniSection("", file);
    EXPECT_EQ(Text(), before);
}

TEST_F(IniFile, LineBreaksAndNulInNamesOrValuesAreRefused) {
    const std::string before = "[S]\r\nk=1\r\n";
    const struct {
        std::string section, key, value;
    } cases[] = {
        {"S", "k", "x\r\n[Evil]\r\nplanted=1"},
        {"S", "k", "x\nplanted=1"},
        {"S", "k", "x\rplanted=1"},
        {"S", "k\nplanted", "1"},
        {"S\r\n[Evil]", "k", "1"},
        {"S", "k", std::string("x\0planted", 9)},
        {"S", "", "1"},
        {"S", "   ", "1"},
        // Names that would read back as another key or section.
        {"S", "planted=1", "x"},
        {"S", "[Evil]", "1"},
        {"S", ";k", "1"},
        {"S]x", "k", "1"},
    };
    for (const auto& c : cases) {
        Write(before);
        SetIniValue(c.section, c.key, c.value, file);
        EXPECT_EQ(Text(), before) << "value " << c.value;
        EXPECT_EQ(Get("Evil", "planted"), "<absent>");
        EXPECT_EQ(Get("S", "planted"), "<absent>");
    }
    fs::remove(file);
    SetIniValue("S", "k", "a\nb", file);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(IniFile, RefusedWritesAreIgnored) {
    // Read-only file: refused, also for root, whom the permission bits do not stop.
    const std::string before = "[S]\r\nk=1\r\n";
    Write(before);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SetIniValue("S", "k", "2", file);
    DeleteIniKey("S", "k", file);
    DeleteIniSection("S", file);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"test.ini"});

    // Missing folder: nothing is created.
    const std::string missing = dir + "/absent/test.ini";
    SetIniValue("S", "k", "v", missing);
    EXPECT_FALSE(fs::exists(dir + "/absent"));
    EXPECT_EQ(GetIniValue("S", "k", "d", missing), "d");

    // A folder in place of the file.
    fs::create_directory(dir + "/folder.ini");
    SetIniValue("S", "k", "v", dir + "/folder.ini");
    EXPECT_TRUE(fs::is_directory(dir + "/folder.ini"));
    EXPECT_EQ(GetIniValue("S", "k", "d", dir + "/folder.ini"), "d");
}

TEST_F(IniFile, AtomicRewriteLeavesNoTemporaryFileAndKeepsModeAndLinks) {
    for (int i = 0; i < 5; ++i)
        SetIniValue("S", std::string("k").append(std::to_string(i)), "v", file);
    DeleteIniKey("S", "k0", file);
    DeleteIniSection("S", file);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"test.ini"});

    // The file's permissions survive the rename.
    Write("[S]\r\nk=1\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SetIniValue("S", "k", "2", file);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Writing through a symbolic link updates its target and keeps the link.
    const std::string link = dir + "/link.ini";
    fs::create_symlink(file, link);
    SetIniValue("S", "k", "3", link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Text(), "[S]\r\nk=3\r\n");
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"link.ini", "test.ini"}));
}

TEST_F(IniFile, WriteFileAtomicReportsWhatItRefused) {
    EXPECT_TRUE(WriteFileAtomic(file, "one"));
    EXPECT_EQ(Text(), "one");
    EXPECT_TRUE(WriteFileAtomic(file, ""));
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(WriteFileAtomic(dir + "/absent/x.ini", "two"));
    WriteWholeFile(file, "kept");
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_FALSE(WriteFileAtomic(file, "three"));
    EXPECT_EQ(Text(), "kept");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"test.ini"});
}

TEST(IniDocument, ParseAndSerializeKeepLinesAsTheyStand) {
    auto doc =
        IniDocument::Parse("  [ Sec ]  \r\n  key  =  some value  \r\n;k=v\r\n=v\r\n[broken\r\n");
    EXPECT_EQ(doc.Get("sec", "KEY"), std::optional<std::string>("some value"));
    EXPECT_EQ(doc.Get("sec", "k"), std::nullopt);  // a comment
    EXPECT_EQ(doc.Get("sec", ""), std::nullopt);
    EXPECT_EQ(doc.Serialize(),
              "  [ Sec ]  \r\n  key  =  some value  \r\n;k=v\r\n=v\r\n[broken\r\n");
    // "[broken" is no header: a key after it still belongs to "Sec".
    doc = IniDocument::Parse("[Sec]\r\n[broken\r\nx=1\r\n");
    EXPECT_EQ(doc.Get("Sec", "x"), std::optional<std::string>("1"));
    EXPECT_TRUE(IniDocument::Parse("").Empty());
}

// Runs body in a child process and returns what it returned. As root the child runs as the
// unprivileged user nobody, since root may write into any folder and read any file; otherwise
// it runs as the current user. "SKIP ..." tells the caller the set-up was impossible.
std::string InUnprivilegedChild(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "SKIP pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "SKIP fork";
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string out;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            out = "SKIP cannot become nobody";
        else
            out = body();
        const ssize_t written = ::write(pipeFds[1], out.data(), out.size());
        ::close(pipeFds[1]);
        ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return out;
}

TEST_F(IniFile, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string before = "[S]\r\nk=1\r\nother=2\r\n";
    Write(before);
    // The writer may write the file and its folder but not read the file.
    fs::permissions(TestDir(), fs::perms::all);
    fs::permissions(dir, fs::perms::all);
    fs::permissions(file, fs::perms::owner_write);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    const std::string out = InUnprivilegedChild([&] {
        SetIniValue("S", "k", "9", file);
        return GetIniValue("S", "other", "default", file);
    });
    if (out.rfind("SKIP", 0) == 0) GTEST_SKIP() << out;
    EXPECT_EQ(out, "default");
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(Text(), before);
}

// The folder of the running test executable, where the settings file may live.
std::string ExecutableFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

class SettingsFile : public testing::Test {
protected:
    std::string besideExe = ExecutableFolder() + "/corvane.ini";
};

// A settings file that is a FIFO (CORVANE_INI naming one) is no file: every operation ends at
// once, reads give their defaults and nothing replaces the pipe.
TEST_F(SettingsFile, AFifoIsNeverWaitedOn) {
    const Fifo fifo(TestDir() + "/settings.fifo");
    ::setenv("CORVANE_INI", fifo.Path().c_str(), 1);
    std::string read;
    EXPECT_TRUE(fifo.EndsWithoutAWriter([&] {
        WriteSetting("Options", "Color_0", "255");
        DeleteSetting("Options", "Color_0");
        DeleteSettingSection("MRU");
        read = ReadSetting("Options", "Color_0", "16777215");
    }));
    EXPECT_EQ(read, "16777215");
    struct stat st {};
    ASSERT_EQ(::stat(fifo.Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SettingsFile, OperationsUseTheFileNamedByCorvaneIni) {
    const std::string ini = std::getenv("CORVANE_INI");
    EXPECT_EQ(SettingsFilePath(), ini);
    EXPECT_EQ(ReadSetting("Options", "GridSize", "120"), "120");
    EXPECT_FALSE(fs::exists(ini));
    WriteSetting("Options", "GridSize", "150");
    WriteSetting("MRU", "1", "/a.cv3");
    WriteSetting("MRU", "2", "/b.cv3");
    EXPECT_EQ(ReadSetting("options", "gridsize", "120"), "150");
    DeleteSetting("Options", "GridSize");
    EXPECT_EQ(ReadSetting("Options", "GridSize", "120"), "120");
    DeleteSettingSection("mru");
    EXPECT_EQ(ReadWholeFile(ini), "[Options]\r\n");

    // The path is computed anew on each access.
    const std::string other = TestDir() + "/other.ini";
    ::setenv("CORVANE_INI", other.c_str(), 1);
    WriteSetting("Options", "NoSplash", "1");
    EXPECT_EQ(ReadWholeFile(other), "[Options]\r\nNoSplash=1\r\n");

    // Except inside a read burst (an engine run): it keeps the file its first read found, and
    // the next access after it looks again.
    {
        const IniParamProcs::ReadBurst burst;
        EXPECT_EQ(ReadSetting("Options", "NoSplash", "0"), "1");
        ::setenv("CORVANE_INI", ini.c_str(), 1);
        EXPECT_EQ(SettingsFilePath(), other);
        EXPECT_EQ(ReadSetting("Options", "NoSplash", "0"), "1");
    }
    EXPECT_EQ(SettingsFilePath(), ini);
    EXPECT_EQ(ReadSetting("Options", "NoSplash", "0"), "0");
}

// Hostile settings files. What the store does not change keeps its bytes, those that are not
// UTF-8 included; a file that is not text is never rewritten over: it is kept beside as
// "<name>.illisible", the user is told once, and a new file takes the write.
TEST_F(SettingsFile, HostileFilesKeepTheirBytesOrAreSetAside) {
    const struct Case {
        const char* name;
        std::string before;
        std::string after;  // "" when the file is set aside
    } cases[] = {
        {"latin1 value and folder",
         "[Options]\r\nGridSize=12\xE9\r\n[Files]\r\nLastOpened=/home/l\xE9o/caf\xE9\r\n",
         "[Options]\r\nGridSize=12\xE9\r\nNoSplash=1\r\n[Files]\r\nLastOpened=/home/l\xE9o/"
         "caf\xE9\r\n"},
        {"same value keeps its line", "[Options]\r\n  NoSplash = 1 \r\n; \xFF\xFE note\r\n",
         "[Options]\r\n  NoSplash = 1 \r\n; \xFF\xFE note\r\n"},
        {"lone CR and no final line end", "[Options]\rGridSize=120\r\n[Files]\nLastSaved=/x",
         "[Options]\r\nGridSize=120\r\nNoSplash=1\r\n[Files]\r\nLastSaved=/x\r\n"},
        {"utf-16 with its mark",
         Bytes("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0s\0]\0\r\0\n\0G\0r\0i\0d\0S\0i\0z\0e\0=\0"
               "9\0\r\0\n\0"),
         ""},
        {"utf-16 without a mark", Bytes("[\0O\0]\0\r\0\n\0"), ""},
        {"binary",
         Bytes("\x7F"
               "ELF\x02\x01\x01\0\0\0[Options]\r\nNoSplash=0\r\n\x90\0"),
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ini = TestDir() + "/hostile-" + std::to_string(++n) + ".ini";
        ::setenv("CORVANE_INI", ini.c_str(), 1);
        WriteWholeFile(ini, c.before);
        Scripted().Reset();
        if (c.after.empty()) {
            EXPECT_EQ(ReadSetting("Options", "GridSize", "120"), "120");
        }
        WriteSetting("Options", "NoSplash", "1");
        if (!c.after.empty()) {
            EXPECT_EQ(ReadWholeFile(ini), c.after);
            EXPECT_FALSE(fs::exists(ini + ".illisible"));
            EXPECT_TRUE(Scripted().boxes.empty());
            continue;
        }
        EXPECT_EQ(ReadWholeFile(ini + ".illisible"), c.before);
        EXPECT_EQ(ReadWholeFile(ini), "[Options]\r\nNoSplash=1\r\n");
        ASSERT_EQ(Scripted().boxes.size(), 1u);
        EXPECT_NE(Scripted().boxes[0].text.find("«\u00A0" + ini + ".illisible\u00A0»"),
                  std::string::npos)
            << Scripted().boxes[0].text;
        // Told once: the same file unreadable again is set aside under the next name, silently.
        WriteWholeFile(ini, c.before);
        WriteSetting("Options", "NoSplash", "0");
        EXPECT_EQ(ReadWholeFile(ini + ".illisible.2"), c.before);
        EXPECT_EQ(ReadWholeFile(ini + ".illisible"), c.before);
        EXPECT_EQ(Scripted().boxes.size(), 1u);
    }
}

// Any other INI file that is not text is left as it is: the write is refused.
TEST_F(IniFile, AFileThatIsNotTextIsNeverRewritten) {
    const std::string binary = Bytes("[A]\r\nk=\0\x01\r\n");
    Write(binary);
    SetIniValue("A", "k", "v", file);
    DeleteIniSection("A", file);
    EXPECT_EQ(Text(), binary);
    EXPECT_FALSE(fs::exists(file + ".illisible"));
}

// A number setting typed with a French decimal comma reads with the full stop, whatever the
// key; text that is not such a number reads as stored, and the file keeps what was written.
TEST_F(SettingsFile, ANumberWithADecimalCommaReadsWithTheFullStop) {
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {{"30,5", "30.5"},
                 {"-0,25", "-0.25"},
                 {"5", "5"},
                 {"1.5", "1.5"},
                 {"1,2,3", "1,2,3"},
                 {"/home/a,5", "/home/a,5"},
                 {"Grille 1,5", "Grille 1,5"},
                 {"", ""}};
    for (const auto& c : cases) {
        WriteSetting("Options", "MarginTop", c.stored);
        EXPECT_EQ(ReadSetting("Options", "MarginTop", "15"), c.read) << c.stored;
        EXPECT_EQ(GetIniValue("Options", "MarginTop", "", SettingsFilePath()), c.stored);
    }
    EXPECT_EQ(ReadSetting("Options", "Absent", "2,5"), "2.5");
}

TEST_F(SettingsFile, WithoutCorvaneIniTheFileLivesBesideAWritableExecutable) {
    ::unsetenv("CORVANE_INI");
    ASSERT_EQ(::access(ExecutableFolder().c_str(), W_OK), 0);
    EXPECT_EQ(SettingsFilePath(), besideExe);
    ::setenv("CORVANE_INI", "", 1);  // empty counts as unset
    EXPECT_EQ(SettingsFilePath(), besideExe);
}

// Root may write into /usr/bin, and a shared folder may let anyone write: neither is a place of
// the user's own, so the settings go to the user's config folder.
TEST_F(SettingsFile, SystemProgramFoldersAndFoldersOfOthersKeepNoSettings) {
    const std::string xdg = std::string(std::getenv("XDG_CONFIG_HOME")) + "/corvane/corvane.ini";
    const std::string own = TestDir() + "/own";
    fs::create_directories(own);
    std::string others = "/tmp";
    if (::geteuid() == 0) {
        others = TestDir() + "/others";
        fs::create_directories(others);
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
        fs::permissions(others, fs::perms::all);
    }
    struct stat info {};
    ASSERT_EQ(::stat(others.c_str(), &info), 0);
    ASSERT_NE(info.st_uid, ::getuid());
    ASSERT_EQ(::access(others.c_str(), W_OK), 0);
    ASSERT_FALSE(fs::exists(others + "/corvane.ini"));
    ::unsetenv("CORVANE_INI");

    const struct {
        const char* what;
        std::string folder, expected;
    } cases[] = {
        {"the system's programs", "/usr/bin", xdg},
        {"the system's games", "/usr/games", xdg},
        {"the local administrator's programs", "/usr/local/bin/", xdg},
        {"a roundabout path into /usr", "/usr/lib/../bin", xdg},
        {"a folder of another user that anyone may write", others, xdg},
        {"a writable folder of the user's own", own, own + "/corvane.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SettingsFilePathFor(c.folder), c.expected);
    }
}

// The only test that puts a settings file beside the executable, so that tests running in
// parallel never see it.
TEST_F(SettingsFile, AnExecutableFolderThatCannotBeWrittenFallsBackToXdgUnlessTheFileIsThere) {
    fs::remove(besideExe);
    const std::string xdg = TestDir() + "/xdg";
    fs::create_directories(xdg);
    fs::permissions(TestDir(), fs::perms::all);
    ::unsetenv("CORVANE_INI");
    fs::permissions(xdg, fs::perms::all);
    ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);

    // Without root the executable's folder loses its write bits for the time of the test.
    const bool root = ::geteuid() == 0;
    const std::string folder = ExecutableFolder();
    const fs::perms folderPerms = fs::status(folder).permissions();
    auto lockFolder = [&] {
        if (root) return;
        fs::permissions(folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    lockFolder();
    struct Restore {
        std::function<void()> f;
        ~Restore() { f(); }
    } restore{[&] {
        if (!root) fs::permissions(folder, folderPerms);
        fs::remove(besideExe);
    }};

    const std::string out = InUnprivilegedChild([&] {
        if (::access(folder.c_str(), X_OK) != 0) return std::string("SKIP folder not reachable");
        if (::access(folder.c_str(), W_OK) == 0) return std::string("SKIP folder writable");
        std::string seen = SettingsFilePath() + "\n";
        WriteSetting("Options", "NoSplash", "1");  // creates the corvane folder
        ::unsetenv("XDG_CONFIG_HOME");
        seen += SettingsFilePath() + "\n";
        return seen;
    });
    if (out.rfind("SKIP", 0) == 0) GTEST_SKIP() << out;
    EXPECT_EQ(out, xdg + "/corvane/corvane.ini\n" + std::string(std::getenv("HOME")) +
                       "/.config/corvane/corvane.ini\n");
    EXPECT_EQ(ReadWholeFile(xdg + "/corvane/corvane.ini"), "[Options]\r\nNoSplash=1\r\n");

    // An existing file beside the executable wins even when the folder cannot be written.
    if (!root) fs::permissions(folder, folderPerms);
    WriteWholeFile(besideExe, "[Options]\r\n");
    lockFolder();
    EXPECT_EQ(InUnprivilegedChild([] { return SettingsFilePath(); }), besideExe);
}

}  // namespace
