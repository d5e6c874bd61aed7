// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

#include "model/FontClass.h"

// One sheet cell: a text value and the bold and locked marks the engine reads and writes.
class clsXlCellClass {
public:
    FontClass& Font() { return mFont; }
    const FontClass& Font() const { return mFont; }
    bool Locked() const { return mLocked; }
    void SetLocked(bool locked) { mLocked = locked; }
    const std::string& Value() const { return mValue; }
    // A copy is assigned in place: the texts are one digit, kept inside the string itself.
    void SetValue(const std::string& value) { mValue = value; }
    void SetValue(std::string&& value) { mValue = std::move(value); }
    // A text of one character, written in place: the engine's texts are single digits.
    void SetCharValue(char character) { mValue.assign(1, character); }
    // Bold, then locked, then the text.
    void Copy(clsXlCellClass& destination) const;

private:
    FontClass mFont;
    bool mLocked = false;
    std::string mValue;
};
