// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Clipboard.h"

#include <cstring>

#include "win32/app/Text.h"

namespace win {

namespace {

// Another program may have the clipboard open for a moment: a few tries before giving up.
bool OpenTheClipboard(HWND owner)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        Sleep(10);
    }
    return false;
}

} // namespace

bool WriteClipboard(HWND owner, const std::string& utf8)
{
    const std::wstring text = Widen(utf8);
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    void* at = GlobalLock(memory);
    if (!at) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(at, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenTheClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // Once taken the memory is the system's; when refused it is still ours.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!taken)
        GlobalFree(memory);
    return taken;
}

std::optional<std::string> ReadClipboard(HWND owner)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenTheClipboard(owner))
        return std::nullopt;
    std::optional<std::string> out;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Read no further than the block, whether or not another program ended the text.
            const SIZE_T room = GlobalSize(data) / sizeof(wchar_t);
            std::size_t n = 0;
            while (n < room && text[n] != L'\0')
                ++n;
            out = Narrow(std::wstring(text, n));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return out;
}

} // namespace win
