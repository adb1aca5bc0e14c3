// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/MainWindow.h"

#include <windowsx.h>

#include "components/Classes.h"
#include "host/WindowFrame.h"

#include "win32/app/Keys.h"
#include "win32/app/Win32Platform.h"

namespace win {

namespace {

constexpr wchar_t kFormClass[] = L"RgbModelWindow";
constexpr wchar_t kAppClass[] = L"RgbModelApplication";
constexpr UINT kPaintMessage = WM_APP + 1;

constexpr DWORD kAppStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;

void RegisterClasses(HINSTANCE instance, WNDPROC formProc, WNDPROC appProc)
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // No icon: a dialog-framed window shows none in its title bar; the pointer is chosen on
    // WM_SETCURSOR; no background brush, every client pixel comes from the framebuffer.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = formProc;
    wc.hInstance = instance;
    wc.lpszClassName = kFormClass;
    if (!RegisterClassExW(&wc))
        throw comp::EOutOfResources("Cannot register the window class");
    WNDCLASSEXW ac = {};
    ac.cbSize = sizeof ac;
    ac.lpfnWndProc = appProc;
    ac.hInstance = instance;
    ac.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    ac.lpszClassName = kAppClass;
    if (!RegisterClassExW(&ac))
        throw comp::EOutOfResources("Cannot register the application window class");
    done = true;
}

bool KeyIsDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Both windows are top-level, so each is told of a session end. Nothing is to be saved: the
// session may end at once, and once it does the loop ends.
LRESULT SessionEnd(UINT msg, WPARAM wp)
{
    if (msg == WM_QUERYENDSESSION)
        return TRUE;
    if (wp)
        PostQuitMessage(0);
    return 0;
}

} // namespace

FrameStyles FrameStylesOf(const comp::TForm& form)
{
    const host::WindowFrame f = host::FrameOf(form);
    FrameStyles s;
    s.style = WS_POPUP;
    if (f.title)
        s.style |= WS_CAPTION;
    if (f.systemMenu)
        s.style |= WS_SYSMENU;
    if (f.minimizeBox)
        s.style |= WS_MINIMIZEBOX;
    if (f.title)
        s.exStyle |= WS_EX_WINDOWEDGE;
    if (form.BorderStyle() == comp::TBorderStyle::Dialog)
        s.exStyle |= WS_EX_DLGMODALFRAME;
    if (f.toolWindow)
        s.exStyle |= WS_EX_TOOLWINDOW;
    return s;
}

void ReduceWindowMenu(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    for (UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
        DeleteMenu(menu, command, MF_BYCOMMAND);
    // The separator just above Close.
    const int count = GetMenuItemCount(menu);
    for (int i = 1; i < count; ++i) {
        if (GetMenuItemID(menu, i) != SC_CLOSE)
            continue;
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        if (GetMenuItemInfoW(menu, static_cast<UINT>(i - 1), TRUE, &info) && (info.fType & MFT_SEPARATOR))
            DeleteMenu(menu, static_cast<UINT>(i - 1), MF_BYPOSITION);
        break;
    }
}

MainWindow::MainWindow(HINSTANCE instance, const WindowLook& look, host::FormHost& host) : host_(host)
{
    RegisterClasses(instance, FormProc, AppProc);

    // The application window: visible but of no size (so nothing of it shows), at the screen's
    // centre, carrying the taskbar button.
    const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
    app_ = CreateWindowExW(0, kAppClass, Widen(look.appTitle).c_str(), kAppStyle, cx, cy, 0, 0, nullptr, nullptr,
                           instance, this);
    if (!app_)
        throw comp::EOutOfResources("Cannot create the application window");
    // The icon of the taskbar button and the task switcher: the window's and its class's.
    if (look.icon) {
        SendMessageW(app_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(look.icon));
        SetClassLongPtrW(app_, GCLP_HICON, reinterpret_cast<LONG_PTR>(look.icon));
    }
    if (look.smallIcon) {
        SendMessageW(app_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(look.smallIcon));
        SetClassLongPtrW(app_, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(look.smallIcon));
    }
    HMENU appMenu = GetSystemMenu(app_, FALSE);
    for (UINT command : {SC_MOVE, SC_SIZE, SC_MAXIMIZE})
        DeleteMenu(appMenu, command, MF_BYCOMMAND);

    RECT outer = {0, 0, look.clientWidth, look.clientHeight};
    AdjustWindowRectEx(&outer, look.style, FALSE, look.exStyle);
    hwnd_ = CreateWindowExW(look.exStyle, kFormClass, Widen(look.caption).c_str(), look.style | WS_CLIPSIBLINGS,
                            look.placeGiven ? look.left : CW_USEDEFAULT, look.placeGiven ? look.top : CW_USEDEFAULT,
                            outer.right - outer.left, outer.bottom - outer.top, app_, nullptr, instance, this);
    if (!hwnd_) {
        DestroyWindow(app_);
        throw comp::EOutOfResources("Cannot create the window");
    }
    ReduceWindowMenu(hwnd_);

    host_.OnDirty = [this] {
        if (!paintPosted_ && PostMessageW(hwnd_, kPaintMessage, 0, 0))
            paintPosted_ = true;
    };
}

MainWindow::~MainWindow()
{
    host_.OnDirty = nullptr;
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (app_) {
        SetWindowLongPtrW(app_, GWLP_USERDATA, 0);
        DestroyWindow(app_);
    }
}

void MainWindow::Show(int showCommand)
{
    host_.InvalidateAll();
    host_.Paint();
    ShowWindow(app_, showCommand == SW_SHOWMINNOACTIVE ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
    if (showCommand == SW_SHOWMINNOACTIVE)
        return; // shown when the taskbar button restores the application
    ShowWindow(hwnd_, showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
    UpdateWindow(hwnd_);
}

void MainWindow::Hide()
{
    closing_ = true;
    ShowWindow(hwnd_, SW_HIDE);
}

void MainWindow::PaintPending()
{
    paintPosted_ = false;
    for (const comp::TRect& r : host_.Paint()) {
        const RECT rect = {r.left, r.top, r.right, r.bottom};
        InvalidateRect(hwnd_, &rect, FALSE);
    }
}

void MainWindow::Blit(HDC dc, const RECT& r)
{
    const render::Framebuffer& fb = host_.Frame();
    const comp::TRect c = comp::TRect{r.left, r.top, r.right, r.bottom}.Intersection({0, 0, fb.Width(), fb.Height()});
    if (c.IsEmpty())
        return;
    const int left = c.left, top = c.top, right = c.right, bottom = c.bottom;
    // 0xFFRRGGBB words are a 32-bit DIB's blue, green, red, unused bytes; a negative height makes
    // it top-down, as the framebuffer is. The rows handed over are exactly the ones drawn, so
    // the source rectangle starts at the first of them.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = fb.Width();
    bi.bmiHeader.biHeight = -(bottom - top);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), left, 0, 0,
                      static_cast<UINT>(bottom - top), fb.Row(top), &bi, DIB_RGB_COLORS);
    ++blits_;
    blittedPixels_ += static_cast<long long>(right - left) * (bottom - top);
}

void MainWindow::ActivateForm()
{
    if (!IsWindowVisible(hwnd_))
        return;
    HWND target = IsWindowEnabled(hwnd_) ? hwnd_ : GetLastActivePopup(hwnd_);
    if (target)
        SetActiveWindow(target);
}

void MainWindow::Key(bool down, WPARAM wp, LPARAM lp)
{
    const bool alt = (HIWORD(lp) & KF_ALTDOWN) != 0;
    const comp::TKey key = KeyFromVirtualKey(static_cast<unsigned>(wp));
    const comp::TShiftState shift = ShiftFromKeyState(KeyIsDown(VK_SHIFT), KeyIsDown(VK_CONTROL), alt);
    if (down)
        host_.KeyDown(key, shift);
    else
        host_.KeyUp(key, shift);
}

MainWindow* MainWindow::Owner(HWND hwnd, UINT msg, LPARAM lp, HWND MainWindow::*handle)
{
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->*handle = hwnd;
    }
    return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void MainWindow::ReleaseOwnCapture()
{
    if (GetCapture() != hwnd_)
        return;
    // The capture change that this release causes is not a cancel of the host's mouse mode.
    releasingCapture_ = true;
    ReleaseCapture();
    releasingCapture_ = false;
}

LRESULT CALLBACK MainWindow::FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    MainWindow* self = Owner(hwnd, msg, lp, &MainWindow::hwnd_);
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // An error must not unwind through the system's frames: it is shown as any handler's is.
    LRESULT result = 0;
    comp::Dispatch([&] {
        if (!self->messageHook || !self->messageHook(msg, wp, lp, result))
            result = self->HandleForm(msg, wp, lp);
    });
    return result;
}

LRESULT MainWindow::HandleForm(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kPaintMessage:
        PaintPending();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd_, &ps)) {
            Blit(dc, ps.rcPaint);
            EndPaint(hwnd_, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSCOLORCHANGE:
        // The scheme changed: the system colours are read again on the repaint.
        host_.InvalidateAll();
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        Key(msg == WM_KEYDOWN, wp, lp);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // The layer sees the key (it selects nothing on Alt+letter), but not Alt+Space: that is
        // the window menu's, and a focused switch would take it for its own Space. Alt+F4 and
        // Alt+Space go on to the system.
        if (wp != VK_SPACE)
            Key(msg == WM_SYSKEYDOWN, wp, lp);
        break;
    case WM_CHAR:
        return 0; // no accelerators
    case WM_SYSCHAR:
        // The default handling turns Alt+Space into the window menu's command; any other
        // Alt+character would only beep, as the window has no menu bar.
        if (wp == VK_SPACE)
            break;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd_);
        SetCapture(hwnd_);
        // The second press of a double click is a press like the first.
        host_.MouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_MOUSEMOVE:
        host_.MouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP:
        host_.MouseUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        ReleaseOwnCapture();
        return 0;
    case WM_CAPTURECHANGED:
        if (!releasingCapture_ && reinterpret_cast<HWND>(lp) != hwnd_)
            host_.CancelMode();
        return 0;
    case WM_CANCELMODE:
        host_.CancelMode();
        ReleaseOwnCapture();
        break;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT && reinterpret_cast<HWND>(wp) == hwnd_) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            const bool hand = host_.CursorAt(p.x, p.y) == comp::TCursor::HandPoint;
            SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE)
            host_.Deactivate();
        else if (!HIWORD(wp))
            host_.Activate();
        break;
    case WM_CLOSE:
        if (!closing_ && onCloseRequested)
            onCloseRequested();
        return 0;
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
        return SessionEnd(msg, wp);
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK MainWindow::AppProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    MainWindow* self = Owner(hwnd, msg, lp, &MainWindow::app_);
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    comp::Dispatch([&] { result = self->HandleApp(msg, wp, lp); });
    return result;
}

LRESULT MainWindow::HandleApp(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SIZE:
        // Minimised through the taskbar button: the window goes with it (its timers go on);
        // restored: it comes back and is active again, with the focus where it was.
        if (wp == SIZE_MINIMIZED && !closing_)
            ShowWindow(hwnd_, SW_HIDE);
        else if (wp == SIZE_RESTORED && !closing_ && !IsWindowVisible(hwnd_)) {
            ShowWindow(hwnd_, SW_SHOW);
            ActivateForm();
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp))
            ActivateForm();
        return 0;
    case WM_SETFOCUS:
        ActivateForm();
        return 0;
    case WM_CLOSE:
        // The taskbar button's Close: the main window's close.
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
        return SessionEnd(msg, wp);
    default:
        break;
    }
    return DefWindowProcW(app_, msg, wp, lp);
}

} // namespace win
