// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and end of the Windows program: the application object with its title, the main
// window built from the form description carried as a resource, the message loop, the start-up
// error box and the exit code.
#include <windows.h>

namespace win {

// The whole program: 0 after the main window was closed, 1 after an error during start-up.
// `showCommand` is how the process was asked to show its window.
int RunProgram(HINSTANCE instance, int showCommand);

} // namespace win
