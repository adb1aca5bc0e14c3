// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/FormHost.h"

#include "components/Platform.h"
#include "host/Clipboard.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <utility>

namespace host {

// The backend of one control: its marks become dirty rectangles, and what a screen reader
// reports of it is passed on.
class FormHost::ControlLink final : public comp::ControlBackend {
public:
    ControlLink(FormHost& host, comp::TControl& control) : host_(host), control_(&control)
    {
        control.AttachBackend(this);
    }
    ~ControlLink() override
    {
        if (control_ && control_->Backend() == this)
            control_->AttachBackend(nullptr);
    }
    comp::TControl* Control() const { return control_; }

    void InvalidateRect(const comp::TRect& rect) override
    {
        host_.Mark(rect);
        // A graphic control shows its state only through marks (a caption, a colour).
        if (control_ && !control_->IsWindowed() && host_.OnStateChanged)
            host_.OnStateChanged(*control_);
    }
    void StateChanged() override
    {
        if (!control_)
            return;
        // A windowed control paints itself from its state: whatever changed shows at once.
        if (control_->IsWindowed())
            host_.Mark(control_->BoundsRect());
        if (host_.OnStateChanged)
            host_.OnStateChanged(*control_);
    }
    void ControlDestroyed() override
    {
        const comp::TControl* gone = std::exchange(control_, nullptr);
        host_.ControlGone(gone);
    }

private:
    FormHost& host_;
    comp::TControl* control_;
};

class FormHost::FormLink final : public comp::FormBackend {
public:
    explicit FormLink(FormHost& host) : host_(host) {}
    void FocusChanged(comp::TWinControl* now) override
    {
        if (host_.OnFocusChanged)
            host_.OnFocusChanged(now);
    }
    void CloseRequested() override
    {
        if (host_.OnCloseRequested)
            host_.OnCloseRequested();
    }

private:
    FormHost& host_;
};

FormHost::FormHost(comp::TForm& form)
    : form_(form), painter_(form), formLink_(std::make_unique<FormLink>(*this)), self_(std::make_shared<FormHost*>(this))
{
    for (comp::TControl* c : form.Controls())
        links_.push_back(std::make_unique<ControlLink>(*this, *c));
    form.AttachBackend(formLink_.get());
    ShowActivation();
    // The frame is made at the first paint: a host that hands over an image of its own
    // (PaintInto) never needs one.
    dirty_.assign(1, {0, 0, form.ClientWidth(), form.ClientHeight()});
}

FormHost::~FormHost()
{
    *self_ = nullptr;
    FinishPaintAhead();
    if (form_.Backend() == formLink_.get())
        form_.AttachBackend(nullptr);
}

void FormHost::Mark(const comp::TRect& rect)
{
    FinishPaintAhead();
    comp::TRect r = rect.Intersection({0, 0, form_.ClientWidth(), form_.ClientHeight()});
    if (r.IsEmpty())
        return;
    if (OnMark)
        OnMark(r);
    const bool first = dirty_.empty();
    // Merge with what it overlaps as long as no more is painted than the two would cover
    // apart; a bounding box of far-apart marks (a slider and the colour screen) would repaint
    // everything between them.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
            if (it->Covers(r))
                return;
            const comp::TRect joined = it->Union(r);
            if (r.Covers(*it) || (it->Intersects(r) && joined.Area() <= it->Area() + r.Area())) {
                r = joined;
                dirty_.erase(it);
                merged = true;
                break;
            }
        }
    }
    dirty_.push_back(r);
    if (first && OnDirty)
        OnDirty();
}

void FormHost::InvalidateAll() { Mark({0, 0, form_.ClientWidth(), form_.ClientHeight()}); }

void FormHost::PaintInto(render::Pixel* pixels)
{
    FinishPaintAhead();
    frame_.Wrap(pixels, form_.ClientWidth(), form_.ClientHeight());
    // Whatever the image held is not the form's picture: all of it is painted, without telling
    // the host of marks it asked for by handing the image over.
    dirty_.assign(1, {0, 0, frame_.Width(), frame_.Height()});
}

void FormHost::Detach(bool copy)
{
    FinishPaintAhead();
    if (!frame_.Wrapped())
        return;
    if (copy) {
        frame_.Own();
        return;
    }
    frame_.Resize(form_.ClientWidth(), form_.ClientHeight());
    dirty_.assign(1, {0, 0, frame_.Width(), frame_.Height()});
}

void FormHost::PaintAhead(render::Pixel* pixels)
{
    PaintInto(pixels);
    paintedAhead_ = std::move(dirty_);
    dirty_.clear();
    const auto paint = [this] {
        for (const comp::TRect& r : paintedAhead_)
            painter_.Paint(frame_, r);
    };
    try {
        ahead_ = std::async(std::launch::async, paint);
    } catch (const std::system_error&) {
        // No thread to be had (a tight limit on memory or processes): painted here, as well.
        paint();
    }
}

void FormHost::FinishPaintAhead()
{
    if (!ahead_.valid())
        return;
    ahead_.get();
}

std::vector<comp::TRect> FormHost::Paint()
{
    FinishPaintAhead();
    if (!frame_.Wrapped() && (frame_.Width() != form_.ClientWidth() || frame_.Height() != form_.ClientHeight())) {
        frame_.Resize(form_.ClientWidth(), form_.ClientHeight());
        dirty_.assign(1, {0, 0, frame_.Width(), frame_.Height()});
    }
    std::vector<comp::TRect> painted = std::move(dirty_);
    dirty_.clear();
    for (const comp::TRect& r : painted)
        painter_.Paint(frame_, r);
    // What was painted ahead is shown now too.
    painted.insert(painted.end(), paintedAhead_.begin(), paintedAhead_.end());
    paintedAhead_.clear();
    return painted;
}

void FormHost::ControlGone(const comp::TControl* control)
{
    if (pointerOwner_ == control)
        pointerOwner_ = nullptr;
    Mark(control->BoundsRect());
}

comp::TWinControl* FormHost::ControlAt(int x, int y) const
{
    // Later controls lie above earlier ones.
    const std::vector<comp::TControl*> controls = form_.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        comp::TControl* c = *it;
        if (c->IsWindowed() && c->Visible() && c->BoundsRect().Contains(x, y))
            return static_cast<comp::TWinControl*>(c);
    }
    return nullptr;
}

comp::TCursor FormHost::CursorAt(int x, int y) const
{
    const comp::TControl* c = pointerOwner_ ? pointerOwner_ : ControlAt(x, y);
    return c ? c->Cursor() : comp::TCursor::Default;
}

void FormHost::KeyDown(comp::TKey key, comp::TShiftState shift)
{
    FinishPaintAhead();
    switch (ClipboardKeyOf(key, shift)) {
    case ClipboardKey::Copy: Copy(); return;
    case ClipboardKey::Paste: Paste(); return;
    case ClipboardKey::None: break;
    }
    comp::Dispatch([&] { form_.KeyDown(key, shift); });
}

void FormHost::Copy()
{
    FinishPaintAhead();
    const ClipboardWords& words = CurrentClipboardWords();
    std::string text;
    bool copied = false;
    comp::Dispatch([&] {
        text = words.copy ? words.copy(form_) : std::string();
        copied = !text.empty() && comp::CurrentPlatform().WriteClipboardText(text);
    });
    if (!copied) {
        comp::CurrentPlatform().Alert();
        return;
    }
    if (OnAnnounce && words.copied)
        OnAnnounce(words.copied(text));
}

void FormHost::Paste()
{
    FinishPaintAhead();
    std::weak_ptr<FormHost*> self = self_;
    comp::CurrentPlatform().ReadClipboardText([self](std::optional<std::string> text) {
        const std::shared_ptr<FormHost*> alive = self.lock();
        if (!alive || !*alive)
            return;
        FormHost& host = **alive;
        host.FinishPaintAhead();
        const ClipboardWords& words = CurrentClipboardWords();
        bool taken = false;
        if (text && words.paste)
            comp::Dispatch([&] { taken = words.paste(host.form_, *text); });
        if (!taken) {
            comp::CurrentPlatform().Alert();
            return;
        }
        if (host.OnAnnounce && words.pasted)
            host.OnAnnounce(words.pasted(host.form_));
    });
}

void FormHost::KeyUp(comp::TKey key, comp::TShiftState shift)
{
    FinishPaintAhead();
    comp::Dispatch([&] { form_.KeyUp(key, shift); });
}

void FormHost::MouseDown(int x, int y)
{
    FinishPaintAhead();
    if (pointerOwner_)
        return; // another button's press while the left one is held: no new gesture
    comp::TWinControl* c = ControlAt(x, y);
    if (!c || !c->Enabled())
        return;
    pointerOwner_ = c;
    comp::Dispatch([&] { c->MouseDown(x - c->Left(), y - c->Top()); });
}

void FormHost::MouseMove(int x, int y)
{
    FinishPaintAhead();
    if (comp::TWinControl* c = pointerOwner_)
        comp::Dispatch([&] { c->MouseMove(x - c->Left(), y - c->Top()); });
}

void FormHost::MouseUp(int x, int y)
{
    FinishPaintAhead();
    comp::TWinControl* c = std::exchange(pointerOwner_, nullptr);
    if (c)
        comp::Dispatch([&] { c->MouseUp(x - c->Left(), y - c->Top()); });
}

void FormHost::Activate()
{
    FinishPaintAhead();
    comp::Dispatch([&] { form_.Activate(); });
    ShowActivation();
}

void FormHost::Deactivate()
{
    FinishPaintAhead();
    pointerOwner_ = nullptr;
    comp::Dispatch([&] { form_.Deactivate(); });
    ShowActivation();
}

void FormHost::CancelMode()
{
    FinishPaintAhead();
    pointerOwner_ = nullptr;
    comp::Dispatch([&] { form_.CancelMouseCapture(); });
}

void FormHost::ShowActivation()
{
    render::PaintOptions options = painter_.Options();
    if (options.active == form_.WindowActive())
        return;
    options.active = form_.WindowActive();
    painter_.SetOptions(options);
    // The focus marks are the focused control's: it repaints (its state change told us already
    // when the form changed it; a host that switched the look alone repaints it here).
    if (comp::TWinControl* focused = form_.ActiveControl())
        Mark(focused->BoundsRect());
}

} // namespace host
