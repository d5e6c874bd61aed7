// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Text.h"

#include <gtest/gtest.h>

namespace {

// Pins down the text helpers: trimming, comparison without case, the search for line breaks, and
// French spacing. The cases mark where each helper stops, such as a carriage return that Trim
// keeps unless given Text::LineSpace.
TEST(TextTest, TrimsOnlyTheGivenBlanks) {
    EXPECT_EQ(Text::Trim(" \tclé = 1\t "), "clé = 1");
    EXPECT_EQ(Text::Trim("  "), "");
    EXPECT_EQ(Text::Trim(""), "");
    EXPECT_EQ(Text::Trim("\rvaleur\r"), "\rvaleur\r");
    EXPECT_EQ(Text::Trim("\r\v valeur\f", Text::LineSpace), "valeur");
}

TEST(TextTest, ComparesAsciiLettersWithoutCase) {
    EXPECT_TRUE(Text::SameIgnoringCase("Options", "oPTIONS"));
    EXPECT_FALSE(Text::SameIgnoringCase("Options", "Option"));
    // Only ASCII letters are folded, so accented capitals stay different.
    EXPECT_FALSE(Text::SameIgnoringCase("É", "é"));
    EXPECT_TRUE(Text::ContainsIgnoringCase("application/X-Corvane", "x-corvane"));
    EXPECT_FALSE(Text::ContainsIgnoringCase("corv", "corvane"));
}

TEST(TextTest, FindsLineBreaksAndNul) {
    EXPECT_FALSE(Text::HasLineBreak("une ligne"));
    EXPECT_TRUE(Text::HasLineBreak("a\rb"));
    EXPECT_TRUE(Text::HasLineBreak("a\nb"));
    // The length is given because a view made from the bare literal would end at the NUL.
    EXPECT_TRUE(Text::HasLineBreak(std::string_view("a\0b", 3)));
}

TEST(TextTest, PutsFrenchSpacesBeforeDoubleSignsAndInsideGuillemets) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Continuer ?", "Continuer\u202F?"},
        {"Bravo ! Fini ; ou pas", "Bravo\u202F! Fini\u202F; ou pas"},
        {"Temps : 12 min", "Temps\u00A0: 12 min"},
        {"Le fichier « a.cv3 » existe", "Le fichier \u00AB\u00A0a.cv3\u00A0\u00BB existe"},
        {"12:30, a?b, http://x", "12:30, a?b, http://x"},
        {"Continuer\u202F?", "Continuer\u202F?"},
        {"", ""},
    };
    // An ordinary space is replaced and none is added, so 12:30 stays as it is. The second call
    // shows that spacing a text twice changes nothing more.
    for (const auto& c : cases) {
        EXPECT_EQ(Text::FrenchSpacing(c.in), c.out) << c.in;
        EXPECT_EQ(Text::FrenchSpacing(Text::FrenchSpacing(c.in)), c.out) << c.in;
    }
}

}  // namespace
