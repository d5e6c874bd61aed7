// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>

// One square of a grid: its value, candidate flags, the player's inhibitions, its lock and its
// fixed position. Every value write announces itself through Change.
class clsCell {
public:
    using ChangeHandler = std::function<void(std::uint8_t)>;

    std::uint8_t Value() const { return mValue; }
    // Values outside 0..9 are stored as 0. Raises Change on every write, also an unchanged one.
    void SetValue(int value) {
        const std::uint8_t stored =
            (value >= 0 && value <= 9) ? static_cast<std::uint8_t>(value) : std::uint8_t{0};
        // Without a branch: a grid writes all its squares at once, changed or not.
        mModified = static_cast<bool>(mModified | (stored != mValue));
        mValue = stored;
        if (mChange) mChange(mValue);
    }

    bool Avail(int d) const { return InRange(d) && ((mAvail >> d) & 1u); }
    // Never marks the cell modified.
    void SetAvail(int d, bool on) {
        if (!InRange(d)) return;
        const auto bit = static_cast<std::uint16_t>(1u << d);
        mAvail = static_cast<std::uint16_t>(on ? (mAvail | bit) : (mAvail & ~bit));
    }
    // Bit d (1..9) of mask for each digit d at once: a grid recomputes all of them after every
    // change.
    void SetAvails(unsigned mask) { mAvail = static_cast<std::uint16_t>(mask & AllDigits); }
    bool Inhib(int d) const { return InRange(d) && mInhib[d]; }
    void SetInhib(int d, bool on);

    bool Modified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }

    bool Locked() const { return mLocked; }
    void SetLocked(bool locked);

    std::uint8_t GridIndex() const { return mGridIndex; }
    void SetGridIndex(std::uint8_t v) { mGridIndex = v; }
    std::uint8_t SubGrid() const { return mSubGrid; }
    void SetSubGrid(std::uint8_t v) { mSubGrid = v; }
    std::uint8_t Row() const { return mRow; }
    void SetRow(std::uint8_t v) { mRow = v; }
    std::uint8_t Col() const { return mCol; }
    void SetCol(std::uint8_t v) { mCol = v; }

    // The Change event has one listener: the cell view bound to the square.
    void SetChangeHandler(ChangeHandler handler) { mChange = std::move(handler); }

    // The mask number: sum of 2^d over the inhibited digits d.
    int MaskNumber() const;

private:
    static bool InRange(int d) { return d >= 1 && d <= 9; }
    static constexpr unsigned AllDigits = 0x3FE;

    std::uint8_t mGridIndex = 0;
    std::uint8_t mSubGrid = 0;
    std::uint8_t mRow = 0;
    std::uint8_t mCol = 0;
    std::uint8_t mValue = 0;
    bool mLocked = false;
    bool mModified = false;
    std::uint16_t mAvail = AllDigits;  // bit d: digit d is a candidate
    std::array<bool, 10> mInhib{};
    ChangeHandler mChange;
};
