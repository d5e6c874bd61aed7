// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Conversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "services/ErrorHandling.h"
#include "support/TempEnv.h"

namespace {

using namespace Conversions;

// The error number a conversion fails with, or 0 when it succeeds.
long FailureOf(const std::function<void()>& convert) {
    try {
        convert();
    } catch (const ErrorHandling::AppError& e) {
        // Only AppError is caught. Another exception type leaves this helper and fails the calling
        // test instead of passing for a conversion error. Since 0 means success, an expected
        // failure needs a nonzero number.
        return e.Number();
    }
    return 0;
}

// The tests keep two failures apart: text that is no number at all gives TypeMismatch, while a
// well-formed number outside the target's range gives Overflow.
constexpr long TypeMismatch = 13;
constexpr long Overflow = 6;

TEST(Conversions, RoundHalfEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and 2.5001 is no tie and
    // gives 3. At 1e15 a double still holds the half exactly, so the last row is a true tie. The
    // rows expecting 0 also accept negative zero, which compares equal.
    const struct {
        double in, out;
    } cases[] = {{0.5, 0},    {1.5, 2},      {2.5, 2},   {3.5, 4},
                 {-0.5, 0},   {-1.5, -2},    {-2.5, -2}, {2.4999, 2},
                 {2.5001, 3}, {-2.5001, -3}, {7, 7},     {1e15 + 0.5, 1e15}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Conversions, ToNumberAcceptsDecimalTextOnly) {
    // Leading zeros do not make a number octal, digits may be absent on one side of the full stop,
    // and a value too small for a double, such as 1e-400, becomes 0 without an error.
    const struct {
        const char* text;
        double value;
    } good[] = {{"0", 0},
                {"  15 ", 15},
                {"\t7\t", 7},
                {"-2.5", -2.5},
                {"+3", 3},
                {".5", 0.5},
                {"5.", 5},
                {"007", 7},
                {"1e3", 1000},
                {"1.5E-2", 0.015},
                {"-0", 0},
                {"1e-400", 0},
                {"123456789012", 123456789012.0}};
    for (const auto& c : good)
        EXPECT_DOUBLE_EQ(ToNumber(c.text), c.value) << c.text;

    // The last text starts with a no-break space in UTF-8, which is not trimmed as a blank or a
    // tab is. Its literal is split because a hex escape takes every hex digit that follows, so the
    // 1 would otherwise join the A0.
    for (const char* text : {"", " ", "abc", "12abc", "1,5", "1 2", "--1", "+", ".", "-.", "e5",
                             "1e", "1e+", "0x10", "nan", "inf", "1.2.3", "- 1",
                             "\xC2\xA0"
                             "1"})
        EXPECT_EQ(FailureOf([&] { ToNumber(text); }), TypeMismatch) << '"' << text << '"';

    // A number too large for a double overflows; it is still a number.
    for (const std::string& text :
         {std::string("1e400"), std::string("-1e400"), "1" + std::string(400, '0')})
        EXPECT_EQ(FailureOf([&] { ToNumber(text); }), Overflow) << text;
}

// Settings a person types in French carry a decimal comma; it reads as the full stop, and
// nothing else changes.
TEST(Conversions, ADecimalCommaReadsAsTheFullStop) {
    // The comma changes only where the result is one number: "1,5.2" and "abc,d" come back as they
    // were. Blanks around the number stay too, since trimming is left to the conversion.
    const struct {
        const char* text;
        const char* dotted;
    } cases[] = {{"30,5", "30.5"},   {" 30,5 ", " 30.5 "}, {"-0,25", "-0.25"}, {",5", ".5"},
                 {"1,5e3", "1.5e3"}, {"12", "12"},         {"1.5", "1.5"},     {"1,2,3", "1,2,3"},
                 {"1,5.2", "1,5.2"}, {"abc,d", "abc,d"},   {",", ","},         {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(WithFullStop(c.text), c.dotted) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(ToDecimal("30,5"), 30.5);
    EXPECT_DOUBLE_EQ(ToDecimal("30.5"), 30.5);
    // The text keeps its commas, as the table above shows, so it still fails as a number.
    EXPECT_EQ(FailureOf([] { ToDecimal("1,2,3"); }), TypeMismatch);
    // The last character is the letter O, not a zero.
    EXPECT_EQ(FailureOf([] { ToDecimal("12O"); }), TypeMismatch);
}

TEST(Conversions, ToIntegerRoundsHalfToEvenAndChecksItsRange) {
    // The range applies to the rounded value: 2147483647.4 rounds down into range, and
    // -2147483648.5 is a tie that goes to the even -2147483648. The lowest value is written as a
    // subtraction because 2147483648 does not fit a 32-bit int before the minus sign applies.
    const struct {
        const char* text;
        std::int32_t value;
    } good[] = {{"0.5", 0},
                {"1.5", 2},
                {"2.5", 2},
                {"-0.5", 0},
                {"-1.5", -2},
                {"3.5", 4},
                {" 42 ", 42},
                {"2147483647", 2147483647},
                {"2147483647.4", 2147483647},
                {"-2147483648", -2147483647 - 1},
                {"-2147483648.5", -2147483647 - 1},
                {"1e3", 1000},
                {"007", 7},
                {"000000000000005", 5},
                {"0000000000000005", 5}};
    for (const auto& c : good)
        EXPECT_EQ(ToInteger(c.text), c.value) << c.text;

    // The tie 2147483647.5 goes up to the even 2147483648 and so overflows. 1e400, too large even
    // for a double, gives the same error as 1e10. "True" is refused here although ToBoolean takes
    // it.
    const struct {
        const char* text;
        long error;
    } bad[] = {{"2147483648", Overflow},    {"2147483647.5", Overflow}, {"-2147483649", Overflow},
               {"-2147483648.6", Overflow}, {"1e10", Overflow},         {"1e400", Overflow},
               {"abc", TypeMismatch},       {"", TypeMismatch},         {"12px", TypeMismatch},
               {"True", TypeMismatch}};
    for (const auto& c : bad)
        EXPECT_EQ(FailureOf([&] { ToInteger(c.text); }), c.error) << c.text;
}

TEST(Conversions, ToInteger16AndToByteCheckTheirRanges) {
    EXPECT_EQ(ToInteger16("32767"), 32767);
    EXPECT_EQ(ToInteger16("-32768"), -32768);
    // The tie goes to the even -32768, which is in range, while the positive tie 32767.5 below
    // goes to 32768 and overflows.
    EXPECT_EQ(ToInteger16("-32768.5"), -32768);
    EXPECT_EQ(ToInteger16("4.5"), 4);
    for (const char* text : {"32768", "32767.5", "-32769", "-32768.6", "70000"})
        EXPECT_EQ(FailureOf([&] { ToInteger16(text); }), Overflow) << text;
    EXPECT_EQ(FailureOf([] { ToInteger16("x"); }), TypeMismatch);

    // -0.5 is accepted because it rounds to 0 before the range check; -0.6 in the overflow list
    // rounds to -1.
    const struct {
        const char* text;
        int value;
    } good[] = {{"0", 0}, {"255", 255}, {"255.4", 255}, {"-0.5", 0}, {"0.5", 0}, {"1.5", 2}};
    for (const auto& c : good)
        EXPECT_EQ(ToByte(c.text), c.value) << c.text;
    for (const char* text : {"256", "255.5", "-1", "-0.6", "1000"})
        EXPECT_EQ(FailureOf([&] { ToByte(text); }), Overflow) << text;
    for (const char* text : {"", "x", "1a"})
        EXPECT_EQ(FailureOf([&] { ToByte(text); }), TypeMismatch) << text;
}

TEST(Conversions, ToBooleanTakesTheWordsOrANumber) {
    // A number is true when it is not zero, with no rounding first: 0.1 is true although rounding
    // to an integer would make it 0.
    for (const char* text : {"True", "TRUE", "true", " tRuE ", "1", "-1", "2.5", "0.1", "1e3"})
        EXPECT_TRUE(ToBoolean(text)) << text;
    for (const char* text : {"False", "FALSE", "false", "\tfalse ", "0", "0.0", " 0 ", "-0"})
        EXPECT_FALSE(ToBoolean(text)) << text;
    // Words must match whole and in English: neither a prefix such as "t" nor the French words
    // count, and empty text is an error rather than false.
    for (const char* text : {"", " ", "yes", "Vrai", "Faux", "1x", "truex", "t", "on"})
        EXPECT_EQ(FailureOf([&] { ToBoolean(text); }), TypeMismatch) << '"' << text << '"';
    // What BoolText writes must read back as the same value, whatever spelling it uses.
    EXPECT_TRUE(ToBoolean(BoolText(true)));
    EXPECT_FALSE(ToBoolean(BoolText(false)));
}

TEST(Conversions, LeadingNumberTakesTheLongestNumberAtTheStartAndNeverFails) {
    // An exponent counts only if it has digits, so "1e+x" stops after the 1. Text without a number
    // at its start gives 0, and "7 8" gives 7, where ToNumber would refuse two numbers.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {"", 0},       {" -3.5x", -3.5},
                 {"1e5x", 1e5}, {"1e", 1},  {"1e+x", 1},   {"2.5.6", 2.5},
                 {"+", 0},      {".", 0},   {"-.5", -0.5}, {"7 8", 7},
                 {"3", 3},      {"08", 8},  {"x1", 0},     {"  4  ", 4}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
    // ToNumber reports Overflow for the same text. Only the absence of an error is checked here,
    // not the value returned.
    EXPECT_EQ(FailureOf([] { LeadingNumber("1e400"); }), 0);
}

// Qt sets the C library's locale from the environment, so on a French desktop strtod and
// friends read "1,5" and stop at the "." of "1.5". The conversions must not follow it.
class CommaLocale : public testing::Test {
protected:
    // The first locale that is installed wins. When none is and none can be built, SetUp still
    // returns normally and the test skips itself.
    void SetUp() override {
        for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) return;
        // Build a locale that has only a comma decimal separator.
        const std::string dir = std::filesystem::path(std::getenv("CORVANE_INI")).parent_path();
        WriteWholeFile(dir + "/comma.def",
                       "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\n"
                       "END LC_NUMERIC\n");
        // The -c option makes localedef write its output despite warnings, which a definition with
        // only LC_NUMERIC brings. The slash in the output name makes it a folder to write to, not
        // an entry in the system's locale archive.
        const std::string command = "localedef -c -f UTF-8 -i '" + dir + "/comma.def' '" + dir +
                                    "/xx_XX.UTF-8' >/dev/null 2>&1";
        // Only a failure to start the command ends here. A nonzero exit of localedef goes on,
        // since it may have written the locale with warnings; setlocale then decides.
        if (std::system(command.c_str()) == -1) return;
        ::setenv("LOCPATH", dir.c_str(), 1);
        // LOCPATH has to be set before this call, because the C library looks there for the new
        // locale.
        std::setlocale(LC_NUMERIC, "xx_XX.UTF-8");
    }
    void TearDown() override {
        // The locale belongs to the whole process, so a comma left in place would reach later
        // tests.
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
};

TEST_F(CommaLocale, ConversionsReadAFullStopWhateverTheLocale) {
    // This asks the C library what is in force, which covers both ways SetUp can succeed and each
    // way it can fail.
    if (std::string(std::localeconv()->decimal_point) != ",")
        GTEST_SKIP() << "no locale with a decimal comma";
    // The values are chosen so that a parser stopping at the full stop shows: it would give 1
    // here, 2 instead of 3, 254 instead of 255, and false for "0.5".
    EXPECT_DOUBLE_EQ(ToNumber("1.5"), 1.5);
    EXPECT_EQ(ToInteger("2.6"), 3);
    EXPECT_EQ(ToByte("254.7"), 255);
    EXPECT_TRUE(ToBoolean("0.5"));
    EXPECT_DOUBLE_EQ(LeadingNumber("2.5x"), 2.5);
    // A comma stays an error in ToNumber even when the locale calls it the decimal separator.
    EXPECT_EQ(FailureOf([] { ToNumber("1,5"); }), TypeMismatch);
}

}  // namespace
