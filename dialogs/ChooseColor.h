// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/Platform.h"

// The colour picker of the program: the platform's colour dialog with sixteen custom colours
// that outlive the dialog in section "CustomColors" of the settings.
namespace ChooseColor {

// The chosen colour (0xBBGGRR), or -1 when the user cancelled. Stores a custom colour only while
// it differs from its default, and deletes its key when it is set back to it. A stored custom
// colour that is not a number fails with the integer conversion's error.
long PickColor(long initialColor, Platform::Owner owner);

}  // namespace ChooseColor
