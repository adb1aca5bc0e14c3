// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message boxes on the page's box surface: one open at a time, a dialog window of its own
// whose client area the renderer draws (render::MessageBoxView) inside a WindowChrome. The
// browser cannot wait inside a call, so a box opens and the call that asked for it returns;
// boxes asked for meanwhile wait their turn.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Pointer.h"
#include "WindowChrome.h"
#include "components/Controls.h"
#include "render/Framebuffer.h"
#include "render/MessageBoxView.h"

namespace web {

class MessageBoxes {
public:
    // Called as a box opens (the window under it goes inactive) and once the last one closed.
    std::function<void()> onOpened;
    std::function<void()> onAllClosed;

    bool Showing() const { return box_.has_value(); }
    // Queues a box at a screen density; it opens at once when none is showing.
    void Show(const std::string& caption, const std::string& text, int ppi, bool pageActive);
    void Key(bool down, comp::TKey key, comp::TShiftState shift);
    void Pointer(PointerKind kind, int x, int y);
    // The page gained or lost the focus.
    void PageActive(bool active);
    // Shows what changed of the open box.
    void Present();
    // Every box goes, open or waiting, without a word to anyone (the end of the program).
    void Clear();

private:
    struct Box {
        Box(const std::string& caption, const std::string& text, int ppi);
        render::MessageBoxView view;
        WindowChrome chrome;
        render::Framebuffer frame;
        render::Framebuffer client;
        PointerOwner pointer = PointerOwner::None;
    };
    struct Pending {
        std::string caption, text;
        int ppi;
    };
    void OpenNext(bool pageActive);
    void CloseOpen();

    std::optional<Box> box_;
    std::deque<Pending> pending_;
    bool dirty_ = false;
    bool pageActive_ = true;
};

} // namespace web
