// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/Program.h"

int main(int argc, char** argv) { return qt::RunProgram(argc, argv); }
