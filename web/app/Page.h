// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the host asks of the page (page.js): the canvases it shows, the browser's timers, the
// accessible controls' description, the end of the program, and the start's steps on the page's
// timeline. The page's side of each call is in Page.cpp.
#include <string>

#include "components/Controls.h"
#include "render/Framebuffer.h"

namespace web::page {

// The page's two canvases: the window, and the box over it.
enum Surface { WindowSurface = 0, BoxSurface = 1 };

// Shows `r` of `fb` on a surface at (r.left + dx, r.top + dy); the part outside `fb` is left out.
void Present(int surface, const render::Framebuffer& fb, const comp::TRect& r, int dx, int dy);
// Sizes a surface (0 x 0 hides it) and tells the page its caption and, for a box, its text.
void SetSurface(int surface, int width, int height, const std::string& caption, const std::string& text);
void HideSurface(int surface);
void StartTimer(int id, int intervalMs);
void StopTimer(int id);
void ControlsChanged(const std::string& json);
void Ended(int exitCode);
void Mark(const char* step);

} // namespace web::page
