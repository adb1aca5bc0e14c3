// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the system about the program's window, for the tests of the real rgbmodel.exe under Wine,
// and drives it as a user would. Prints one "key=value" line per fact, in UTF-8.
//
//   winprobe window [timeout ms]      waits for the main window; its styles, place, caption,
//                                     window menu, owner (the taskbar button's window) and icons
//   winprobe capture <file.ppm>       the client area's pixels, as they are on screen
//   winprobe keys <vk>[+shift|+alt|+ctrl]... presses and releases keys in the active window
//   winprobe click <x> <y>            a left click at a client point
//   winprobe drag <x> <y> <x2> <y2>   the left button pressed at a client point, the pointer moved
//                                     to another (the window need not reach there), released
//   winprobe close                    the close box's command (WM_SYSCOMMAND SC_CLOSE)
//   winprobe box [timeout ms] [ok|retry|cancel|none]
//                                     waits for a message box (or a dialog); its caption and
//                                     text; presses the button (OK when none is named; none
//                                     leaves it open)
//   winprobe accessible               what a screen reader reads of the client area
//   winprobe accessible-do <child> [value]
//                                     a screen reader's default action on a child, or its value
//   winprobe gone [timeout ms]        waits until no window of the program is left
//   winprobe endsession               asks whether the session may end, then ends it
//   winprobe icon <file.exe>          the program file's MAINICON (its images' sizes and colours)
//                                     and version information
//   winprobe clipboard-get            the clipboard's Unicode text, as another program reads it
//   winprobe clipboard-set <text>     puts a Unicode text on the clipboard, as another program
//   winprobe clipboard-other          puts only a format of another program's own (no text)
//   winprobe menu [timeout ms]        whether a pop-up menu (the window menu) shows within the
//                                     time: menu=1 or menu=0
//   winprobe hold <file> <ms>         keeps a file open for reading, shared for reading only, as a
//                                     running program keeps its own: held=1 once open, then waits
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScreenPixels.h"
#include "win32/app/Text.h"

namespace {

using win::Narrow;
using win::Widen;

std::string TextOf(HWND hwnd)
{
    wchar_t buf[512] = {};
    GetWindowTextW(hwnd, buf, 512);
    return Narrow(buf);
}

HWND WaitFor(const wchar_t* cls, DWORD timeoutMs, bool visible = true)
{
    const DWORD start = GetTickCount();
    for (;;) {
        HWND h = FindWindowW(cls, nullptr);
        if (h && (!visible || IsWindowVisible(h)))
            return h;
        if (GetTickCount() - start > timeoutMs)
            return nullptr;
        Sleep(20);
    }
}

BOOL CALLBACK FindShownMenu(HWND h, LPARAM lp)
{
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    if (lstrcmpW(cls, L"#32768") == 0 && IsWindowVisible(h)) {
        *reinterpret_cast<HWND*>(lp) = h;
        return FALSE;
    }
    return TRUE;
}

int Menu(DWORD timeout)
{
    const DWORD start = GetTickCount();
    HWND menu = nullptr;
    while (EnumWindows(FindShownMenu, reinterpret_cast<LPARAM>(&menu)), !menu && GetTickCount() - start < timeout)
        Sleep(20);
    std::printf("menu=%d\n", menu ? 1 : 0);
    return 0;
}

DWORD Timeout(int argc, char** argv, int i) { return argc > i ? static_cast<DWORD>(std::atol(argv[i])) : 15000; }

int Window(DWORD timeout)
{
    HWND h = WaitFor(L"RgbModelWindow", timeout);
    if (!h) {
        std::printf("error=no window\n");
        return 1;
    }
    // Shown and painted: the first paint has reached the screen once no paint is pending.
    for (int i = 0; i < 100 && GetUpdateRect(h, nullptr, FALSE); ++i)
        Sleep(20);
    const LONG style = GetWindowLongW(h, GWL_STYLE), ex = GetWindowLongW(h, GWL_EXSTYLE);
    struct Flag {
        const char* name;
        DWORD bit;
        bool extended;
    };
    const Flag flags[] = {{"WS_POPUP", WS_POPUP, false},         {"WS_CAPTION", WS_CAPTION, false},
                          {"WS_SYSMENU", WS_SYSMENU, false},     {"WS_THICKFRAME", WS_THICKFRAME, false},
                          {"WS_MINIMIZEBOX", WS_MINIMIZEBOX, false}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX, false},
                          {"WS_CHILD", WS_CHILD, false},         {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME, true},
                          {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE, true}, {"WS_EX_APPWINDOW", WS_EX_APPWINDOW, true},
                          {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW, true}};
    std::string styles;
    for (const Flag& f : flags)
        if ((static_cast<DWORD>(f.extended ? ex : style) & f.bit) == f.bit)
            styles += (styles.empty() ? "" : " ") + std::string(f.name);
    std::printf("styles=%s\n", styles.c_str());
    RECT outer, client;
    GetWindowRect(h, &outer);
    GetClientRect(h, &client);
    POINT origin = {0, 0};
    ClientToScreen(h, &origin);
    std::printf("outer=%ld,%ld\n", outer.left, outer.top);
    std::printf("outer_size=%ldx%ld\n", outer.right - outer.left, outer.bottom - outer.top);
    std::printf("client=%ldx%ld\n", client.right, client.bottom);
    std::printf("client_origin=%ld,%ld\n", origin.x, origin.y);
    std::printf("caption=%s\n", TextOf(h).c_str());
    std::printf("state=%s\n", IsIconic(h) ? "minimized" : IsZoomed(h) ? "maximized" : "normal");
    std::printf("active=%d\n", GetForegroundWindow() == h ? 1 : 0);
    std::printf("own_icon=%d\n", SendMessageW(h, WM_GETICON, ICON_SMALL, 0) || GetClassLongPtrW(h, GCLP_HICON) ? 1 : 0);
    HWND owner = GetWindow(h, GW_OWNER);
    std::printf("owner_caption=%s\n", owner ? TextOf(owner).c_str() : "");
    std::printf("owner_visible=%d\n", owner && IsWindowVisible(owner) ? 1 : 0);
    std::printf("owner_unowned=%d\n", owner && !GetWindow(owner, GW_OWNER) ? 1 : 0);
    const bool ownerIcon = owner && (SendMessageW(owner, WM_GETICON, ICON_BIG, 0) || GetClassLongPtrW(owner, GCLP_HICON));
    std::printf("owner_icon=%d\n", ownerIcon ? 1 : 0);
    HMENU menu = GetSystemMenu(h, FALSE);
    std::string items;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        const UINT id = GetMenuItemID(menu, i);
        std::string name;
        switch (id) {
        case SC_MOVE: name = "Move"; break;
        case SC_CLOSE: name = "Close"; break;
        case SC_RESTORE: name = "Restore"; break;
        case SC_SIZE: name = "Size"; break;
        case SC_MINIMIZE: name = "Minimize"; break;
        case SC_MAXIMIZE: name = "Maximize"; break;
        case 0: name = "Separator"; break;
        default: {
            wchar_t text[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            name = "Other:" + Narrow(text);
        }
        }
        items += (items.empty() ? "" : ",") + name;
    }
    std::printf("menu=%s\n", items.c_str());
    return 0;
}

int Capture(const char* file)
{
    HWND h = WaitFor(L"RgbModelWindow", 5000);
    if (!h)
        return 1;
    RECT client;
    GetClientRect(h, &client);
    const int w = client.right, hgt = client.bottom;
    const std::vector<std::uint32_t> pixels = wintest::ClientPixels(h, w, hgt);
    if (pixels.empty())
        return 1;
    FILE* f = std::fopen(file, "wb");
    if (!f)
        return 1;
    std::fprintf(f, "P6\n%d %d\n255\n", w, hgt);
    for (const std::uint32_t p : pixels) {
        const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                     static_cast<std::uint8_t>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
    return 0;
}

void SendKey(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

int Keys(int argc, char** argv)
{
    HWND h = WaitFor(L"RgbModelWindow", 5000);
    if (!h)
        return 1;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        WORD modifier = 0;
        for (const auto& [suffix, vk] :
             {std::pair<std::string, WORD>{"+shift", VK_SHIFT}, {"+alt", VK_MENU}, {"+ctrl", VK_CONTROL}})
            if (arg.size() > suffix.size() && arg.compare(arg.size() - suffix.size(), suffix.size(), suffix) == 0) {
                arg.resize(arg.size() - suffix.size());
                modifier = vk;
            }
        const WORD vk = static_cast<WORD>(std::strtol(arg.c_str(), nullptr, 0));
        if (modifier)
            SendKey(modifier, false);
        SendKey(vk, false);
        SendKey(vk, true);
        if (modifier)
            SendKey(modifier, true);
        Sleep(50);
    }
    Sleep(200);
    return 0;
}

int Click(int x, int y)
{
    HWND h = WaitFor(L"RgbModelWindow", 5000);
    if (!h)
        return 1;
    POINT p = {x, y};
    ClientToScreen(h, &p);
    SetCursorPos(p.x, p.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof in[0]);
    Sleep(200);
    return 0;
}

void MouseAt(HWND h, int x, int y, DWORD flags)
{
    POINT p = {x, y};
    ClientToScreen(h, &p);
    SetCursorPos(p.x, p.y);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    if (flags)
        SendInput(1, &in, sizeof in);
    Sleep(60);
}

int Drag(int x, int y, int x2, int y2)
{
    HWND h = WaitFor(L"RgbModelWindow", 5000);
    if (!h)
        return 1;
    MouseAt(h, x, y, 0);
    MouseAt(h, x, y, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 4; ++i)
        MouseAt(h, x + (x2 - x) * i / 4, y + (y2 - y) * i / 4, MOUSEEVENTF_MOVE);
    MouseAt(h, x2, y2, MOUSEEVENTF_LEFTUP);
    Sleep(200);
    return 0;
}

BOOL CALLBACK CollectText(HWND child, LPARAM lp)
{
    auto* out = reinterpret_cast<std::string*>(lp);
    wchar_t cls[64] = {};
    GetClassNameW(child, cls, 64);
    if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextLengthW(child) > 0)
        *out += (out->empty() ? "" : "|") + TextOf(child);
    return TRUE;
}

int Box(DWORD timeout, WPARAM button)
{
    HWND h = WaitFor(L"#32770", timeout);
    if (!h) {
        std::printf("error=no box\n");
        return 1;
    }
    std::string text;
    EnumChildWindows(h, CollectText, reinterpret_cast<LPARAM>(&text));
    for (char& c : text)
        if (c == '\n')
            c = '/';
    std::printf("box_window=%p\n", static_cast<void*>(h));
    std::printf("box_caption=%s\n", TextOf(h).c_str());
    std::printf("box_text=%s\n", text.c_str());
    std::printf("box_owner=%d\n", GetWindow(h, GW_OWNER) ? 1 : 0);
    std::printf("box_has_ok=%d\n", GetDlgItem(h, IDOK) || GetDlgItem(h, IDCANCEL) ? 1 : 0);
    std::fflush(stdout);
    if (button)
        PostMessageW(h, WM_COMMAND, button, 0);
    return 0;
}

std::string Bstr(BSTR b)
{
    std::string s = b ? Narrow(b) : std::string();
    SysFreeString(b);
    return s;
}

// What a screen reader asks first: the client area's accessible object (null when none).
IAccessible* ClientAccessible(HWND h)
{
    CoInitialize(nullptr);
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&acc))))
        return nullptr;
    return acc;
}

int Accessible()
{
    HWND h = WaitFor(L"RgbModelWindow", 5000);
    if (!h)
        return 1;
    IAccessible* acc = ClientAccessible(h);
    if (!acc) {
        std::printf("error=no accessible object\n");
        return 1;
    }
    long count = 0;
    acc->get_accChildCount(&count);
    std::printf("children=%ld\n", count);
    {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR description = nullptr;
        acc->get_accDescription(self, &description);
        std::printf("description=%s\n", Bstr(description).c_str());
    }
    for (long i = 1; i <= count; ++i) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = i;
        BSTR name = nullptr, value = nullptr;
        VARIANT role, state;
        VariantInit(&role);
        VariantInit(&state);
        acc->get_accName(child, &name);
        acc->get_accValue(child, &value);
        acc->get_accRole(child, &role);
        acc->get_accState(child, &state);
        wchar_t roleText[64] = {};
        GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 64);
        const long s = state.lVal;
        std::printf("child%ld=%s|%s|%s|%s%s%s\n", i, Narrow(roleText).c_str(), Bstr(name).c_str(), Bstr(value).c_str(),
                    (s & STATE_SYSTEM_FOCUSED) ? "focused " : "", (s & STATE_SYSTEM_CHECKED) ? "checked " : "",
                    (s & STATE_SYSTEM_UNAVAILABLE) ? "unavailable " : "");
    }
    acc->Release();
    return 0;
}

int AccessibleDo(long child, const char* value)
{
    HWND h = WaitFor(L"RgbModelWindow", 5000);
    if (!h)
        return 1;
    IAccessible* acc = ClientAccessible(h);
    if (!acc)
        return 1;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    HRESULT hr;
    if (value) {
        BSTR b = SysAllocString(Widen(value).c_str());
        hr = acc->put_accValue(v, b);
        SysFreeString(b);
    } else {
        hr = acc->accDoDefaultAction(v);
    }
    acc->Release();
    std::printf("result=%s\n", hr == S_OK ? "ok" : "refused");
    Sleep(100);
    return 0;
}

int Hold(const char* path, DWORD ms)
{
    const HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        std::printf("error=cannot open (%lu)\n", GetLastError());
        return 1;
    }
    std::printf("held=1\n");
    std::fflush(stdout);
    Sleep(ms);
    CloseHandle(h);
    return 0;
}

int Gone(DWORD timeout)
{
    const DWORD start = GetTickCount();
    while (FindWindowW(L"RgbModelWindow", nullptr) || FindWindowW(L"RgbModelApplication", nullptr)) {
        if (GetTickCount() - start > timeout)
            return 1;
        Sleep(20);
    }
    return 0;
}

#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

int Icon(const char* file)
{
    const std::wstring path = Widen(file);
    HMODULE m = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC r = m ? FindResourceW(m, L"MAINICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */) : nullptr;
    const auto* dir = r ? static_cast<const BYTE*>(LockResource(LoadResource(m, r))) : nullptr;
    if (!dir) {
        std::printf("error=no MAINICON\n");
        return 1;
    }
    const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
    std::printf("icon_images=%u\n", count);
    for (WORD i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const GroupEntry*>(dir + 6 + i * sizeof(GroupEntry));
        std::printf("icon%u=%ux%u %ubpp\n", i, e->width ? e->width : 256u, e->height ? e->height : 256u, e->bitCount);
    }
    HICON icon = static_cast<HICON>(LoadImageW(m, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    std::printf("icon_loads=%d\n", icon ? 1 : 0);
    // The version information, as Explorer's properties show it.
    DWORD ignored = 0;
    std::vector<BYTE> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (!info.empty() && GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data())) {
        for (const wchar_t* key : {L"FileVersion", L"ProductName", L"OriginalFilename"}) {
            wchar_t* value = nullptr;
            UINT len = 0;
            const std::wstring q = std::wstring(L"\\StringFileInfo\\041904B0\\") + key;
            if (VerQueryValueW(info.data(), q.c_str(), reinterpret_cast<void**>(&value), &len) && value)
                std::printf("version_%s=%s\n", Narrow(key).c_str(), Narrow(value).c_str());
        }
    }
    return 0;
}

int ClipboardGet()
{
    if (!OpenClipboard(nullptr)) {
        std::printf("error=clipboard busy\n");
        return 1;
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    std::printf("text=%s\n", text ? Narrow(text).c_str() : "");
    std::printf("has_text=%d\n", text ? 1 : 0);
    if (text)
        GlobalUnlock(data);
    CloseClipboard();
    return 0;
}

int ClipboardSet(const std::wstring* text)
{
    if (!OpenClipboard(nullptr))
        return 1;
    EmptyClipboard();
    bool ok = false;
    if (text) {
        const SIZE_T bytes = (text->size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory) {
            std::memcpy(GlobalLock(memory), text->c_str(), bytes);
            GlobalUnlock(memory);
            ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
    } else {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
        const UINT format = RegisterClipboardFormatW(L"RgbModelTestOther");
        ok = memory && SetClipboardData(format, memory) != nullptr;
    }
    CloseClipboard();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string cmd = argv[1];
    if (cmd == "window")
        return Window(Timeout(argc, argv, 2));
    if (cmd == "capture" && argc == 3)
        return Capture(argv[2]);
    if (cmd == "keys")
        return Keys(argc, argv);
    if (cmd == "click" && argc == 4)
        return Click(std::atoi(argv[2]), std::atoi(argv[3]));
    if (cmd == "drag" && argc == 6)
        return Drag(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (cmd == "close") {
        HWND h = WaitFor(L"RgbModelWindow", 5000);
        return h && PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    }
    if (cmd == "endsession") {
        HWND h = WaitFor(L"RgbModelWindow", 5000);
        DWORD_PTR agreed = 0;
        if (!h || !SendMessageTimeoutW(h, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &agreed))
            return 1;
        std::printf("agreed=%d\n", agreed ? 1 : 0);
        SendMessageTimeoutW(h, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
        return 0;
    }
    if (cmd == "box") {
        const std::string button = argc > 3 ? argv[3] : "ok";
        const WPARAM id = button == "ok" ? IDOK : button == "retry" ? IDRETRY : button == "cancel" ? IDCANCEL : 0;
        if (!id && button != "none") {
            std::fprintf(stderr, "winprobe: no button '%s' (ok, retry, cancel)\n", button.c_str());
            return 2;
        }
        return Box(Timeout(argc, argv, 2), id);
    }
    if (cmd == "accessible-do" && (argc == 3 || argc == 4))
        return AccessibleDo(std::atol(argv[2]), argc == 4 ? argv[3] : nullptr);
    if (cmd == "accessible")
        return Accessible();
    if (cmd == "icon" && argc == 3)
        return Icon(argv[2]);
    if (cmd == "menu")
        return Menu(Timeout(argc, argv, 2));
    if (cmd == "gone")
        return Gone(Timeout(argc, argv, 2));
    if (cmd == "clipboard-get")
        return ClipboardGet();
    if (cmd == "clipboard-set" && argc == 3) {
        const std::wstring text = Widen(argv[2]);
        return ClipboardSet(&text);
    }
    if (cmd == "clipboard-other")
        return ClipboardSet(nullptr);
    if (cmd == "hold" && argc == 4)
        return Hold(argv[2], static_cast<DWORD>(std::atol(argv[3])));
    return 2;
}
