// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What assistive technology (a screen reader through Qt's AT-SPI bridge) learns of the form's
// window. The window is one widget that shows a framebuffer; each control a reader sees
// (host/Accessible.h) is an interface of our own under it, with no widget behind it, read from
// the components at the time of asking. Changes are announced as they happen: focus, a slider's
// value, check marks and pressed looks, the colour screen's mix.
//
// Qt 6.4's bridge carries no value text (no Value.Text, no object attributes): a slider's spoken
// value ("255 = FF") goes as its description, the number as its value.
#include <QAccessible>
#include <functional>
#include <map>
#include <vector>

#include "components/Forms.h"

class QAccessibleEvent;
class QAccessibleInterface;

namespace qt {

class FormWindow;
class ControlInterface;

class FormAccessibility {
public:
    explicit FormAccessibility(FormWindow* window);
    ~FormAccessibility();
    FormAccessibility(const FormAccessibility&) = delete;
    FormAccessibility& operator=(const FormAccessibility&) = delete;

    FormWindow* Window() const { return window_; }
    // The controls' interfaces in the window's order.
    int ChildCount() const;
    QAccessibleInterface* Child(int index) const;
    int IndexOf(const QAccessibleInterface* child) const;
    QAccessibleInterface* InterfaceOf(const comp::TControl* control) const;

    // From the host: the form's focus moved, a control's state changed.
    void FocusChanged(comp::TWinControl* now);
    void StateChanged(comp::TControl& control);
    // Something a reader should hear now (what a copy put on the clipboard): Qt 6.4's bridge
    // has no announcement, so it becomes the window's description, told as changed.
    void Say(const std::string& text);
    const std::string& Said() const { return said_; }

private:
    struct Reported {
        int value = 0;
        bool checked = false, pressed = false;
        std::string description, name;
    };
    static Reported ReportOf(const comp::TControl& control);
    void Rebuild();
    void DropChildren();
    void Resync(const comp::TControl* except);
    bool Listening() const;

    FormWindow* window_;
    std::vector<comp::TComponent*> builtFrom_;
    std::vector<ControlInterface*> children_; // owned by Qt's registry once registered
    std::vector<QAccessible::Id> ids_;
    std::map<const comp::TControl*, Reported> reported_;
    bool stale_ = false; // changes went untold while nobody listened
    std::string said_;
};

// Makes Qt build our interface for a form's window (a frame whose children are the controls').
// FormAccessibility calls it; it may be called again at any time.
void InstallAccessibleInterfaces();

// Tells assistive technology, through Qt's bridge, that something changed. Qt forwards nothing
// while no screen reader listens (and never on the offscreen platform).
void Announce(QAccessibleEvent& event);
// Test seam: when set, every announced event is handed to it as well.
void SetAnnounceListener(std::function<void(QAccessibleEvent&)> listener);

} // namespace qt
