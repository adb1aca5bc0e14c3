// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's clipboard: the browser's copy and paste events, which need no permission and work
// from disk. The copy keys come to the program as keys first; what it copies waits on the page
// for the copy event the browser fires next. A paste's text comes only with the paste event: a
// paste asked for by the keys waits for it, and a paste event that came without the keys (the
// browser's own menu) asks the program for a paste on the spot.
#include <functional>
#include <optional>
#include <string>

namespace web {

class PageClipboard {
public:
    using Receive = std::function<void(std::optional<std::string>)>;
    bool Write(const std::string& text);
    void Read(Receive receive);
    // The page's paste event, with its text (nothing: the clipboard held none). `paste` runs the
    // program's paste when none was waiting.
    void Pasted(std::optional<std::string> text, const std::function<void()>& paste);
    // The form is gone: a paste that still waits is dropped.
    void Forget() { waiting_ = nullptr; }

private:
    Receive waiting_;
    std::optional<std::string> eventText_;
    bool inEvent_ = false;
};

// The address follows the mix: each new code replaces the page's fragment in place. The first
// code is the start's, which leaves the address as the page was opened.
class AddressCode {
public:
    void Follow(const std::string& code);
    void Reset() { shown_.clear(); }

private:
    std::string shown_;
};

namespace page {
// What a screen reader should hear now (the page's live region).
void Announce(const std::string& text);
} // namespace page

} // namespace web
