// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridHost.h"

namespace {

// Holds the one registered host; a later registration replaces it.
GridHost* current = nullptr;

}  // namespace

GridHost* GridHost::Current() {
    return current;
}

void GridHost::Register(GridHost* host) {
    current = host;
}

void GridHost::Withdraw(GridHost* host) {
    // A host already replaced must not remove its successor.
    if (current == host) current = nullptr;
}
