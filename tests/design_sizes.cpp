// SPDX-License-Identifier: MIT
// The two windows' client sizes from their design, for the shell tests to read rather than
// write out: prints shell assignments, main_width, main_height, dialog_width and dialog_height.

#include "scene/forms.h"

#include <cstdio>

int main()
{
    std::printf("main_width=%d main_height=%d dialog_width=%d dialog_height=%d\n", velkrin::forms::frmMain.clientWidth,
                velkrin::forms::frmMain.clientHeight, velkrin::forms::frmAuthor.clientWidth,
                velkrin::forms::frmAuthor.clientHeight);
}
