// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

#include "engine/Techniques.h"

// Puzzles this program generated, by digging random grids, whose hardest step is a technique
// that such digs seldom end on. The rated generator starts from them for those techniques.
namespace TechniqueSeeds {

// 81 characters each, '.' for an empty square; empty for a technique the bank does not hold.
std::span<const std::string_view> Of(Techniques::Technique t);

}  // namespace TechniqueSeeds
