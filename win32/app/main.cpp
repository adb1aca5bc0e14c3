// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Program.h"
#include "win32/app/RunningMark.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    const win::RunningMark running;
    return win::RunProgram(instance, showCommand);
}
