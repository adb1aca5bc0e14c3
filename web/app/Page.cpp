// SPDX-License-Identifier: GPL-3.0-or-later
#include "Page.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, page_present, (int surface, int x, int y, int w, int h, const void* rgba), {
    Module.page.present(surface, x, y, w, h, HEAPU8.subarray(rgba, rgba + w * h * 4));
});
EM_JS(void, page_surface, (int surface, int w, int h, const char* caption, const char* text), {
    Module.page.surface(surface, w, h, caption ? UTF8ToString(caption) : "", text ? UTF8ToString(text) : "");
});
EM_JS(void, page_timer_start, (int id, int ms), { Module.page.timerStart(id, ms); });
EM_JS(void, page_timer_stop, (int id), { Module.page.timerStop(id); });
EM_JS(void, page_controls_changed, (const char* json), { Module.page.controlsChanged(UTF8ToString(json)); });
EM_JS(void, page_ended, (int code), { Module.page.ended(code); });
// The start's steps on the page's timeline, for the benchmark.
EM_JS(void, page_mark, (const char* name), { performance.mark(UTF8ToString(name)); });
// clang-format on

namespace web::page {

void Present(int surface, const render::Framebuffer& fb, const comp::TRect& r, int dx, int dy)
{
    const comp::TRect c = r.Intersection({0, 0, fb.Width(), fb.Height()});
    if (c.IsEmpty())
        return;
    // The canvas takes bytes R, G, B, A: one word per pixel in WebAssembly's little-endian
    // memory, made with a few word operations rather than four byte stores.
    static std::vector<std::uint32_t> rgba;
    rgba.resize(static_cast<std::size_t>(c.Width()) * static_cast<std::size_t>(c.Height()));
    std::uint32_t* out = rgba.data();
    for (int y = c.top; y < c.bottom; ++y) {
        const render::Pixel* row = fb.Row(y);
        for (int x = c.left; x < c.right; ++x) {
            const render::Pixel p = row[x];
            *out++ = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        }
    }
    page_present(surface, c.left + dx, c.top + dy, c.Width(), c.Height(), rgba.data());
}

void SetSurface(int surface, int width, int height, const std::string& caption, const std::string& text)
{
    page_surface(surface, width, height, caption.c_str(), text.empty() ? nullptr : text.c_str());
}

void HideSurface(int surface) { page_surface(surface, 0, 0, nullptr, nullptr); }

void StartTimer(int id, int intervalMs) { page_timer_start(id, intervalMs); }

void StopTimer(int id) { page_timer_stop(id); }

void ControlsChanged(const std::string& json) { page_controls_changed(json.c_str()); }

void Ended(int exitCode) { page_ended(exitCode); }

void Mark(const char* step) { page_mark(step); }

} // namespace web::page
