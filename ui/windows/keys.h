// SPDX-License-Identifier: MIT
#pragma once

#include <QKeyEvent>

#include <cstdint>

namespace velkrin {

// The Windows virtual-key code of a key, the numbering the movement rules are written in;
// 0 for a key that has none here.
std::int16_t VirtualKeyCode(const QKeyEvent& event);
// Shift 1, Ctrl 2, Alt 4, added together.
int ShiftState(Qt::KeyboardModifiers modifiers);

} // namespace velkrin
