// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the component layer needs of the machine it runs on, chosen once at start-up
// (SetPlatform): the headless platform below, or a host's own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "components/Controls.h"
#include "components/Graphics.h"
#include "components/Timers.h"

namespace comp {

class TForm;

class Platform {
public:
    virtual ~Platform() = default;
    virtual TimerService& Timers() = 0;
    // Size of a text drawn in a font: width and one line's height per line.
    virtual TSize MeasureText(const TFont& font, const std::string& text) = 0;
    // The colour a system colour index stands for on this machine. A host without a colour
    // scheme of its own keeps the default scheme.
    virtual TRgb SystemColor(int index) { return DefaultSchemeColor(index); }
    // Shows the modal exception box with the application title as its caption.
    virtual void ShowException(const std::string& title, const std::string& text) = 0;
    // A form was built (its window is made, still hidden) or is about to be destroyed.
    virtual void FormCreated(TForm&) {}
    virtual void FormDestroying(TForm&) {}
    // Shows the main form and runs the message loop until the application ends.
    virtual void Run(TForm&) {}
    // `utf8` lower-cased by the full Unicode case mapping. The default asks the C library one
    // character at a time (TextCase.cpp); a host whose toolkit has Unicode case mapping of its
    // own overrides it.
    virtual std::string LowerCase(const std::string& utf8) const;

    // The system clipboard, as text in UTF-8: each edition reaches only its own. Writing
    // replaces what it held; false when the system refused (nothing was copied). Reading hands
    // `receive` the text, or nothing when the clipboard holds no text; a platform whose
    // clipboard comes only with an event (the page's paste) calls it when that event comes, and
    // never once the form it was asked for is gone. Without a clipboard: refused, and no text.
    virtual bool WriteClipboardText(const std::string&) { return false; }
    virtual void ReadClipboardText(std::function<void(std::optional<std::string>)> receive) { receive(std::nullopt); }
    // The plain alert sound, where the machine has one: an input that did nothing.
    virtual void Alert() {}
};

class HeadlessPlatform : public Platform {
public:
    TimerService& Timers() override { return timers; }
    // A fixed-pitch stand-in for real font metrics.
    TSize MeasureText(const TFont& font, const std::string& text) override;
    void ShowException(const std::string& title, const std::string& text) override;

    VirtualTimerService timers;
    struct Shown {
        std::string title, text;
    };
    std::vector<Shown> exceptionsShown;

    // An in-memory clipboard, and a count of the alerts sounded.
    bool WriteClipboardText(const std::string& text) override;
    void ReadClipboardText(std::function<void(std::optional<std::string>)> receive) override;
    void Alert() override { ++alerts; }
    std::optional<std::string> clipboard;
    bool refuseClipboard = false;
    int alerts = 0;
};

Platform& CurrentPlatform();
// Installs a platform (nullptr restores the built-in headless one). Not owned.
void SetPlatform(Platform* platform);

// Resolves a colour for painting: fixed colours unpack, system colours come from the current
// platform. The one conversion every painter and host uses.
TRgb ColorToRGB(TColor color);

} // namespace comp
