// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks which byte sequences count as one UTF-8 character and which strings are valid from start
// to end. The first test runs a table through CharLength at offset 0, expecting the byte count for
// a well-formed character and 0 for a truncated, overlong or otherwise malformed one. The second
// passes whole strings to Valid, including the empty one.
TEST(Utf8, CharLengthAcceptsWellFormedCharactersOnly) {
    const struct {
        std::string bytes;
        std::size_t length;
        const char* what;
    } cases[] = {
        {"a", 1, "ASCII"},
        {"\xC3\xA9", 2, "é"},
        {"\xE2\x80\x94", 3, "em dash"},
        {"\xF0\x9F\x98\x80", 4, "emoji"},
        {"\xF4\x8F\xBF\xBF", 4, "U+10FFFF"},
        {"\xC3", 0, "truncated at the end"},
        {"\xE2\x80", 0, "truncated three-byte"},
        {"\x80", 0, "stray continuation"},
        {"\xC3(", 0, "continuation missing"},
        {"\xC0\xAF", 0, "overlong slash"},
        {"\xE0\x80\xAF", 0, "overlong three-byte"},
        {"\xED\xA0\x80", 0, "surrogate"},
        {"\xF4\x90\x80\x80", 0, "past U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", 0, "five-byte form"},
        {"\xFF", 0, "0xFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8::CharLength(c.bytes, 0), c.length) << c.what;
}

TEST(Utf8, ValidLooksAtEveryCharacter) {
    EXPECT_TRUE(Utf8::Valid(""));
    EXPECT_TRUE(Utf8::Valid("Grille du jour \xE2\x80\x94 \xC3\xA9t\xC3\xA9.cv3"));
    // In Latin-1 é is the single byte E9, which in UTF-8 opens a three-byte character, so the t
    // after it breaks the sequence.
    EXPECT_FALSE(Utf8::Valid("Grille \xE9t\xE9.cv3"));  // Latin-1
    EXPECT_FALSE(Utf8::Valid("fin\xC3"));
}

}  // namespace
