// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    return win::RunProgram(instance, showCommand);
}
