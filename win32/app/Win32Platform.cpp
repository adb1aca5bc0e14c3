// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Win32Platform.h"

#include "host/WindowFrame.h"
#include "win32/app/Clipboard.h"
#include "win32/app/HostedForm.h"
#include "win32/app/MainWindow.h"

namespace win {

// ---------------------------------------------------------------------------------- Win32Platform

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {}

Win32Platform::~Win32Platform() = default;

comp::TRgb Win32Platform::SystemColor(int index)
{
    const COLORREF c = GetSysColor(index);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

std::string Win32Platform::LowerCase(const std::string& utf8) const
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return Platform::LowerCase(utf8);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    const int m = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.data(), n, nullptr, 0, nullptr, nullptr, 0);
    if (m <= 0)
        return Platform::LowerCase(utf8);
    std::wstring lower(static_cast<std::size_t>(m), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.data(), n, lower.data(), m, nullptr, nullptr, 0);
    return Narrow(lower);
}

void Win32Platform::ShowException(const std::string& title, const std::string& text)
{
    HWND owner = GetActiveWindow();
    if (!owner && !windows_.empty())
        owner = windows_.begin()->second->Window().Handle();
    MessageBoxW(owner, Widen(text).c_str(), Widen(title).c_str(), MB_OK | MB_ICONERROR | MB_APPLMODAL);
}

namespace {
HWND ClipboardOwner(const std::map<const comp::TForm*, std::unique_ptr<HostedForm>>& windows)
{
    const comp::TForm* main = comp::Application().MainForm();
    auto it = main ? windows.find(main) : windows.end();
    if (it == windows.end())
        it = windows.begin();
    return it == windows.end() ? nullptr : it->second->Window().Handle();
}
} // namespace

bool Win32Platform::WriteClipboardText(const std::string& text) { return WriteClipboard(ClipboardOwner(windows_), text); }

void Win32Platform::ReadClipboardText(std::function<void(std::optional<std::string>)> receive)
{
    receive(ReadClipboard(ClipboardOwner(windows_)));
}

void Win32Platform::Alert() { MessageBeep(MB_OK); }

void Win32Platform::FormCreated(comp::TForm& form)
{
    WindowLook look;
    look.caption = form.Caption();
    look.appTitle = title_;
    look.clientWidth = form.ClientWidth();
    look.clientHeight = form.ClientHeight();
    const FrameStyles styles = FrameStylesOf(form);
    look.style = styles.style;
    look.exStyle = styles.exStyle;
    RECT outer = {0, 0, look.clientWidth, look.clientHeight};
    AdjustWindowRectEx(&outer, look.style, FALSE, look.exStyle);
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const host::WindowPlace place = host::PlaceOf(form, {work.left, work.top, work.right, work.bottom},
                                                  {outer.right - outer.left, outer.bottom - outer.top});
    look.placeGiven = place.given;
    look.left = place.left;
    look.top = place.top;
    if (host::FrameOf(form).startMinimized && show_ != SW_SHOWMINNOACTIVE)
        show_ = SW_SHOWMINNOACTIVE;
    look.icon = LoadIconW(instance_, L"MAINICON");
    look.smallIcon = static_cast<HICON>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windows_[&form] = std::make_unique<HostedForm>(instance_, look, form);
}

void Win32Platform::FormDestroying(comp::TForm& form) { windows_.erase(&form); }

MainWindow* Win32Platform::WindowOf(const comp::TForm& form) const
{
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : &it->second->Window();
}

void Win32Platform::Run(comp::TForm& mainForm)
{
    auto it = windows_.find(&mainForm);
    if (it == windows_.end())
        return;
    MainWindow* window = &it->second->Window();
    window->onCloseRequested = [&mainForm] { mainForm.Close(); };
    // The main form's close ends the program.
    it->second->Host().OnCloseRequested = [window] {
        window->Hide();
        PostQuitMessage(0);
    };
    window->Show(show_);
    if (onShown)
        onShown();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int Win32Platform::ScreenPixelsPerInch()
{
    HDC dc = GetDC(nullptr);
    const int ppi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(nullptr, dc);
    return ppi > 0 ? ppi : 96;
}

} // namespace win
