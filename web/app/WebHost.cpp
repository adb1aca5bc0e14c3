// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's host: the program's start, its window and its boxes, shown on the page's
// canvases. The page (page.js) owns the browser side: it forwards pointer, key, focus and timer
// events to the rgb_* functions below and shows what the host hands it through the page's
// functions (present, timers, focus, the accessible controls). Each entry point runs the event
// through the component layer and then paints what it marked, so the page needs no paint loop.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Accessibility.h"
#include "EmbeddedFiles.h"
#include "WindowChrome.h"
#include "components/FormReader.h"
#include "host/Accessible.h"
#include "host/FormHost.h"
#include "host/WindowFrame.h"
#include "logic/Spoken.h"
#include "logic/Unit1.h"
#include "render/ClassicFace.h"
#include "render/Framebuffer.h"
#include "render/MessageBoxView.h"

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

namespace web {

namespace {

enum Surface { WindowSurface = 0, BoxSurface = 1 };

// The window's timers on the browser's clock. The page keeps each timer's rhythm and never
// stores ticks up: a tick that falls due while the page is busy comes once, late, and the
// missed ones are dropped.
class BrowserTimers final : public comp::TimerService {
public:
    TimerId Start(unsigned intervalMs, std::function<void()> tick) override
    {
        if (refuse_ > 0) {
            --refuse_;
            return 0;
        }
        const TimerId id = next_++;
        ticks_[id] = std::move(tick);
        page_timer_start(static_cast<int>(id), static_cast<int>(std::max(1u, intervalMs)));
        return id;
    }
    void Stop(TimerId id) override
    {
        if (ticks_.erase(id))
            page_timer_stop(static_cast<int>(id));
    }
    void Fire(TimerId id)
    {
        auto it = ticks_.find(id);
        if (it == ticks_.end())
            return;
        std::function<void()> tick = it->second; // the tick may stop its own timer
        tick();
    }
    void StopAll()
    {
        while (!ticks_.empty())
            Stop(ticks_.begin()->first);
    }
    void RefuseNextStarts(unsigned n) { refuse_ = n; }

private:
    TimerId next_ = 1;
    unsigned refuse_ = 0;
    std::map<TimerId, std::function<void()>> ticks_;
};

void Present(int surface, const render::Framebuffer& fb, const comp::TRect& r, int dx, int dy)
{
    const comp::TRect c{std::max(0, r.left), std::max(0, r.top), std::min(fb.Width(), r.right),
                        std::min(fb.Height(), r.bottom)};
    if (c.left >= c.right || c.top >= c.bottom)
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

// Who a press went to, and so who gets the pointer's moves and its release.
enum class PointerOwner { None, Client, Chrome };

// One open box: a dialog window of its own, its client area drawn by the renderer.
struct Box {
    Box(const std::string& caption, const std::string& text, int ppi)
        : view(text, ppi), chrome(view.ClientSize().cx, view.ClientSize().cy, caption, ppi),
          frame(chrome.Width(), chrome.Height()), caption(caption)
    {
    }
    render::MessageBoxView view;
    WindowChrome chrome;
    render::Framebuffer frame;
    render::Framebuffer client;
    std::string caption;
    PointerOwner pointer = PointerOwner::None;
};

class Program final : public comp::Platform {
public:
    comp::TimerService& Timers() override { return timers_; }
    comp::TSize MeasureText(const comp::TFont& font, const std::string& text) override
    {
        return render::MeasureText(font, text);
    }
    void ShowException(const std::string& title, const std::string& text) override
    {
        // The browser cannot wait inside a call: the box opens now and the handler that failed
        // returns; the window takes no input until it is closed, and boxes that follow wait
        // their turn.
        pendingBoxes_.push_back({title, text});
        if (!box_)
            OpenNextBox();
    }
    void FormCreated(comp::TForm& form) override
    {
        if (host_)
            return; // one window: the main form
        host_ = std::make_unique<host::FormHost>(form);
        host_->OnCloseRequested = [this] { closeRequested_ = true; };
    }
    void FormDestroying(comp::TForm& form) override
    {
        if (host_ && &host_->Form() == &form)
            host_.reset();
    }
    void Run(comp::TForm& form) override
    {
        chrome_ = std::make_unique<WindowChrome>(form.ClientWidth(), form.ClientHeight(), form.Caption(), ppi_,
                                                 host::FrameOf(form).systemMenu);
        chromeFrame_.Resize(chrome_->Width(), chrome_->Height());
        page_surface(WindowSurface, chrome_->Width(), chrome_->Height(), form.Caption().c_str(), nullptr);
        host_->InvalidateAll();
        running_ = true;
        SetActive(pageActive_);
    }

    // ------------------------------------------------------------------------ from the page

    int Start(int ppi, const std::string& formOverride, bool useOverride)
    {
        ppi_ = ppi > 0 ? ppi : 96;
        // The page asks for the controls' description once the first frame is out (TakeControls).
        holdControls_ = true;
        comp::SetPlatform(this);
        comp::Application().SetTitle(comp::TApplication::TitleFromExeName("rgbmodel"));
        host::SetSpokenWords({SpokenValue, MixText});
        const comp::ResourceLoader resources = EmbeddedResources();
        const std::string formText = useOverride ? formOverride : EmbeddedFormText();
        try {
            comp::Application().Initialize();
            comp::Application().SetFormLoader([&](comp::TForm& form) {
                comp::ReadForm(form, formText, resources);
                if (ppi_ != 96)
                    form.ScaleForScreen(ppi_, [this](const comp::TFont& f) { return MeasureText(f, "0").cy; });
            });
            comp::Application().CreateForm(Form1);
            page_mark("rgb-form-built");
        } catch (const std::exception& e) {
            comp::Application().DestroyForms();
            Form1 = nullptr;
            host_.reset();
            startupFailed_ = true;
            ShowException("Application Error", comp::StartupErrorText(e, "rgbmodel.wasm"));
            AfterEvent();
            return 1;
        }
        comp::Application().Run();
        page_mark("rgb-shown");
        AfterEvent();
        page_mark("rgb-painted");
        return 0;
    }

    void Key(int surface, bool down, int key, unsigned shift)
    {
        const auto k = static_cast<comp::TKey>(std::clamp(key, 0, static_cast<int>(comp::TKey::Letter)));
        if (box_) {
            if (surface == BoxSurface) {
                const bool dismissed = down ? box_->view.KeyDown(k, shift) : box_->view.KeyUp(k, shift);
                if (dismissed)
                    CloseBox();
            }
        } else if (running_ && surface == WindowSurface) {
            comp::Dispatch([&] { down ? host_->KeyDown(k, shift) : host_->KeyUp(k, shift); });
        }
        AfterEvent();
    }

    // kind: 0 press, 1 move, 2 release, 3 the capture was lost. Returns the cursor to show
    // (1: the pointing hand).
    int Pointer(int surface, int kind, int x, int y, bool doubleClick)
    {
        int cursor = 0;
        if (surface == BoxSurface && box_)
            BoxPointer(kind, x, y);
        else if (surface == WindowSurface && running_ && !box_)
            cursor = WindowPointer(kind, x, y, doubleClick);
        AfterEvent();
        return cursor;
    }

    void Timer(int id)
    {
        timers_.Fire(static_cast<comp::TimerService::TimerId>(id));
        AfterEvent();
    }

    // The page (and so the window) gained or lost the focus.
    void PageActive(bool active)
    {
        pageActive_ = active;
        if (box_) {
            box_->chrome.SetActive(active);
            if (!active)
                box_->view.CancelMode();
            boxDirty_ = true;
        } else {
            SetActive(active);
        }
        AfterEvent();
    }

    // What a screen reader asked of a control through its HTML control (PageAction).
    void ControlAction(int index, int action, int value)
    {
        if (running_ && !box_) {
            comp::Dispatch([&] { DoPageAction(*Form1, index, static_cast<PageAction>(action), value); });
        }
        AfterEvent();
    }

    std::string ControlsJson() const
    {
        if (!running_ || !Form1)
            return "{\"controls\":[]}";
        return DescribeControls(*Form1, chrome_->ClientLeft(), chrome_->ClientTop(), !!box_);
    }

    void RefuseTimers(unsigned n) { timers_.RefuseNextStarts(n); }

    // The controls' description, as the page now has it: from here on every change is sent.
    const std::string& TakeControls()
    {
        holdControls_ = false;
        sentControls_ = ControlsJson();
        return sentControls_;
    }

private:
    void SetActive(bool active)
    {
        if (!running_)
            return;
        chrome_->SetActive(active);
        comp::Dispatch([&] { active ? host_->Activate() : host_->Deactivate(); });
    }

    int WindowPointer(int kind, int x, int y, bool doubleClick)
    {
        const int cx = x - chrome_->ClientLeft(), cy = y - chrome_->ClientTop();
        const bool inClient = chrome_->ClientRect().Contains(x, y);
        switch (kind) {
        case 0:
            if (inClient) {
                pointer_ = PointerOwner::Client;
                comp::Dispatch([&] { host_->MouseDown(cx, cy, doubleClick); });
            } else {
                pointer_ = PointerOwner::Chrome;
                chrome_->MouseDown(x, y);
            }
            break;
        case 1:
            if (pointer_ == PointerOwner::Chrome)
                chrome_->MouseMove(x, y);
            else if (pointer_ == PointerOwner::Client || inClient)
                comp::Dispatch([&] { host_->MouseMove(cx, cy); });
            break;
        case 2:
            if (pointer_ == PointerOwner::Chrome) {
                if (chrome_->MouseUp(x, y))
                    comp::Dispatch([&] { host_->Form().Close(); });
            } else if (pointer_ == PointerOwner::Client) {
                comp::Dispatch([&] { host_->MouseUp(cx, cy); });
            }
            pointer_ = PointerOwner::None;
            break;
        default:
            chrome_->CancelMode();
            if (pointer_ == PointerOwner::Client)
                comp::Dispatch([&] { host_->CancelMode(); });
            pointer_ = PointerOwner::None;
            break;
        }
        if (!running_ || closeRequested_)
            return 0;
        if (pointer_ != PointerOwner::Chrome && (inClient || pointer_ == PointerOwner::Client))
            return host_->CursorAt(cx, cy) == comp::TCursor::HandPoint ? 1 : 0;
        return 0;
    }

    void BoxPointer(int kind, int x, int y)
    {
        Box& b = *box_;
        const int cx = x - b.chrome.ClientLeft(), cy = y - b.chrome.ClientTop();
        bool dismissed = false;
        switch (kind) {
        case 0:
            if (b.chrome.ClientRect().Contains(x, y)) {
                b.pointer = PointerOwner::Client;
                b.view.MouseDown(cx, cy);
            } else {
                b.pointer = PointerOwner::Chrome;
                b.chrome.MouseDown(x, y);
            }
            break;
        case 1:
            if (b.pointer == PointerOwner::Client)
                b.view.MouseMove(cx, cy);
            else if (b.pointer == PointerOwner::Chrome)
                b.chrome.MouseMove(x, y);
            break;
        case 2:
            if (b.pointer == PointerOwner::Client)
                dismissed = b.view.MouseUp(cx, cy);
            else if (b.pointer == PointerOwner::Chrome)
                dismissed = b.chrome.MouseUp(x, y); // the box's close box is its OK
            b.pointer = PointerOwner::None;
            break;
        default:
            b.view.CancelMode();
            b.chrome.CancelMode();
            b.pointer = PointerOwner::None;
            break;
        }
        boxDirty_ = true;
        if (dismissed)
            CloseBox();
    }

    void OpenNextBox()
    {
        if (pendingBoxes_.empty())
            return;
        const auto [caption, text] = pendingBoxes_.front();
        pendingBoxes_.pop_front();
        box_.emplace(caption, text, ppi_);
        box_->client.Resize(box_->view.ClientSize().cx, box_->view.ClientSize().cy);
        box_->chrome.SetActive(pageActive_);
        if (running_) {
            // The box is modal: the window goes inactive under it and drops any press.
            comp::Dispatch([&] { host_->CancelMode(); });
            chrome_->CancelMode();
            chrome_->SetActive(false);
            comp::Dispatch([&] { host_->Deactivate(); });
            pointer_ = PointerOwner::None;
        }
        page_surface(BoxSurface, box_->chrome.Width(), box_->chrome.Height(), caption.c_str(), text.c_str());
        boxDirty_ = true;
    }

    void CloseBox()
    {
        box_.reset();
        page_surface(BoxSurface, 0, 0, nullptr, nullptr);
        if (!pendingBoxes_.empty()) {
            OpenNextBox();
            return;
        }
        if (startupFailed_) {
            endPending_ = true; // the start-up error box closed: the program ends with code 1
            return;
        }
        // The window and the control that had the focus are active again.
        SetActive(pageActive_);
    }

    void EndProgram(int code)
    {
        running_ = false;
        closeRequested_ = endPending_ = false;
        timers_.StopAll();
        comp::Application().DestroyForms();
        Form1 = nullptr;
        host_.reset();
        chrome_.reset();
        pendingBoxes_.clear();
        box_.reset();
        comp::SetPlatform(nullptr);
        page_ended(code);
    }

    // After each event: end the program if it was closed, else show what changed.
    void AfterEvent()
    {
        if (closeRequested_) {
            EndProgram(0);
            return;
        }
        if (endPending_) {
            EndProgram(1);
            return;
        }
        if (running_) {
            if (chrome_->Changed()) {
                chrome_->Paint(chromeFrame_);
                const int w = chrome_->Width(), h = chrome_->Height();
                const comp::TRect client = chrome_->ClientRect();
                Present(WindowSurface, chromeFrame_, {0, 0, w, client.top}, 0, 0);
                Present(WindowSurface, chromeFrame_, {0, client.top, client.left, h}, 0, 0);
                Present(WindowSurface, chromeFrame_, {client.right, client.top, w, h}, 0, 0);
                Present(WindowSurface, chromeFrame_, {client.left, client.bottom, client.right, h}, 0, 0);
            }
            for (const comp::TRect& r : host_->Paint())
                Present(WindowSurface, host_->Frame(), r, chrome_->ClientLeft(), chrome_->ClientTop());
        }
        if (box_ && (boxDirty_ || box_->view.TakeDirty() || box_->chrome.Changed())) {
            boxDirty_ = false;
            Box& b = *box_;
            b.chrome.Paint(b.frame);
            b.view.Paint(b.client, {0, 0, b.client.Width(), b.client.Height()}, b.chrome.Active());
            for (int y = 0; y < b.client.Height(); ++y)
                std::copy_n(b.client.Row(y), b.client.Width(), b.frame.Row(y + b.chrome.ClientTop()) + b.chrome.ClientLeft());
            Present(BoxSurface, b.frame, {0, 0, b.frame.Width(), b.frame.Height()}, 0, 0);
        }
        // The page's controls follow every change of what they describe, whatever caused it.
        if (holdControls_)
            return;
        std::string json = ControlsJson();
        if (json != sentControls_) {
            sentControls_ = std::move(json);
            page_controls_changed(sentControls_.c_str());
        }
    }

    BrowserTimers timers_;
    int ppi_ = 96;
    std::unique_ptr<host::FormHost> host_;
    std::unique_ptr<WindowChrome> chrome_;
    render::Framebuffer chromeFrame_;
    PointerOwner pointer_ = PointerOwner::None;
    std::optional<Box> box_;
    std::deque<std::pair<std::string, std::string>> pendingBoxes_;
    bool running_ = false, startupFailed_ = false, pageActive_ = true;
    bool closeRequested_ = false, endPending_ = false;
    bool boxDirty_ = false;
    bool holdControls_ = false;
    std::string sentControls_;
};

Program& TheProgram()
{
    static Program program;
    return program;
}

} // namespace

} // namespace web

extern "C" {

// Starts the program for a screen of `ppi` pixels per inch; `formText`, when not null, stands
// in for the embedded form description (the page's tests break it on purpose). Returns 0, or
// 1 after a start-up error (its box is open; closing it ends the program).
EMSCRIPTEN_KEEPALIVE int rgb_start(int ppi, const char* formText)
{
    return web::TheProgram().Start(ppi, formText ? formText : "", formText != nullptr);
}

EMSCRIPTEN_KEEPALIVE void rgb_key(int surface, int down, int key, int shift)
{
    web::TheProgram().Key(surface, down != 0, key, static_cast<unsigned>(shift));
}

EMSCRIPTEN_KEEPALIVE int rgb_pointer(int surface, int kind, int x, int y, int doubleClick)
{
    return web::TheProgram().Pointer(surface, kind, x, y, doubleClick != 0);
}

EMSCRIPTEN_KEEPALIVE void rgb_timer(int id) { web::TheProgram().Timer(id); }

EMSCRIPTEN_KEEPALIVE void rgb_page_active(int active) { web::TheProgram().PageActive(active != 0); }

EMSCRIPTEN_KEEPALIVE void rgb_control_action(int index, int action, int value)
{
    web::TheProgram().ControlAction(index, action, value);
}

// The accessible description of the window's controls, as JSON (valid until the next event).
// The page asks for it once after the start; every change after that comes through
// page_controls_changed.
EMSCRIPTEN_KEEPALIVE const char* rgb_controls() { return web::TheProgram().TakeControls().c_str(); }

// The timer service refuses its next `n` starts (the page's tests show the exception box).
EMSCRIPTEN_KEEPALIVE void rgb_refuse_timers(int n) { web::TheProgram().RefuseTimers(static_cast<unsigned>(std::max(0, n))); }

} // extern "C"
