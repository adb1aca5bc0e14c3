// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form description and the pictures, carried in the program file as RCDATA resources: a
// file name "monitor.jpg" is the resource MONITOR_JPG.
#include <windows.h>

#include <string>

#include "components/FormReader.h"

namespace win {

std::string EmbeddedFormText(HINSTANCE instance);
comp::ResourceLoader EmbeddedResources(HINSTANCE instance);

} // namespace win
