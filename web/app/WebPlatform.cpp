// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebPlatform.h"

#include <algorithm>

#include "Accessibility.h"
#include "EmbeddedFiles.h"
#include "Page.h"
#include "WindowLayouts.h"
#include "host/Accessible.h"
#include "host/Clipboard.h"
#include "host/WindowFrame.h"
#include "logic/ColourCode.h"
#include "logic/Spoken.h"
#include "logic/Unit1.h"

namespace web {

WebPlatform::WebPlatform()
{
    boxes_.onOpened = [this] {
        if (!running_)
            return;
        // The box is modal: the window goes inactive under it and drops any press.
        host_->CancelMode();
        chrome_->CancelMode();
        chrome_->SetActive(false);
        host_->Deactivate();
        pointer_ = PointerOwner::None;
    };
    boxes_.onAllClosed = [this] {
        if (startupFailed_) {
            endPending_ = true; // the start-up error box closed: the program ends with code 1
            return;
        }
        // The window and the control that had the focus are active again.
        SetActive(pageActive_);
    };
}

WebPlatform::~WebPlatform() = default;

void WebPlatform::ShowException(const std::string& title, const std::string& text)
{
    boxes_.Show(title, text, ppi_, pageActive_);
}

void WebPlatform::FormCreated(comp::TForm& form)
{
    if (host_)
        return; // one window: the main form
    host_ = std::make_unique<host::FormHost>(form);
    host_->OnCloseRequested = [this] { closeRequested_ = true; };
    host_->OnAnnounce = [](const std::string& text) { page::Announce(text); };
}

void WebPlatform::FormDestroying(comp::TForm& form)
{
    if (host_ && &host_->Form() == &form) {
        clipboard_.Forget();
        host_.reset();
    }
}

void WebPlatform::Run(comp::TForm& form)
{
    chrome_ = std::make_unique<WindowChrome>(form.ClientWidth(), form.ClientHeight(), form.Caption(), ppi_,
                                             host::FrameOf(form).systemMenu);
    chromeFrame_.Resize(chrome_->Width(), chrome_->Height());
    page::SetSurface(page::WindowSurface, chrome_->Width(), chrome_->Height(), form.Caption(), "");
    host_->InvalidateAll();
    running_ = true;
    SetActive(pageActive_);
}

int WebPlatform::Start(int ppi, const std::optional<std::string>& formOverride)
{
    ppi_ = ppi > 0 ? ppi : 96;
    // The page asks for the controls' description once the first frame is out (TakeControls).
    holdControls_ = true;
    program_.emplace(*this, "rgbmodel.wasm");
    host::SetSpokenWords({SpokenValue, MixText});
    host::SetClipboardWords({CopyCode, PasteCode, SpokenCopied, SpokenPasted});
    const host::ResourceTable files = EmbeddedFiles();
    host::FormSource source{[files] { return files.FormText(); }, files.Pictures(), ppi_};
    // Once the form is read the page picks the density the window is laid out for, from the
    // window's size at each density the screen offers, and keeps it for the run.
    source.choosePpi = [this](const comp::TForm& form) {
        ppi_ = page::ChooseLayout(LayoutsJson(LayoutsOf(form, OfferedDensities(ppi_), host::FrameOf(form).systemMenu)));
        if (ppi_ <= 0)
            ppi_ = 96;
        return ppi_;
    };
    if (formOverride)
        source.text = [text = *formOverride] { return text; };
    const auto box = [this](const std::string& caption, const std::string& text) {
        startupFailed_ = true;
        ShowException(caption, text);
    };
    if (!program_->CreateMainForm(Form1, source, box)) {
        AfterEvent();
        return 1;
    }
    page::Mark("rgb-form-built");
    program_->Run();
    page::Mark("rgb-shown");
    AfterEvent();
    page::Mark("rgb-painted");
    return 0;
}

void WebPlatform::Key(int surface, bool down, int key, unsigned shift)
{
    const auto k = static_cast<comp::TKey>(std::clamp(key, 0, static_cast<int>(comp::LastKey)));
    if (boxes_.Showing()) {
        if (surface == page::BoxSurface)
            boxes_.Key(down, k, shift);
    } else if (running_ && surface == page::WindowSurface) {
        down ? host_->KeyDown(k, shift) : host_->KeyUp(k, shift);
    }
    AfterEvent();
}

int WebPlatform::Pointer(int surface, PointerKind kind, int x, int y)
{
    int cursor = 0;
    if (surface == page::BoxSurface && boxes_.Showing())
        boxes_.Pointer(kind, x, y);
    else if (surface == page::WindowSurface && running_ && !boxes_.Showing())
        cursor = WindowPointer(kind, x, y);
    AfterEvent();
    return cursor;
}

void WebPlatform::Timer(int id)
{
    timers_.Fire(static_cast<comp::TimerService::TimerId>(id));
    AfterEvent();
}

void WebPlatform::PageActive(bool active)
{
    pageActive_ = active;
    if (boxes_.Showing())
        boxes_.PageActive(active);
    else
        SetActive(active);
    AfterEvent();
}

void WebPlatform::ControlAction(int index, int action, int value)
{
    if (running_ && !boxes_.Showing())
        comp::Dispatch([&] { DoPageAction(*Form1, index, static_cast<PageAction>(action), value); });
    AfterEvent();
}

void WebPlatform::CopyEvent()
{
    if (running_ && !boxes_.Showing())
        host_->Copy();
    AfterEvent();
}

void WebPlatform::PasteEvent(std::optional<std::string> text)
{
    if (running_ && !boxes_.Showing())
        clipboard_.Pasted(std::move(text), [this] { host_->Paste(); });
    AfterEvent();
}

void WebPlatform::OpenCode(const std::string& text)
{
    if (running_ && !boxes_.Showing() && Form1) {
        // "#FF8000" as it stands, or what follows the '#' ("#rgb(255, 128, 0)").
        const std::string bare = !text.empty() && text.front() == '#' ? text.substr(1) : text;
        comp::Dispatch([&] {
            if (!PasteCode(*Form1, text))
                PasteCode(*Form1, bare);
        });
    }
    AfterEvent();
}

const std::string& WebPlatform::TakeControls()
{
    holdControls_ = false;
    sentControls_ = ControlsJson();
    return sentControls_;
}

std::string WebPlatform::ControlsJson() const
{
    if (!running_ || !Form1)
        return "{\"controls\":[]}";
    return DescribeControls(*Form1, chrome_->ClientLeft(), chrome_->ClientTop(), boxes_.Showing());
}

void WebPlatform::SetActive(bool active)
{
    if (!running_)
        return;
    chrome_->SetActive(active);
    active ? host_->Activate() : host_->Deactivate();
}

int WebPlatform::WindowPointer(PointerKind kind, int x, int y)
{
    const int cx = x - chrome_->ClientLeft(), cy = y - chrome_->ClientTop();
    const bool inClient = chrome_->ClientRect().Contains(x, y);
    switch (kind) {
    case PointerKind::Press:
        if (inClient) {
            pointer_ = PointerOwner::Client;
            host_->MouseDown(cx, cy);
        } else {
            pointer_ = PointerOwner::Chrome;
            chrome_->MouseDown(x, y);
        }
        break;
    case PointerKind::Move:
        if (pointer_ == PointerOwner::Chrome)
            chrome_->MouseMove(x, y);
        else if (pointer_ == PointerOwner::Client || inClient)
            host_->MouseMove(cx, cy);
        break;
    case PointerKind::Release:
        if (pointer_ == PointerOwner::Chrome) {
            if (chrome_->MouseUp(x, y)) // the close box
                host_->Form().Close();
        } else if (pointer_ == PointerOwner::Client) {
            host_->MouseUp(cx, cy);
        }
        pointer_ = PointerOwner::None;
        break;
    case PointerKind::Lost:
        chrome_->CancelMode();
        if (pointer_ == PointerOwner::Client)
            host_->CancelMode();
        pointer_ = PointerOwner::None;
        break;
    }
    if (!running_ || closeRequested_)
        return 0;
    if (pointer_ != PointerOwner::Chrome && (inClient || pointer_ == PointerOwner::Client))
        return host_->CursorAt(cx, cy) == comp::TCursor::HandPoint ? 1 : 0;
    return 0;
}

void WebPlatform::EndProgram(int code)
{
    running_ = false;
    closeRequested_ = endPending_ = false;
    address_.Reset();
    timers_.StopAll();
    // The forms go, then the components are back on the headless platform.
    program_.reset();
    host_.reset();
    chrome_.reset();
    boxes_.Clear();
    page::Ended(code);
}

void WebPlatform::PresentWindow()
{
    if (chrome_->Changed()) {
        chrome_->Paint(chromeFrame_);
        const int w = chrome_->Width(), h = chrome_->Height();
        const comp::TRect client = chrome_->ClientRect();
        page::Present(page::WindowSurface, chromeFrame_, {0, 0, w, client.top}, 0, 0);
        page::Present(page::WindowSurface, chromeFrame_, {0, client.top, client.left, h}, 0, 0);
        page::Present(page::WindowSurface, chromeFrame_, {client.right, client.top, w, h}, 0, 0);
        page::Present(page::WindowSurface, chromeFrame_, {client.left, client.bottom, client.right, h}, 0, 0);
    }
    for (const comp::TRect& r : host_->Paint())
        page::Present(page::WindowSurface, host_->Frame(), r, chrome_->ClientLeft(), chrome_->ClientTop());
}

void WebPlatform::AfterEvent()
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
        PresentWindow();
        if (Form1)
            address_.Follow(CopyCode(*Form1));
    }
    boxes_.Present();
    // The page's controls follow every change of what they describe, whatever caused it.
    if (holdControls_)
        return;
    std::string json = ControlsJson();
    if (json != sentControls_) {
        sentControls_ = std::move(json);
        page::ControlsChanged(sentControls_);
    }
}

WebPlatform& ThePlatform()
{
    static WebPlatform platform;
    return platform;
}

} // namespace web
