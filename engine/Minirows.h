// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search's reasoning on minirows: the three squares a row or a column shares with a block.
// Nothing outside engine/ includes this header.

#include "engine/EngineState.h"

namespace ExcelProcs::internal {

// On a board with no single left and no empty square without a mark (the search's close calls
// it then), closes every form of locked candidates: a digit whose places in a block lie in one
// minirow is closed in the rest of its row or column, and one whose places in a row or column lie
// in one minirow in the rest of its block. A minirow whose empty squares have as many digits open
// between them as there are squares holds those digits: they are closed in the rest of its row or
// column and of its block. A minirow whose empty squares must take as many digits as there are
// squares (each the only place left for the digit in the row or column, or in the block) holds
// no other digit: the others are closed in it. True when a mark was closed.
bool CloseMinirows(BoardState& board);

}  // namespace ExcelProcs::internal
