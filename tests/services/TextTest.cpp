// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Text.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_FALSE(Text::SameIgnoringCase("É", "é"));
    EXPECT_TRUE(Text::ContainsIgnoringCase("application/X-Corvane", "x-corvane"));
    EXPECT_FALSE(Text::ContainsIgnoringCase("corv", "corvane"));
}

TEST(TextTest, FindsLineBreaksAndNul) {
    EXPECT_FALSE(Text::HasLineBreak("une ligne"));
    EXPECT_TRUE(Text::HasLineBreak("a\rb"));
    EXPECT_TRUE(Text::HasLineBreak("a\nb"));
    EXPECT_TRUE(Text::HasLineBreak(std::string_view("a\0b", 3)));
}

}  // namespace
