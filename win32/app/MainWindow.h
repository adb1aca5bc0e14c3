// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form's top-level window: a pop-up framed as its WindowLook says (this program's form: caption,
// window menu and dialog frame, no sizing frame, no minimise or maximise box), with no icon of its
// own, whose client area shows the host core's framebuffer, one blit of the changed rectangles at
// a time, and whose input goes to the host core in client coordinates. An application window of zero size owns it and carries the taskbar button with the
// application title and icon, so the taskbar shows the title while the window's own caption stays
// in its title bar.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "components/Forms.h"
#include "host/FormHost.h"

namespace win {

struct WindowLook {
    std::string caption;   // the window's title bar
    std::string appTitle;  // the taskbar button
    bool placeGiven = true; // false: the system places the window
    int left = 0, top = 0;  // outer top-left corner, screen pixels
    int clientWidth = 0, clientHeight = 0;
    // The frame: by default the dialog frame (pop-up, caption, window menu, dialog modal frame).
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    HICON icon = nullptr;      // the taskbar button's (nullptr: the system's default)
    HICON smallIcon = nullptr;
};

// The window styles a form's frame description gives: a pop-up with a caption where it has a
// border, the window menu and a minimise box where its border icons keep them, the dialog modal
// frame under a dialog frame, the small title bar of a tool window.
struct FrameStyles {
    DWORD style = 0, exStyle = 0;
};
FrameStyles FrameStylesOf(const comp::TForm& form);

// The items a window menu keeps under a dialog frame: Move and Close (the separator above Close,
// Restore, Size, Minimise and Maximise go).
void ReduceWindowMenu(HWND window);

class MainWindow {
public:
    MainWindow(HINSTANCE instance, const WindowLook& look, host::FormHost& host);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    HWND ApplicationHandle() const { return app_; }

    // Shows the window for the process's show request: SW_SHOWMAXIMIZED opens it maximised,
    // SW_SHOWMINNOACTIVE starts the application minimised on its taskbar button, anything else
    // shows it normally; a shown window is activated.
    void Show(int showCommand);
    // Paints what the host core marked and hands the changed rectangles to the system (one WM_PAINT).
    void PaintPending();
    // Hides the window (the close of the main window, before the loop ends).
    void Hide();

    // Window messages not handled here (accessibility) go to this hook first; it returns true
    // when it answered, with the result in `result`.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT& result)> messageHook;
    // The window was asked to close (its close box, Alt+F4, the window or taskbar menu).
    std::function<void()> onCloseRequested;

    // How many blits reached the screen and how many pixels they covered (tests).
    unsigned Blits() const { return blits_; }
    long long BlittedPixels() const { return blittedPixels_; }

private:
    static LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK AppProc(HWND, UINT, WPARAM, LPARAM);
    // The object behind one of its two windows: the creation message brings it (and the window's
    // handle is kept in `handle`), the window's user data keeps it for the messages after.
    static MainWindow* Owner(HWND hwnd, UINT msg, LPARAM lp, HWND MainWindow::*handle);
    LRESULT HandleForm(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleApp(UINT msg, WPARAM wp, LPARAM lp);
    void Key(bool down, WPARAM wp, LPARAM lp);
    void Blit(HDC dc, const RECT& r);
    // Releases the mouse capture when this window holds it.
    void ReleaseOwnCapture();
    void ActivateForm();

    host::FormHost& host_;
    HWND app_ = nullptr;
    HWND hwnd_ = nullptr;
    bool paintPosted_ = false;
    bool releasingCapture_ = false;
    bool closing_ = false;
    unsigned blits_ = 0;
    long long blittedPixels_ = 0;
};

} // namespace win
