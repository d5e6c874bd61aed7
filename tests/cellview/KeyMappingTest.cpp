// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/KeyMapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace K = KeyMapping::QtKey;

// One table drives KeyCode with both arguments, since the keypad flag changes some answers and not
// others. Digit0 gives 48 from the main row and 96 from the keypad, and Minus gives 189 or 109,
// while Delete and Enter give the same code either way. An expected 0 means the key has no code:
// Asterisk and Plus have one on the keypad only.
TEST(KeyMapping, KeyCodes) {
    struct Case {
        const char* name;
        // Plain int, so that a row can name a key without a constant of its own: F1 + 11 is F12
        // and must give 123, while F24 + 1 lies just past the last function key with a code.
        int qtKey;
        bool keypad;
        int code;
    };
    const Case cases[] = {
        {"left", K::Left, false, 37},
        {"up", K::Up, false, 38},
        {"right", K::Right, false, 39},
        {"down", K::Down, false, 40},
        {"keypad left (NumLock off)", K::Left, true, 37},
        {"Delete", K::Delete, false, 46},
        {"keypad Delete", K::Delete, true, 46},
        {"0", K::Digit0, false, 48},
        {"5", 0x35, false, 53},
        {"9", K::Digit9, false, 57},
        {"A", K::A, false, 65},
        {"Z", K::Z, false, 90},
        {"keypad 0", K::Digit0, true, 96},
        {"keypad 9", K::Digit9, true, 105},
        {"keypad *", K::Asterisk, true, 106},
        {"keypad +", K::Plus, true, 107},
        {"keypad -", K::Minus, true, 109},
        {"keypad .", K::Period, true, 110},
        {"keypad , (French keypad)", K::Comma, true, 110},
        {"keypad /", K::Slash, true, 111},
        {"keypad Enter", K::Enter, true, 13},
        {"keypad 5 (NumLock off)", K::Clear, true, 12},
        {"Return", K::Return, false, 13},
        {"Escape", K::Escape, false, 27},
        {"Backspace", K::Backspace, false, 8},
        {"Tab", K::Tab, false, 9},
        {"Shift+Tab", K::Backtab, false, 9},
        {"Space", K::Space, false, 32},
        {"Page Up", K::PageUp, false, 33},
        {"Page Down", K::PageDown, false, 34},
        {"End", K::End, false, 35},
        {"Home", K::Home, false, 36},
        {"Insert", K::Insert, false, 45},
        {"Shift", K::Shift, false, 16},
        {"Ctrl", K::Control, false, 17},
        {"Alt", K::Alt, false, 18},
        {"AltGr", K::AltGr, false, 18},
        {"Caps Lock", K::CapsLock, false, 20},
        {"Num Lock", K::NumLock, false, 144},
        {"F1", K::F1, false, 112},
        {"F12", K::F1 + 11, false, 123},
        {"F24", K::F24, false, 135},
        {"F25 has no code", K::F24 + 1, false, 0},
        {"main row -", K::Minus, false, 189},
        {"main row ,", K::Comma, false, 188},
        {"main row .", K::Period, false, 190},
        {"'", K::Apostrophe, false, 222},
        {"main row ;", K::Semicolon, false, 186},
        {"main row =", K::Equal, false, 187},
        {"main row /", K::Slash, false, 191},
        {"`", K::QuoteLeft, false, 192},
        {"[", K::BracketLeft, false, 219},
        {"\\", K::Backslash, false, 220},
        {"]", K::BracketRight, false, 221},
        {"main row * has no code", K::Asterisk, false, 0},
        {"main row + has no code", K::Plus, false, 0},
        {"Pause", K::Pause, false, 19},
        {"Print", K::Print, false, 44},
        {"SysReq", K::SysReq, false, 44},
        {"Help", K::Help, false, 47},
        {"Meta", K::Meta, false, 91},
        {"left Super", K::SuperL, false, 91},
        {"right Super", K::SuperR, false, 92},
        {"Menu", K::Menu, false, 93},
        {"Scroll Lock", K::ScrollLock, false, 145},
        {"Enter", K::Enter, false, 13},
        {"keypad Insert (NumLock off)", K::Insert, true, 45},
        {"e acute has no code", 0xc9, false, 0},
        {"unknown key", 0x01000100, false, 0},
    };
    // The rows share one assertion, so the trace adds the row's name to a failure. EXPECT rather
    // than ASSERT lets the remaining rows run after a mismatch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyMapping::KeyCode(c.qtKey, c.keypad), c.code);
    }
}

// The result is a sum of bits: the first flag adds 1, the second 2 and the third 4, so the first
// two together give 3 and all three give 7. Each flag is also tried alone, which would expose two
// arguments swapped by mistake.
TEST(KeyMapping, ShiftStates) {
    EXPECT_EQ(KeyMapping::ShiftState(false, false, false), 0);
    EXPECT_EQ(KeyMapping::ShiftState(true, false, false), 1);
    EXPECT_EQ(KeyMapping::ShiftState(false, true, false), 2);
    EXPECT_EQ(KeyMapping::ShiftState(false, false, true), 4);
    EXPECT_EQ(KeyMapping::ShiftState(true, true, false), 3);
    EXPECT_EQ(KeyMapping::ShiftState(true, true, true), 7);
}

// Characters are worked out apart from key codes: the A key has code 65 in the table above, but
// with the text "a" it must give 97 here. An empty list means that the key types nothing.
TEST(KeyMapping, CharactersTyped) {
    struct Case {
        const char* name;
        // UTF-16 text, which may hold several units for one key press: "e" followed by U+0301 must
        // give two codes, 101 then 0x301.
        std::u16string text;
        int qtKey;
        // Alt alone empties the result. The text "5" with key 0x35 gives 53 in the first row and
        // nothing in the Alt+5 row.
        bool alt;
        std::vector<int> codes;
    };
    // U+1F600 takes two UTF-16 units, and both must be dropped without losing what follows: with a
    // "7" after it, only 55 is left. The last row ends right after a high surrogate, so there is
    // no second half to find.
    const Case cases[] = {
        {"digit", u"5", 0x35, false, {53}},
        {"letter", u"a", K::A, false, {97}},
        {"Enter", u"\r", K::Return, false, {13}},
        {"Backspace", u"\b", K::Backspace, false, {8}},
        {"Escape", u"\x1b", K::Escape, false, {27}},
        {"e acute", u"\u00e9", 0xc9, false, {233}},
        {"euro sign", u"\u20ac", 0x20ac, false, {0x20ac}},
        {"composed text", u"e\u0301", 0, false, {101, 0x301}},
        {"arrow types nothing", u"", K::Left, false, {}},
        {"Delete is a key, not a character", u"\x7f", K::Delete, false, {}},
        {"Alt+5 is a command", u"5", 0x35, true, {}},
        {"beyond 16 bits", u"\U0001F600", 0x1f600, false, {}},
        {"beyond 16 bits then a digit", u"\U0001F6007", 0, false, {55}},
        {"lone high surrogate", std::u16string(1, u'\xd83d'), 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyMapping::KeyAsciiCodes(c.text, c.qtKey, c.alt), c.codes);
    }
}

}  // namespace
