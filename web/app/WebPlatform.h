// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web edition's platform of the component layer: the program's start and end, its one
// window (the main form's FormHost inside a WindowChrome) and its boxes, shown on the page's
// canvases. The page forwards pointer, key, focus, timer and clipboard events, the accessible
// controls' actions and a colour code in the address to the C API (Api.cpp), which hands them
// here; each event runs through the component layer and then AfterEvent() shows what it marked,
// so the page needs no paint loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Boxes.h"
#include "BrowserTimers.h"
#include "PageClipboard.h"
#include "Pointer.h"
#include "WindowChrome.h"
#include "host/FormHost.h"
#include "host/Platform.h"
#include "host/Program.h"
#include "render/Framebuffer.h"

namespace web {

class WebPlatform final : public host::Platform {
public:
    WebPlatform();
    ~WebPlatform() override;

    // The main form gets the window: its FormHost, framed on the page's window surface.
    void FormCreated(comp::TForm& form) override;
    void FormDestroying(comp::TForm& form) override;
    // Frames the main form and shows it; the page's own loop runs it.
    void Run(comp::TForm& form) override;
    comp::TimerService& Timers() override { return timers_; }
    // The box opens now and the handler that failed returns; the window takes no input until
    // it is closed.
    void ShowException(const std::string& title, const std::string& text) override;
    // The page's copy and paste events (PageClipboard.h); no alert sound on the page.
    bool WriteClipboardText(const std::string& text) override { return clipboard_.Write(text); }
    void ReadClipboardText(std::function<void(std::optional<std::string>)> receive) override
    {
        clipboard_.Read(std::move(receive));
    }

    // ------------------------------------------------------------------------ from the page

    // Starts the program for a screen of `ppi` pixels per inch, with `formOverride` standing in
    // for the embedded description when given. 0, or 1 after a start-up error (its box is open;
    // closing it ends the program).
    int Start(int ppi, const std::optional<std::string>& formOverride);
    void Key(int surface, bool down, int key, unsigned shift);
    // Returns the cursor to show (1: the pointing hand).
    int Pointer(int surface, PointerKind kind, int x, int y);
    void Timer(int id);
    // The page (and so the window) gained or lost the focus.
    void PageActive(bool active);
    // What a screen reader asked of a control through its HTML control (PageAction).
    void ControlAction(int index, int action, int value);
    void RefuseTimers(unsigned n) { timers_.RefuseNextStarts(n); }
    // The page's copy event that came without the copy keys (the browser's menu), and its paste
    // event with the clipboard's text.
    void CopyEvent();
    void PasteEvent(std::optional<std::string> text);
    // A code from the page's address: the sliders move to it as a paste would; anything else is
    // left alone without a sound.
    void OpenCode(const std::string& text);
    // The controls' description, as the page now has it: from here on every change is sent.
    const std::string& TakeControls();

private:
    std::string ControlsJson() const;
    void SetActive(bool active);
    int WindowPointer(PointerKind kind, int x, int y);
    void EndProgram(int code);
    // After each event: end the program if it was closed, else show what changed.
    void AfterEvent();
    void PresentWindow();

    BrowserTimers timers_;
    std::optional<host::Program> program_;
    int ppi_ = 96;
    std::unique_ptr<host::FormHost> host_;
    std::unique_ptr<WindowChrome> chrome_;
    render::Framebuffer chromeFrame_;
    PointerOwner pointer_ = PointerOwner::None;
    MessageBoxes boxes_;
    bool running_ = false, startupFailed_ = false, pageActive_ = true;
    bool closeRequested_ = false, endPending_ = false;
    bool holdControls_ = false;
    std::string sentControls_;
    PageClipboard clipboard_;
    AddressCode address_;
};

WebPlatform& ThePlatform();

} // namespace web
