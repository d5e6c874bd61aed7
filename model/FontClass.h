// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The font of a sheet cell, of which only the bold flag exists.
class FontClass {
public:
    bool Bold() const { return mBold; }
    void SetBold(bool bold) { mBold = bold; }
    void Copy(FontClass& destination) const { destination.SetBold(mBold); }

private:
    bool mBold = false;
};
