// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form description and the two pictures, compiled into the page's module (EmbedFiles.cmake).
#include <string>

#include "components/FormReader.h"

namespace web {

std::string EmbeddedFormText();
// Looks up the pictures by name; any other name is an EReadError.
comp::ResourceLoader EmbeddedResources();

} // namespace web
