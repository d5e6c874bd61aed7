// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the pictures compiled into the program. The UI library is static, so its resources
// are linked in only through this call; calling it again does nothing.
void InitCorvaneResources();
