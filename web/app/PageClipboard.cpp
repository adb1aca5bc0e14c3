// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageClipboard.h"

#include <emscripten.h>

#include <utility>

// clang-format off
EM_JS(void, page_clipboard_out, (const char* text), { Module.page.clipboardOut(UTF8ToString(text)); });
EM_JS(void, page_announce, (const char* text), { Module.page.announce(UTF8ToString(text)); });
EM_JS(void, page_code_changed, (const char* code), { Module.page.codeChanged(UTF8ToString(code)); });
// clang-format on

namespace web {

bool PageClipboard::Write(const std::string& text)
{
    page_clipboard_out(text.c_str());
    return true;
}

void PageClipboard::Read(Receive receive)
{
    if (inEvent_) {
        receive(eventText_);
        return;
    }
    waiting_ = std::move(receive);
}

void PageClipboard::Pasted(std::optional<std::string> text, const std::function<void()>& paste)
{
    if (Receive waiting = std::exchange(waiting_, nullptr)) {
        waiting(std::move(text));
        return;
    }
    eventText_ = std::move(text);
    inEvent_ = true;
    paste();
    inEvent_ = false;
    eventText_.reset();
}

void AddressCode::Follow(const std::string& code)
{
    if (shown_.empty()) {
        shown_ = code;
        return;
    }
    if (code == shown_)
        return;
    shown_ = code;
    page_code_changed(shown_.c_str());
}

void page::Announce(const std::string& text) { page_announce(text.c_str()); }

} // namespace web
