// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridFileCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/clsCell.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/TempEnv.h"

using GridFileCodec::Square;

namespace {

// Turns an expected throw into a plain number: the AppError's own number, or 0 when the entry
// parses. Only AppError is caught, so an exception of another type leaves this helper and fails
// the test that called it.
long FailureOf(const std::string& entry) {
    try {
        GridFileCodec::ParseEntry(entry);
    } catch (const ErrorHandling::AppError& e) {
        return e.Number();
    }
    return 0;
}

// Asks for digits 1 to 9 in ascending order, so expected lists must be ascending too. Bit 0 and
// the bits above 9 are never asked for and cannot show in the result.
std::vector<int> InhibitedDigits(const Square& s) {
    std::vector<int> digits;
    for (int d = 1; d <= 9; ++d)
        if (s.Inhib(d)) digits.push_back(d);
    return digits;
}

}  // namespace

TEST(GridFileCodec, WritesTheExampleLines) {
    GridFileCodec::Squares squares{};
    squares[0] = {5, true, 0};
    // Digit d is ruled out by bit d, with no shift down by one: 16 + 128 = 144 sets bits 4 and 7,
    // so digits 4 and 7. The array counts from 0 and the file from 1, so squares[1] is written
    // under key 2.
    squares[1] = {0, false, 16 + 128};
    squares[9] = {3, true, 0};
    squares[10] = {0, false, 2 + 4 + 512};
    squares[80] = {9, false, 0};
    const std::string text = GridFileCodec::FileText(squares);

    // With a start position of 0, rfind can match only at the very beginning, so the result 0
    // means "starts with".
    EXPECT_EQ(text.rfind("[]\r\n1=5|1|0\r\n2=0|0|144\r\n3=0|0|0\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n10=3|1|0\r\n11=0|0|518\r\n12=0|0|0\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n80=0|0|0\r\n81=9|0|0\r\n")) << text.substr(text.size() - 30);
    // Every line ends in CR LF: 82 lines, no bare LF.
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        // Stops the test before text[i - 1] could read in front of the string.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(text[i - 1], '\r') << "at byte " << i;
        ++lines;
    }
    // The header line and 81 entries make 82; an empty square still gets its line.
    EXPECT_EQ(lines, 82u);
}

// The format is exactly what the settings store writes, entry by entry, into a new file.
TEST(GridFileCodec, FileTextMatchesTheSettingsStoreLayout) {
    TempEnv env;
    GridFileCodec::Squares squares{};
    // 1022 has bits 1 to 9 set, so the masks hold digit bits only. Square 2 (i = 1) gets 38 = 2 +
    // 4 + 32, digits 1, 2 and 5; at i = 27 the product 1026 is cut to 2, digit 1.
    for (int i = 0; i < 81; ++i)
        squares[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 10), i % 7 == 0,
                                                (i * 38) & 1022};
    const std::string file = env.Path("store.cv3");
    // The keys go in ascending, the order FileText uses, because the check below compares the two
    // files byte for byte.
    for (int i = 1; i <= 81; ++i)
        IniParamProcs::SetIniValue(
            "", std::to_string(i),
            GridFileCodec::EntryText(squares[static_cast<std::size_t>(i - 1)]), file);
    EXPECT_EQ(ReadWholeFile(file), GridFileCodec::FileText(squares));
}

TEST(GridFileCodec, ParsesEntries) {
    struct Case {
        const char* text;
        int value;
        bool locked;
        std::vector<int> inhibited;
    };
    // The mask is converted to a whole number before its bits are read. "12abc" gives 12 = 4 + 8,
    // digits 2 and 3; "2.5" rounds to 2, digit 1, while "3.5" rounds to 4, digit 2. "-2" has every
    // bit but bit 0 set in two's complement, hence all nine digits. Fields after the third are
    // ignored.
    const Case cases[] = {
        {"5|1|0", 5, true, {}},          {"0|0|518", 0, false, {1, 2, 9}},
        {"0|0|1", 0, false, {}},  // bit 0 means nothing
        {"0|0|2", 0, false, {1}},        {"0|0|1022", 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"0|0|1024", 0, false, {}},  // bits above 9 mean nothing
        {"7|0|0|4|junk", 7, false, {}},  {" 3 | 1 | 6 ", 3, true, {1, 2}},
        {"0|0|", 0, false, {}},                                       // empty mask field
        {"0|0|abc", 0, false, {}},                                    // no leading number
        {"0|0|12abc", 0, false, {2, 3}}, {"0|0|2.5", 0, false, {1}},  // halves round to even
        {"0|0|3.5", 0, false, {2}},      {"2.5|0|0", 2, false, {}},
        {"12|0|0", 12, false, {}},  // the model cell stores it as 0
        {"1|True|0", 1, true, {}},       {"1|false|0", 1, false, {}},
        {"1|-1|0", 1, true, {}},         {"0|0|-2", 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Square s = GridFileCodec::ParseEntry(c.text);
        EXPECT_EQ(s.value, c.value);
        EXPECT_EQ(s.locked, c.locked);
        // Compares the digits, not the raw mask, so the cases with bit 0 or bit 10 set say nothing
        // about whether those bits are kept.
        EXPECT_EQ(InhibitedDigits(s), c.inhibited);
    }
}

TEST(GridFileCodec, RejectsMalformedEntries) {
    using namespace ErrorHandling;
    // The order of the checks decides which error wins. "x" lacks two fields, yet reports a type
    // mismatch because its value is converted first; "5" passes that step and then fails for the
    // missing fields. A missing mask ("5|1") is an error, whereas an empty one ("0|0|") reads as
    // 0. 256 and -1 overflow because the value must fit a byte.
    const struct {
        const char* text;
        long number;
    } cases[] = {
        {"", errTypeMismatch},  // the value field is checked first
        {"5", errInvalidArgument},  {"5|1", errInvalidArgument},
        {"x|0|0", errTypeMismatch}, {"x", errTypeMismatch},
        {"|0|0", errTypeMismatch},  {"256|0|0", errOverflow},
        {"-1|0|0", errOverflow},    {"5|yes|0", errTypeMismatch},
        {"5||0", errTypeMismatch},  {"5|0|99999999999", errOverflow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf(c.text), c.number) << '"' << c.text << '"';
}

TEST(GridFileCodec, RoundTripsAWholeGrid) {
    GridFileCodec::Squares squares{};
    // The values alternate between 0 and 5, every third square is locked, and the masks vary: i =
    // 1 gives 74 = 2 + 8 + 64, digits 1, 3 and 6, and i = 14 gives 1036, cut to 12, digits 2 and
    // 3. The masks are even and below 1024, so the comparison covers digit bits alone.
    for (int i = 0; i < 81; ++i)
        squares[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>((i * 5) % 10), i % 3 == 0,
                                                (i * 74) & 1022};
    EXPECT_EQ(GridFileCodec::ParseFile(GridFileCodec::FileText(squares)), squares);
}

TEST(GridFileCodec, ReadsFilesOfEveryLayout) {
    const Square empty{};
    // Header-less entries, LF line ends, no final line end.
    auto s = GridFileCodec::ParseFile("1=5|1|0\n81=9|0|4");
    EXPECT_EQ(s[0], (Square{5, true, 0}));
    EXPECT_EQ(s[80], (Square{9, false, 4}));
    EXPECT_EQ(s[40], empty);
    // Nothing at all, or the header alone: 81 empty squares.
    for (const char* text : {"", "[]\r\n"}) {
        for (const Square& square : GridFileCodec::ParseFile(text))
            EXPECT_EQ(square, empty);
    }
    // Keys of other sections are not the grid's.
    s = GridFileCodec::ParseFile("[]\r\n2=3|0|0\r\n[Other]\r\n1=4|0|0\r\n");
    EXPECT_EQ(s[0], empty);
    EXPECT_EQ(s[1], (Square{3, false, 0}));
    // A malformed entry fails, whatever key it stands under.
    EXPECT_THROW(GridFileCodec::ParseFile("[]\r\n40=1|0\r\n"), ErrorHandling::AppError);
}

// Key lookup follows the settings store exactly: compare with its own reader on awkward files.
TEST(GridFileCodec, LooksKeysUpLikeTheSettingsStore) {
    const std::string longValue = "4|1|" + std::string(1100, '2');
    // The value of key 4 contains a NUL. The string is therefore built below with an explicit
    // length, sizeof less the closing NUL; built from the pointer alone it would end after
    // "4=1|0|0" and lose key 5.
    static const char withNul[] = "[]\r\n4=1|0|0\0\r\n5=\r\r\n";
    const std::string texts[] = {
        "[]\r\n5=1|0|0\r\n5=2|0|0\r\n",             // first match wins
        "5=1|0|0\r\n[]\r\n5=2|0|0\r\n6=3|0|0\r\n",  // header-less part, then the header
        "[x]\r\n5=1|0|0\r\n[ ]\r\n5=2|0|0\r\n[X]\r\n7=1|0|0\r\n[]\r\n7=2|0|0",
        "[]\r\n05=1|0|0\r\n 6 = 2|1|4 \r\n\t7\t=\t3|0|0\r\n+8=1|0|0\r\n",
        "[]\r\n;5=1|0|0\r\n[broken\r\n6=2|0|0\r\n=1|0|0\r\n9\r\n",
        "[]\r\n1=" + longValue + "\r\n2=\r\n3=  \r\n",
        "[a]\n1=1|0|0\n[]x\n2=2|0|0\n[b] ; c\n3=3|0|0\n",
        std::string(withNul, sizeof withNul - 1),
        "82=1|0|0\r\n0=1|0|0\r\n100=1|0|0\r\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        const auto doc = IniParamProcs::IniDocument::Parse(text);
        const auto mine = GridFileCodec::EntryTexts(text);
        for (int i = 1; i <= 81; ++i) {
            const auto stored = doc.Get("", std::to_string(i));
            // A key the store does not find counts as MissingEntry, and both cases pass through
            // ReaderView, since EntryTexts returns the text as the store's reader would see it.
            // For the last file, whose keys 82, 0 and 100 name no square, all 81 entries must come
            // out as the missing one.
            const std::string expected = IniParamProcs::ReaderView(
                stored ? *stored : std::string(GridFileCodec::MissingEntry));
            EXPECT_EQ(mine[static_cast<std::size_t>(i - 1)], expected) << "key " << i;
        }
    }
}

TEST(GridFileCodec, FindsEntriesAfterALargeBlockOfOtherLines) {
    std::string text;
    // Each line is 25 bytes, so 5,000,000 bytes precede the header. That is more than the 1 MiB at
    // which NotAGridReason refuses a file: ParseFile does not apply that limit itself.
    for (int i = 0; i < 200000; ++i)
        text += "junk line without a key\r\n";
    text += "[]\r\n81=6|1|8\r\n";
    EXPECT_EQ(GridFileCodec::ParseFile(text)[80], (Square{6, true, 8}));
}

// A byte order mark does not hide square 1, and CR alone ends a line as CR LF does.
TEST(GridFileCodec, ReadsAByteOrderMarkAndEveryLineEnd) {
    // The second literal is split after the byte order mark because a hex escape takes every hex
    // digit that follows: "\xBF1" would be read as one escape that is too large for a char.
    for (const std::string text : {"\xEF\xBB\xBF[]\r\n1=5|1|0\r\n81=9|0|2\r\n",
                                   "\xEF\xBB\xBF"
                                   "1=5|1|0\r\n81=9|0|2\r\n",
                                   "[]\r1=5|1|0\r81=9|0|2\r", "[]\n1=5|1|0\n81=9|0|2"}) {
        const auto squares = GridFileCodec::ParseFile(text);
        EXPECT_EQ(squares[0], (Square{5, true, 0})) << testing::PrintToString(text);
        EXPECT_EQ(squares[80], (Square{9, false, 2})) << testing::PrintToString(text);
    }
}

// Only grids are taken for grids: what is not text, or text without one entry of a square, is
// refused with the reason; empty text and a lone header are an empty grid.
TEST(GridFileCodec, TellsWhatIsNoGridFile) {
    // A generator with a fixed seed gives the same 4096 bytes on each run; its unsigned arithmetic
    // wraps by definition. The expected offset is searched for in the result, so the bytes must
    // include a NUL.
    std::string random(4096, '\0');
    unsigned state = 12345;
    for (char& c : random)
        c = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    // The PNG signature is 8 bytes long, so the first NUL of the length field after it stands at
    // offset 8. The explicit length 8 keeps the part that begins with NUL bytes from becoming an
    // empty string.
    const std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\rIHDR", 8);
    // "[]", CR LF and "1=5" in UTF-16 with its byte order mark, 16 bytes in all; the high byte of
    // "[" is the NUL at offset 3. The literal is split because a digit right after \0 would join
    // the octal escape.
    const std::string utf16 = std::string(
        "\xFF\xFE[\0]\0\r\0\n\0"
        "1\0=\0"
        "5\0",
        16);
    // "[]" and CR LF take 4 bytes, so MaxFileSize - 4 spaces reach the limit exactly and pass, and
    // one more space is refused. An entry counts under a named section too, but its key must be
    // written plainly: "01" is no square, while " 81 =" is one even without a value.
    const struct {
        std::string text;
        std::string reason;  // "" when it is a grid
    } cases[] = {
        {"", ""},
        {"\xEF\xBB\xBF", ""},
        {" \r\n\r\n\t", ""},
        {"[]\r\n", ""},
        {"[ ]  ; nothing yet\r\n", ""},
        {"1=5|1|0", ""},
        {"; Latin-1 comment \xE9\xE8\r\n[]\r\n2=0|0|4\r\n", ""},
        {"; UTF-8 comment é\r\n[]\r81=9|0|0\r", ""},
        {"[]\r\n" + std::string(GridFileCodec::MaxFileSize - 4, ' '), ""},
        {"[]\r\n" + std::string(GridFileCodec::MaxFileSize - 3, ' '), "it is larger than 1 MiB"},
        {random, "it holds a NUL byte at offset " + std::to_string(random.find('\0'))},
        {png, "it holds a NUL byte at offset 8"},
        {utf16, "it holds a NUL byte at offset 3"},
        {"[]\r\n1=5|1|0\x90", "it is not text: byte 0x90 at offset 11"},
        {"[]\x7f", "it is not text: byte 0x7F at offset 2"},
        {"Bonjour", "it holds no entry of a square"},
        {"[Options]\r\nColor_0=255\r\n", "it holds no entry of a square"},
        {"[Grille]\r\n1=5|1|0\r\n", ""},
        {"[Grille]\r\n 81 =\r\n", ""},
        {"82=5|1|0\r\n01=5|1|0\r\n", "it holds no entry of a square"},
    };
    for (const auto& c : cases) {
        // No reason at all is mapped to "", the mark of a grid in the table. The printed text is
        // cut to 40 bytes so that a failing 1 MiB case stays readable.
        const auto reason = GridFileCodec::NotAGridReason(c.text);
        EXPECT_EQ(reason.value_or(""), c.reason) << testing::PrintToString(c.text.substr(0, 40));
    }
}

TEST(GridFileCodec, JournalSnapshotsAndRecords) {
    // A journal record is two snapshots joined by a bar, each made of index, value, locked and
    // mask, so it has eight fields.
    EXPECT_EQ(GridFileCodec::Snapshot(12, {0, false, 0}) + "|" +
                  GridFileCodec::Snapshot(12, {7, false, 0}),
              "12|0|0|0|12|7|0|0");

    clsCell cell;
    for (int d : {1, 2, 9})
        cell.SetInhib(d, true);
    cell.SetValue(4);
    cell.SetLocked(true);
    EXPECT_EQ(GridFileCodec::MaskOf(cell), 518);
    EXPECT_EQ(GridFileCodec::SquareOf(cell), (Square{4, true, 518}));

    // The second argument picks the snapshot: 0 reads the first four fields, 1 the last four. Here
    // the mask goes from 32, digit 5, to 40 = 8 + 32, digits 3 and 5.
    const auto before = GridFileCodec::ParseRecord("40|0|0|32|40|0|0|40", 0);
    const auto after = GridFileCodec::ParseRecord("40|0|0|32|40|0|0|40", 1);
    EXPECT_EQ(before.index, 40);
    EXPECT_EQ(InhibitedDigits(before.square), (std::vector<int>{5}));
    EXPECT_EQ(after.index, 40);
    EXPECT_EQ(InhibitedDigits(after.square), (std::vector<int>{3, 5}));
    EXPECT_EQ(GridFileCodec::ParseRecord("81|3|1|0|81|0|0|2", 0).square, (Square{3, true, 0}));

    try {
        // Only six fields are given, so the second snapshot lacks its locked and mask fields. This
        // reports an index out of range, unlike a short file entry, which is an invalid argument.
        GridFileCodec::ParseRecord("12|0|0|0|12|7", 1);
        ADD_FAILURE() << "a short record parsed";
    } catch (const ErrorHandling::AppError& e) {
        EXPECT_EQ(e.Number(), ErrorHandling::errIndexOutOfRange);
    }
}
