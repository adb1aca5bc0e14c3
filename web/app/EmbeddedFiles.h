// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form description and the two pictures, compiled into the page's module (EmbedFiles.cmake).
#include "host/Resources.h"

namespace web {

host::ResourceTable EmbeddedFiles();

} // namespace web
