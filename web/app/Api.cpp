// SPDX-License-Identifier: GPL-3.0-or-later
// The module's entry points for the page (page.js): each hands the page's event to the
// platform, which runs it through the component layer and shows what it changed.
#include <emscripten.h>

#include <algorithm>
#include <optional>
#include <string>

#include "WebPlatform.h"

extern "C" {

// Starts the program for a screen of `ppi` pixels per inch; `formText`, when not null, stands
// in for the embedded form description (the page's tests break it on purpose). Returns 0, or
// 1 after a start-up error (its box is open; closing it ends the program).
EMSCRIPTEN_KEEPALIVE int rgb_start(int ppi, const char* formText)
{
    return web::ThePlatform().Start(ppi, formText ? std::optional<std::string>(formText) : std::nullopt);
}

EMSCRIPTEN_KEEPALIVE void rgb_key(int surface, int down, int key, int shift)
{
    web::ThePlatform().Key(surface, down != 0, key, static_cast<unsigned>(shift));
}

// kind: 0 press, 1 move, 2 release, 3 the capture was lost (web::PointerKind). Returns the
// cursor to show (1: the pointing hand).
EMSCRIPTEN_KEEPALIVE int rgb_pointer(int surface, int kind, int x, int y)
{
    if (kind < 0 || kind > static_cast<int>(web::PointerKind::Lost))
        return 0;
    return web::ThePlatform().Pointer(surface, static_cast<web::PointerKind>(kind), x, y);
}

EMSCRIPTEN_KEEPALIVE void rgb_timer(int id) { web::ThePlatform().Timer(id); }

// The page's clipboard events: a copy (`text` unused), or a paste with the clipboard's text
// (null when it held none).
EMSCRIPTEN_KEEPALIVE void rgb_clipboard(int paste, const char* text)
{
    if (paste)
        web::ThePlatform().PasteEvent(text ? std::optional<std::string>(text) : std::nullopt);
    else
        web::ThePlatform().CopyEvent();
}

// A colour code from the page's address ("#FF8000"); anything else is ignored.
EMSCRIPTEN_KEEPALIVE void rgb_open_code(const char* text) { web::ThePlatform().OpenCode(text ? text : ""); }

EMSCRIPTEN_KEEPALIVE void rgb_page_active(int active) { web::ThePlatform().PageActive(active != 0); }

EMSCRIPTEN_KEEPALIVE void rgb_control_action(int index, int action, int value)
{
    web::ThePlatform().ControlAction(index, action, value);
}

// The accessible description of the window's controls, as JSON (valid until the next event).
// The page asks for it once after the start; every change after that comes through
// page_controls_changed.
EMSCRIPTEN_KEEPALIVE const char* rgb_controls() { return web::ThePlatform().TakeControls().c_str(); }

// The timer service refuses its next `n` starts (the page's tests show the exception box).
EMSCRIPTEN_KEEPALIVE void rgb_refuse_timers(int n) { web::ThePlatform().RefuseTimers(static_cast<unsigned>(std::max(0, n))); }

} // extern "C"
