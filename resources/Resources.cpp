// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Resources.h"

#include <QtGlobal>

// Registers on the first call only; the static initialiser guards against repeated calls.
void InitCorvaneResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}
