// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PaletteLayout.h"

#include "services/Conversions.h"

namespace PaletteLayout {

// The border is 10 pixels, 150 twips: an innerWidth of 3450 gives frames 1500 wide, the second at
// 1800, with 150 left on the right.
Result Compute(double innerWidth, double innerHeight, Rect frameValueNow) {
    using Conversions::RoundHalfEven;
    Result r;
    const double gx = RoundHalfEven(10 * TwipsPerPixel);
    const double gy = 10 * TwipsPerPixel;
    const double w = RoundHalfEven((innerWidth - 3 * gx) / 2);
    const double h = innerHeight - 2 * gy;
    Rect frame = frameValueNow;
    if (h >= 0 && w >= 0) {
        r.placeFrames = true;
        r.frameValue = {gx, gy, w, h};
        r.frameMask = {2 * gx + w, gy, w, h};
        frame = r.frameValue;
    }
    const double b = RoundHalfEven(frame.width - 2 * gx);
    // Ten rows share what 270 twips and ten gaps leave: a frame 4770 high gives 300 each and a 12
    // point font. At exactly 0 buttons are placed but no font set.
    const double bh = (frame.height - 270 - 10 * gy) / 10;
    if (b >= 0 && bh >= 0) {
        r.placeButtons = true;
        for (int i = 0; i < 10; ++i)
            r.buttons[static_cast<std::size_t>(i)] = {gx, 180 + gy / 2 + i * (gy + bh), b, bh};
    }
    if (bh > 0) {
        r.setFont = true;
        r.fontPoints = 0.8 * bh / TwipsPerPoint;
    }
    return r;
}

}  // namespace PaletteLayout
