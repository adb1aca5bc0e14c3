// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host layer: what every host (Qt, web, Win32) shares, in plain C++. FormHost here is its
// core; beside it the start and end of the program (Program.h), the platform base (Platform.h),
// the timer table (TimerTable.h), the embedded files (Resources.h), the frame and place from the
// description (WindowFrame.h), what a screen reader hears (Accessible.h) and the clipboard's
// keys (Clipboard.h).
//
// Data flows one way: the host forwards input in client coordinates here; FormHost turns it
// into calls on the components (hit testing, mouse capture, focus on a press, the clipboard's
// keys); a component that changed marks its rectangle through the backend FormHost attached
// (the components know that interface only, never FormHost or the host); Paint() paints the
// marked rectangles through render::FormPainter into Frame() and returns them for the host to
// show. Painting only reads the components. A host only shows Frame(), forwards its input, runs
// its system's timers and the boxes, and carries accessibility.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "components/Forms.h"
#include "render/FormPainter.h"
#include "render/Framebuffer.h"

namespace host {

class FormHost {
public:
    explicit FormHost(comp::TForm& form);
    ~FormHost();
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    comp::TForm& Form() { return form_; }
    const comp::TForm& Form() const { return form_; }
    // The client area's pixels as last painted (made at the first Paint(), the client area's size).
    const render::Framebuffer& Frame() const { return frame_; }
    render::FormPainter& Painter() { return painter_; }

    bool Dirty() const { return !dirty_.empty(); }
    // The rectangles marked since the last Paint(), clipped to the client area and merged where
    // they overlap.
    const std::vector<comp::TRect>& DirtyRects() const { return dirty_; }
    // Paints what was marked since the last call into Frame() and returns the rectangles painted,
    // for the host to show.
    std::vector<comp::TRect> Paint();
    // Marks the whole client area (after a resize of the form, or when the host lost its copy).
    void InvalidateAll();
    // Paints from now on straight into the host's own image of the client area (Width x Height
    // pixels in the framebuffer's layout, e.g. a window system's backing store), which is
    // painted whole at the next Paint(). Detach() goes back to storage of the host core's own:
    // with a copy of the image while it is still there, else painted whole at the next Paint().
    void PaintInto(render::Pixel* pixels);
    void Detach(bool copy);
    // PaintInto(), then the painting on a thread, for a host whose window system has made the
    // window's image and still has to show the window: the first frame is ready by the time the
    // window is. FinishPaintAhead() waits for it, and so does every call here that paints, takes
    // input or marks; until then nothing may change the form or its controls, nor read or drop
    // the image. The rectangles painted ahead come back from the next Paint().
    void PaintAhead(render::Pixel* pixels);
    void FinishPaintAhead();
    bool PaintsInto(const render::Pixel* pixels) const { return frame_.Wrapped() && frame_.Data() == pixels; }

    // Called on the first mark after a Paint(): the host schedules a repaint.
    std::function<void()> OnDirty;
    // Each rectangle as it is marked (clipped, not yet merged), for a host whose window system
    // gathers an invalid region of its own (Qt's update(), Win32's InvalidateRect) and asks for
    // the paint itself; it then calls Paint() and shows what its window system asked for.
    std::function<void(const comp::TRect&)> OnMark;
    // The focused control changed (nullptr: none), and a control's state that a screen reader
    // reports (position, check mark, pressed look, caption, colour) changed.
    std::function<void(comp::TWinControl*)> OnFocusChanged;
    std::function<void(comp::TControl&)> OnStateChanged;
    // The form asked to close (the main form's close ends the application).
    std::function<void()> OnCloseRequested;
    // Something a screen reader should be told now, beyond any control's state (what a copy put
    // on the clipboard): the host says it through its accessibility.
    std::function<void(const std::string&)> OnAnnounce;

    // Keys for the window, as the host's key mapping gives them; auto-repeat sends more presses
    // and no releases in between. The clipboard's keys (host/Clipboard.h) copy and paste here
    // and go no further.
    void KeyDown(comp::TKey key, comp::TShiftState shift);
    void KeyUp(comp::TKey key, comp::TShiftState shift);
    // The clipboard's commands, in the words the application installed (SetClipboardWords), on
    // the platform's clipboard. A copy or paste that does nothing (nothing to copy, the system
    // refused, no text, a text the application does not take) sounds the platform's alert and
    // changes nothing; one that did something is told to screen readers (OnAnnounce).
    void Copy();
    void Paste();
    // The left button, in client coordinates; other buttons are the host's business. A press on
    // a windowed control sends it the press and keeps the pointer with it until the release
    // (moves and the release go to it wherever the pointer is); presses elsewhere do nothing.
    // The second press of a double click is a press like the first.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    // The window was activated / another window became active / the host lost the mouse capture.
    void Activate();
    void Deactivate();
    void CancelMode();

    // The windowed control at a point (the topmost; nullptr over graphic controls and the form).
    comp::TWinControl* ControlAt(int x, int y) const;
    // The pointer's shape over a point; while the mouse is captured, the capturing control's.
    comp::TCursor CursorAt(int x, int y) const;
    bool MouseCaptured() const { return pointerOwner_ != nullptr; }

private:
    class ControlLink;
    class FormLink;
    void Mark(const comp::TRect& rect);
    void ControlGone(const comp::TControl* control);
    void ShowActivation();

    comp::TForm& form_;
    render::Framebuffer frame_;
    render::FormPainter painter_;
    std::vector<comp::TRect> dirty_;
    std::vector<std::unique_ptr<ControlLink>> links_;
    std::unique_ptr<FormLink> formLink_;
    comp::TWinControl* pointerOwner_ = nullptr; // the control the left button went down on
    std::future<void> ahead_;
    std::vector<comp::TRect> paintedAhead_;
    // Cleared when the host goes, so that a paste whose text comes later finds it gone.
    std::shared_ptr<FormHost*> self_;
};

} // namespace host
