// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form description and the pictures, carried in the program file as resources: the
// description as FORM1 of a type of its own (FORMTEXT), the pictures as RCDATA named after their
// files ("monitor.jpg" is MONITOR_JPG), so no picture name reaches the description.
#include <windows.h>

#include "host/Resources.h"

namespace win {

host::ResourceTable EmbeddedFiles(HINSTANCE instance);

} // namespace win
