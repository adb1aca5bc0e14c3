// SPDX-License-Identifier: GPL-3.0-or-later
#include "Boxes.h"

#include <algorithm>

#include "Page.h"

namespace web {

MessageBoxes::Box::Box(const std::string& caption, const std::string& text, int ppi)
    : view(text, ppi), chrome(view.ClientSize().cx, view.ClientSize().cy, caption, ppi),
      frame(chrome.Width(), chrome.Height()), client(view.ClientSize().cx, view.ClientSize().cy)
{
}

void MessageBoxes::Show(const std::string& caption, const std::string& text, int ppi, bool pageActive)
{
    pending_.push_back({caption, text, ppi});
    if (!box_)
        OpenNext(pageActive);
}

void MessageBoxes::OpenNext(bool pageActive)
{
    if (pending_.empty())
        return;
    const Pending next = pending_.front();
    pending_.pop_front();
    box_.emplace(next.caption, next.text, next.ppi);
    pageActive_ = pageActive;
    box_->chrome.SetActive(pageActive);
    if (onOpened)
        onOpened();
    page::SetSurface(page::BoxSurface, box_->chrome.Width(), box_->chrome.Height(), next.caption, next.text);
    dirty_ = true;
}

void MessageBoxes::CloseOpen()
{
    box_.reset();
    page::HideSurface(page::BoxSurface);
    if (!pending_.empty()) {
        OpenNext(pageActive_);
        return;
    }
    if (onAllClosed)
        onAllClosed();
}

void MessageBoxes::Key(bool down, comp::TKey key, comp::TShiftState shift)
{
    if (!box_)
        return;
    if (down ? box_->view.KeyDown(key, shift) : box_->view.KeyUp(key, shift))
        CloseOpen();
}

void MessageBoxes::Pointer(PointerKind kind, int x, int y)
{
    if (!box_)
        return;
    Box& b = *box_;
    const int cx = x - b.chrome.ClientLeft(), cy = y - b.chrome.ClientTop();
    bool dismissed = false;
    switch (kind) {
    case PointerKind::Press:
        if (b.chrome.ClientRect().Contains(x, y)) {
            b.pointer = PointerOwner::Client;
            b.view.MouseDown(cx, cy);
        } else {
            b.pointer = PointerOwner::Chrome;
            b.chrome.MouseDown(x, y);
        }
        break;
    case PointerKind::Move:
        if (b.pointer == PointerOwner::Client)
            b.view.MouseMove(cx, cy);
        else if (b.pointer == PointerOwner::Chrome)
            b.chrome.MouseMove(x, y);
        break;
    case PointerKind::Release:
        if (b.pointer == PointerOwner::Client)
            dismissed = b.view.MouseUp(cx, cy);
        else if (b.pointer == PointerOwner::Chrome)
            dismissed = b.chrome.MouseUp(x, y); // the box's close box is its OK
        b.pointer = PointerOwner::None;
        break;
    case PointerKind::Lost:
        b.view.CancelMode();
        b.chrome.CancelMode();
        b.pointer = PointerOwner::None;
        break;
    }
    dirty_ = true;
    if (dismissed)
        CloseOpen();
}

void MessageBoxes::PageActive(bool active)
{
    pageActive_ = active;
    if (!box_)
        return;
    box_->chrome.SetActive(active);
    if (!active)
        box_->view.CancelMode();
    dirty_ = true;
}

void MessageBoxes::Present()
{
    if (!box_ || !(dirty_ || box_->view.TakeDirty() || box_->chrome.Changed()))
        return;
    dirty_ = false;
    Box& b = *box_;
    b.chrome.Paint(b.frame);
    b.view.Paint(b.client, {0, 0, b.client.Width(), b.client.Height()}, b.chrome.Active());
    for (int y = 0; y < b.client.Height(); ++y)
        std::copy_n(b.client.Row(y), b.client.Width(), b.frame.Row(y + b.chrome.ClientTop()) + b.chrome.ClientLeft());
    page::Present(page::BoxSurface, b.frame, {0, 0, b.frame.Width(), b.frame.Height()}, 0, 0);
}

void MessageBoxes::Clear()
{
    pending_.clear();
    box_.reset();
}

} // namespace web
