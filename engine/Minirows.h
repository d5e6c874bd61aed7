// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search's reasoning on minirows: the three squares a row or a column shares with a block.
// Nothing outside engine/ includes this header.

#include "engine/EngineState.h"

namespace ExcelProcs::internal {

// On a board closed by CloseBoardFully, a minirow whose empty squares have as many digits open
// between them as there are squares holds those digits: they are closed in the rest of its row or
// column and of its block. A minirow whose empty squares must take as many digits as there are
// squares (each the only place left for the digit in the row or column, or in the block) holds
// no other digit: the others are closed in it. True when a mark was closed.
bool CloseMinirows(BoardState& board);

}  // namespace ExcelProcs::internal
