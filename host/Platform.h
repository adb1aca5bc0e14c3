// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every host's platform of the component layer shares: text is measured in the renderer's
// bitmap face, the one the window is painted in, so that the layout the components compute is
// the one the pixels show, on any host and on any thread.
#include <string>

#include "components/Platform.h"

namespace host {

class Platform : public comp::Platform {
public:
    comp::TSize MeasureText(const comp::TFont& font, const std::string& text) final;
};

// Installs a platform for the components while it lives; the headless one is back after.
class UsePlatform {
public:
    explicit UsePlatform(comp::Platform& platform) { comp::SetPlatform(&platform); }
    ~UsePlatform() { comp::SetPlatform(nullptr); }
    UsePlatform(const UsePlatform&) = delete;
    UsePlatform& operator=(const UsePlatform&) = delete;
};

} // namespace host
