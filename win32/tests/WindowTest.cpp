// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 window on its own, with the host core and a form of recording controls behind it:
// frame, place, window menu, taskbar owner, what each input message becomes, capture, one blit
// per repaint, and the window timers. Runs under Wine on a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "ScreenPixels.h"
#include "components/ExtCtrls.h"
#include "components/FormReader.h"
#include "host/FormHost.h"
#include "win32/app/Keys.h"
#include "win32/app/MainWindow.h"
#include "win32/app/RunningMark.h"
#include "win32/app/Text.h"
#include "win32/app/Timers.h"

namespace {

// A key message's transition bit (the key goes up): the sign bit of a 32-bit LPARAM.
constexpr LPARAM kKeyUp = static_cast<LPARAM>(static_cast<DWORD>(1u << 31));

using comp::TKey;

// A windowed control that records the input it gets, in order, as text: the window's keys
// and the left button reach it through the host core.
class Recorder final : public comp::TWinControl {
public:
    Recorder(comp::TComponent* owner, std::vector<std::string>& log, const std::string& name) : TWinControl(owner), log_(log)
    {
        SetName(name);
    }
    bool KeyDown(TKey k, comp::TShiftState s) override
    {
        log_.push_back("KeyDown " + KeyName(k) + Shift(s));
        if (k == TKey::Escape && throwOnEscape)
            throw comp::EOutOfResources("Out of system resources");
        return true;
    }
    bool KeyUp(TKey k, comp::TShiftState s) override
    {
        log_.push_back("KeyUp " + KeyName(k) + Shift(s));
        return true;
    }
    void MouseDown(int x, int y) override
    {
        log_.push_back("MouseDown " + std::to_string(x) + "," + std::to_string(y));
        TWinControl::MouseDown(x, y);
        CaptureMouse();
    }
    void MouseMove(int x, int y) override { log_.push_back("MouseMove " + std::to_string(x) + "," + std::to_string(y)); }
    void MouseUp(int x, int y) override
    {
        log_.push_back("MouseUp " + std::to_string(x) + "," + std::to_string(y));
        ReleaseMouse();
    }
    void CancelMode() override { log_.push_back("CancelMode " + Name()); }

    static std::string KeyName(TKey k)
    {
        static const char* names[] = {"Other", "Left", "Right", "Up", "Down", "PageUp", "PageDown",
                                      "Home", "End", "Tab", "Space", "Enter", "Escape", "Letter"};
        return names[static_cast<int>(k)];
    }
    static std::string Shift(comp::TShiftState s)
    {
        std::string out;
        if (s & comp::ssShift)
            out += "+Shift";
        if (s & comp::ssCtrl)
            out += "+Ctrl";
        if (s & comp::ssAlt)
            out += "+Alt";
        return out;
    }

    bool throwOnEscape = false;

private:
    std::vector<std::string>& log_;
};

// A form of two recorders side by side (the left one shows the pointing hand) and two shapes
// under the right one, shown in the window through the host core.
struct TestForm {
    TestForm()
    {
        form.SetClientSize(514, 394);
        left = new Recorder(&form, log, "left");
        left->SetBounds(0, 0, 100, 394);
        left->SetTabOrder(0);
        left->SetCursor(comp::TCursor::HandPoint);
        right = new Recorder(&form, log, "right");
        right->SetBounds(100, 0, 414, 394);
        right->SetTabOrder(1);
        for (comp::TShape*& shape : shapes)
            shape = new comp::TShape(&form);
        shapes[0]->SetBounds(110, 50, 20, 10);
        shapes[1]->SetBounds(400, 300, 10, 5);
    }
    std::vector<std::string> log;
    comp::TForm form{nullptr};
    Recorder* left = nullptr;
    Recorder* right = nullptr;
    comp::TShape* shapes[2] = {};
};

using wintest::Pump;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::WindowLook look;
        look.caption = "Цветовая модель RGB";
        look.appTitle = "Rgbmodel";
        look.left = 223;
        look.top = 115;
        look.clientWidth = 514;
        look.clientHeight = 394;
        look.icon = LoadIconW(nullptr, IDI_APPLICATION);
        window = std::make_unique<win::MainWindow>(GetModuleHandleW(nullptr), look, host);
        window->onCloseRequested = [this] { f.log.push_back("CloseRequested"); };
        window->Show(SW_SHOWNORMAL);
        Pump();
        f.log.clear();
    }
    HWND Hwnd() const { return window->Handle(); }
    std::vector<std::string>& Log() { return f.log; }

    TestForm f;
    host::FormHost host{f.form};
    std::unique_ptr<win::MainWindow> window;
};

TEST_F(WindowTest, DialogFrameAtItsPlaceWithTheClientSize)
{
    const LONG style = GetWindowLongW(Hwnd(), GWL_STYLE);
    const LONG ex = GetWindowLongW(Hwnd(), GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CHILD));
    EXPECT_TRUE(ex & WS_EX_DLGMODALFRAME);
    EXPECT_TRUE(ex & WS_EX_WINDOWEDGE);
    EXPECT_FALSE(ex & WS_EX_APPWINDOW);

    RECT outer, client;
    GetWindowRect(Hwnd(), &outer);
    GetClientRect(Hwnd(), &client);
    EXPECT_EQ(outer.left, 223);
    EXPECT_EQ(outer.top, 115);
    EXPECT_EQ(client.right, 514);
    EXPECT_EQ(client.bottom, 394);

    wchar_t text[64] = {};
    GetWindowTextW(Hwnd(), text, 64);
    EXPECT_EQ(win::Narrow(text), "Цветовая модель RGB");
    // No icon of its own in the title bar.
    EXPECT_EQ(SendMessageW(Hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(GetClassLongPtrW(Hwnd(), GCLP_HICON), 0);
}

TEST_F(WindowTest, TheApplicationWindowOwnsItAndCarriesTheTitleAndIcon)
{
    HWND app = window->ApplicationHandle();
    EXPECT_EQ(GetWindow(Hwnd(), GW_OWNER), app);
    EXPECT_EQ(GetWindow(app, GW_OWNER), nullptr);
    EXPECT_TRUE(IsWindowVisible(app));
    wchar_t text[64] = {};
    GetWindowTextW(app, text, 64);
    EXPECT_EQ(win::Narrow(text), "Rgbmodel");
    EXPECT_NE(SendMessageW(app, WM_GETICON, ICON_BIG, 0), 0);
    RECT r;
    GetWindowRect(app, &r);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
}

TEST_F(WindowTest, WindowMenuHoldsMoveThenClose)
{
    HMENU menu = GetSystemMenu(Hwnd(), FALSE);
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(SC_MOVE));
    EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(SC_CLOSE));
    for (UINT gone : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
        EXPECT_EQ(GetMenuState(menu, gone, MF_BYCOMMAND), static_cast<UINT>(-1)) << gone;
}

TEST_F(WindowTest, KeyMessagesReachTheViewWithTheirShiftState)
{
    struct Row {
        const char* name;
        UINT msg;
        WPARAM vk;
        bool shift;
        LPARAM lp;
        const char* expected; // what the focused control got, or what a focus move cancelled
        const char* focusedAfter;
    };
    // Tab and Shift+Tab are the form's own: they move the focus, and the control left drops
    // its pressed state.
    const Row rows[] = {
        {"end", WM_KEYDOWN, VK_END, false, 1, "KeyDown End", "left"},
        {"end released", WM_KEYUP, VK_END, false, 1 | kKeyUp, "KeyUp End", "left"},
        {"tab", WM_KEYDOWN, VK_TAB, false, 1, "CancelMode left", "right"},
        {"shift tab", WM_KEYDOWN, VK_TAB, true, 1, "CancelMode right", "left"},
        {"enter", WM_KEYDOWN, VK_RETURN, false, 1, "KeyDown Enter", "left"},
        {"alt letter", WM_SYSKEYDOWN, 'A', false, 1 | (1 << 29), "KeyDown Letter+Alt", "left"},
        {"f5", WM_KEYDOWN, VK_F5, false, 1, "KeyDown Other", "left"},
    };
    ASSERT_EQ(f.form.ActiveControl(), f.left);
    for (const Row& row : rows) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = row.shift ? 0x80 : 0;
        SetKeyboardState(keys);
        Log().clear();
        SendMessageW(Hwnd(), row.msg, row.vk, row.lp);
        EXPECT_EQ(Log(), std::vector<std::string>{row.expected}) << row.name;
        ASSERT_NE(f.form.ActiveControl(), nullptr) << row.name;
        EXPECT_EQ(f.form.ActiveControl()->Name(), row.focusedAfter) << row.name;
    }
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// The window menu's keys are the system's: Alt+Space becomes the window menu's command (the
// hook below takes it, so that no menu loop starts) and never reaches the view as Space; other
// Alt+characters open nothing and the keys without Alt still reach the view.
TEST_F(WindowTest, AltSpaceIsTheWindowMenusAndOtherKeysStayTheViews)
{
    std::vector<std::string> commands;
    window->messageHook = [&](UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        if (msg != WM_SYSCOMMAND)
            return false;
        commands.push_back(std::to_string(wp & 0xFFF0) + " " + std::to_string(lp));
        result = 0;
        return true;
    };
    constexpr LPARAM kAlt = 1 | (1 << 29);
    struct Row {
        const char* name;
        UINT msg;
        WPARAM key;
        LPARAM lp;
        std::vector<std::string> viewSees, systemGets;
    };
    const std::string keyMenu = std::to_string(SC_KEYMENU);
    const Row rows[] = {
        {"alt space pressed", WM_SYSKEYDOWN, VK_SPACE, kAlt, {}, {}},
        {"alt space as a character", WM_SYSCHAR, ' ', kAlt, {}, {keyMenu + " 32"}},
        {"alt space released", WM_SYSKEYUP, VK_SPACE, kAlt | kKeyUp, {}, {}},
        {"alt letter as a character", WM_SYSCHAR, 'c', kAlt, {}, {}},
        {"alt digit as a character", WM_SYSCHAR, '1', kAlt, {}, {}},
        {"alt end", WM_SYSKEYDOWN, VK_END, kAlt, {"KeyDown End+Alt"}, {}},
        {"space", WM_KEYDOWN, VK_SPACE, 1, {"KeyDown Space"}, {}},
        {"space released", WM_KEYUP, VK_SPACE, 1 | kKeyUp, {"KeyUp Space"}, {}},
        {"space as a character", WM_CHAR, ' ', 1, {}, {}},
    };
    for (const Row& row : rows) {
        Log().clear();
        commands.clear();
        SendMessageW(Hwnd(), row.msg, row.key, row.lp);
        EXPECT_EQ(Log(), row.viewSees) << row.name;
        EXPECT_EQ(commands, row.systemGets) << row.name;
    }
    window->messageHook = nullptr;
}

TEST(FrameStylesTest, TheFormsFrameGivesTheWindowStyles)
{
    struct Row {
        const char* name;
        const char* settings;
        DWORD style, exStyle;
    };
    const Row rows[] = {
        {"dialog frame keeps only the window menu", "BorderStyle = bsDialog\n  BorderIcons = [biSystemMenu, biMinimize]",
         WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE},
        {"single frame keeps the minimise box", "BorderStyle = bsSingle\n  BorderIcons = [biSystemMenu, biMinimize]",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_WINDOWEDGE},
        {"no window menu, no boxes", "BorderStyle = bsSingle\n  BorderIcons = [biMinimize]", WS_POPUP | WS_CAPTION,
         WS_EX_WINDOWEDGE},
        {"no frame at all", "BorderStyle = bsNone", WS_POPUP, 0},
        {"tool window", "BorderStyle = bsToolWindow\n  BorderIcons = [biSystemMenu]", WS_POPUP | WS_CAPTION | WS_SYSMENU,
         WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW},
    };
    for (const Row& row : rows) {
        comp::TForm form(nullptr);
        comp::ReadForm(form, std::string("object Form1: TForm\n  ") + row.settings + "\nend\n",
                       [](const std::string&) -> std::vector<std::uint8_t> { return {}; });
        const win::FrameStyles s = win::FrameStylesOf(form);
        EXPECT_EQ(s.style, row.style) << row.name;
        EXPECT_EQ(s.exStyle, row.exStyle) << row.name;
    }
}

TEST_F(WindowTest, AnErrorInAMessageIsShownAndTheWindowGoesOn)
{
    comp::HeadlessPlatform headless;
    comp::SetPlatform(&headless);
    comp::Application().SetTitle("Rgbmodel");
    f.left->throwOnEscape = true;
    SendMessageW(Hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    SendMessageW(Hwnd(), WM_KEYDOWN, VK_END, 1);
    comp::SetPlatform(nullptr);
    ASSERT_EQ(headless.exceptionsShown.size(), 1u);
    EXPECT_EQ(headless.exceptionsShown[0].title, "Rgbmodel");
    EXPECT_EQ(headless.exceptionsShown[0].text, "Out of system resources.");
    EXPECT_EQ(Log(), (std::vector<std::string>{"KeyDown Escape", "KeyDown End"}));
}

TEST(KeysTest, VirtualKeysMapToTheLayersKeys)
{
    struct Row {
        unsigned vk;
        TKey key;
    };
    const Row rows[] = {{VK_LEFT, TKey::Left},     {VK_RIGHT, TKey::Right},  {VK_UP, TKey::Up},
                        {VK_DOWN, TKey::Down},     {VK_PRIOR, TKey::PageUp}, {VK_NEXT, TKey::PageDown},
                        {VK_HOME, TKey::Home},     {VK_END, TKey::End},      {VK_TAB, TKey::Tab},
                        {VK_SPACE, TKey::Space},   {VK_RETURN, TKey::Enter}, {VK_ESCAPE, TKey::Escape},
                        {'Q', TKey::Letter},       {'7', TKey::Letter},      {VK_SHIFT, TKey::Other},
                        {VK_F4, TKey::Other},      {VK_INSERT, TKey::Insert},
                        {'C', TKey::C},            {'V', TKey::V}};
    for (const Row& row : rows)
        EXPECT_EQ(win::KeyFromVirtualKey(row.vk), row.key) << row.vk;
}

TEST_F(WindowTest, APressCapturesTheMouseUntilItsRelease)
{
    SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 230));
    EXPECT_EQ(GetCapture(), Hwnd());
    SendMessageW(Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-5), 231));
    SendMessageW(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(30, 232));
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessageW(Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 233));
    SendMessageW(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(40, 233));
    // The released capture is no cancellation; a pointer left of the window has negative x; the
    // second press of a double click is a press like the first.
    EXPECT_EQ(Log(), (std::vector<std::string>{"MouseDown 20,230", "MouseMove -5,231", "MouseUp 30,232",
                                               "MouseDown 40,233", "MouseUp 40,233"}));
}

TEST_F(WindowTest, ACaptureTakenAwayCancelsTheDrag)
{
    SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 230));
    SetCapture(window->ApplicationHandle());
    ReleaseCapture();
    SendMessageW(Hwnd(), WM_CANCELMODE, 0, 0);
    // The capture taken away cancels the drag; the cancel mode that follows finds nothing held.
    EXPECT_EQ(Log(), (std::vector<std::string>{"MouseDown 20,230", "CancelMode left"}));
    SendMessageW(Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 230));
    EXPECT_EQ(Log().size(), 2u) << "a move after the cancel reaches no control";
}

TEST_F(WindowTest, HandOverTheSlidersArrowElsewhere)
{
    POINT p = {50, 230};
    ClientToScreen(Hwnd(), &p);
    SetCursorPos(p.x, p.y);
    SendMessageW(Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    p = {300, 230};
    ClientToScreen(Hwnd(), &p);
    SetCursorPos(p.x, p.y);
    SendMessageW(Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(WindowTest, ActivationCloseSchemeAndSessionEnd)
{
    SendMessageW(Hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(f.form.WindowActive());
    SendMessageW(Hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(f.form.WindowActive());
    Pump();
    // A new colour scheme repaints everything.
    SendMessageW(Hwnd(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(host.DirtyRects(), (std::vector<comp::TRect>{{0, 0, 514, 394}}));
    EXPECT_EQ(SendMessageW(Hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(SendMessageW(window->ApplicationHandle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
    // The taskbar button's Close is the window's.
    SendMessageW(window->ApplicationHandle(), WM_CLOSE, 0, 0);
    Pump();
    // The deactivation dropped the focused control's pressed state.
    EXPECT_EQ(Log(), (std::vector<std::string>{"CancelMode left", "CloseRequested", "CloseRequested"}));
}

TEST_F(WindowTest, MinimisedWithTheTaskbarButtonAndRestored)
{
    HWND app = window->ApplicationHandle();
    SendMessageW(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_TRUE(IsIconic(app));
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    SendMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_FALSE(IsIconic(app));
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
    EXPECT_EQ(GetActiveWindow(), Hwnd());
    // The window went inactive with the minimise and came back active.
    EXPECT_TRUE(f.form.WindowActive());
    EXPECT_NE(std::find(Log().begin(), Log().end(), "CancelMode left"), Log().end());
}

using wintest::ClientPixels;

TEST_F(WindowTest, MarkedRectanglesReachTheScreenInOneBlit)
{
    // Shown: the whole frame is on screen, rows top-down.
    const render::Framebuffer& frame = host.Frame();
    const auto shown = ClientPixels(Hwnd(), 514, 394);
    ASSERT_EQ(shown.size(), 514u * 394u);
    for (const auto& [x, y] : {std::pair{0, 0}, {513, 393}, {100, 200}, {115, 55}})
        EXPECT_EQ(shown[y * 514 + x], frame.At(x, y)) << x << "," << y;

    // Two marks in one handler: one paint of just those, one blit covering both.
    host.Painter().TakePaintedPixels();
    const unsigned blitsBefore = window->Blits();
    f.shapes[0]->Brush()->SetColor(comp::clRed);
    f.shapes[1]->Brush()->SetColor(comp::clBlue);
    Pump();
    EXPECT_FALSE(host.Dirty());
    EXPECT_EQ(host.Painter().TakePaintedPixels(), 20 * 10 + 10 * 5);
    EXPECT_EQ(window->Blits(), blitsBefore + 1);
    const auto after = ClientPixels(Hwnd(), 514, 394);
    ASSERT_EQ(after.size(), 514u * 394u);
    EXPECT_EQ(after[55 * 514 + 120], render::MakePixel(255, 0, 0));
    EXPECT_EQ(after[302 * 514 + 405], render::MakePixel(0, 0, 255));
    EXPECT_EQ(after[60 * 514 + 120], shown[60 * 514 + 120]);
    EXPECT_EQ(after[49 * 514 + 120], shown[49 * 514 + 120]);
}

TEST(TimersTest, TicksComeFromTheMessageLoopUntilStopped)
{
    win::Win32Timers timers;
    int ticks = 0;
    const auto id = timers.Start(10, [&] { ++ticks; });
    ASSERT_NE(id, 0u);
    const DWORD start = GetTickCount();
    while (ticks < 3 && GetTickCount() - start < 5000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    EXPECT_GE(ticks, 3);
    timers.Stop(id);
    const int stopped = ticks;
    Sleep(40);
    Pump();
    EXPECT_EQ(ticks, stopped);
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST(TimersTest, ATickMayStopItsOwnTimerAndARefusalGivesNoId)
{
    win::Win32Timers timers;
    timers.RefuseNextStarts(1);
    EXPECT_EQ(timers.Start(10, [] {}), 0u);
    int ticks = 0;
    comp::TimerService::TimerId id = 0;
    id = timers.Start(5, [&] {
        ++ticks;
        timers.Stop(id);
    });
    ASSERT_NE(id, 0u);
    const DWORD start = GetTickCount();
    while (ticks == 0 && GetTickCount() - start < 5000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    Sleep(30);
    Pump();
    EXPECT_EQ(ticks, 1);
}

} // namespace

TEST(RunningMarkTest, PresentWhileAnyCopyHoldsIt)
{
    ASSERT_FALSE(win::RunningMarkPresent());
    {
        const win::RunningMark first;
        ASSERT_TRUE(first.Held());
        EXPECT_TRUE(win::RunningMarkPresent());
        {
            // A second copy of the program open at the same time.
            const win::RunningMark second;
            EXPECT_TRUE(second.Held());
        }
        EXPECT_TRUE(win::RunningMarkPresent()) << "the first copy still runs";
    }
    EXPECT_FALSE(win::RunningMarkPresent());
}
