// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Platform.h"

#include "render/ClassicFace.h"

namespace host {

comp::TSize Platform::MeasureText(const comp::TFont& font, const std::string& text) { return render::MeasureText(font, text); }

} // namespace host
