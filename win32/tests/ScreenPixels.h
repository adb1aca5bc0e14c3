// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's client pixels read back from the screen, for the tests of the window alone and of
// the program under Wine.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wintest {

// The top-left w x h client pixels as they are on screen, rows top-down, as 0xFFRRGGBB; empty
// when the system refused the bitmap.
inline std::vector<std::uint32_t> ClientPixels(HWND hwnd, int w, int h)
{
    std::vector<std::uint32_t> out;
    HDC dc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    if (HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0); bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* first = static_cast<const std::uint32_t*>(bits);
        out.assign(first, first + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (auto& p : out)
            p |= 0xFF000000u;
        SelectObject(mem, old);
        DeleteObject(bmp);
    }
    DeleteDC(mem);
    ReleaseDC(hwnd, dc);
    return out;
}

} // namespace wintest
