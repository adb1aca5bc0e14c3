// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component layer: a small, headless model of the window's components.
//
// Data flows one way. A component owns its state; a setter validates and clamps the new value,
// stores it, fires the component's event only on a real change, and forwards the change to a
// backend only when one is attached (the host core in host/ gathers what to repaint; without
// one, everything runs without a window). User input reaches a component from the host as
// calls such as TScrollBar::Scroll or TForm::KeyDown, time from the TimerService chosen by the
// Platform (Platform.h). Exceptions escaping a handler are caught where the event was
// dispatched (Dispatch) and reported through the hook the application installs, which shows
// them in the platform's exception box.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace comp {

class TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

struct PropValue;
class ControlParent;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const char* ClassName() const override { return "TComponent"; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    TComponent* Owner() const { return owner_; }

    // Owned components in creation order, which is also the order the form paints them in.
    const std::vector<TComponent*>& Components() const { return components_; }
    TComponent* FindComponent(const std::string& name) const;

    // Sets a property read from a form description; throws EReadError for an unknown name or a
    // value of the wrong kind.
    virtual void SetProperty(const std::string& name, const PropValue& value);
    // Attaches the handler a form description names for an event ("OnClick"); the reader has
    // found the method already. False when the component has no such event.
    virtual bool SetEvent(const std::string& name, TNotifyEvent handler);

    // What the controls this component owns reach it through (a form); nullptr for others.
    virtual ControlParent* AsControlParent() { return nullptr; }

    // While a form description is being read, components wait with work that needs the
    // whole description (starting timers, measuring text) until Loaded.
    bool Loading() const { return loading_; }
    void BeginLoading() { loading_ = true; }
    // Called once the whole form description has been read.
    virtual void Loaded() { loading_ = false; }

private:
    std::string name_;
    TComponent* owner_;
    std::vector<TComponent*> components_;
    bool destroying_ = false;
    bool loading_ = false;
};

// a * b / c rounded to the nearest integer, halves away from zero (0 when c is 0).
int MulDiv(int a, int b, int c);

// Runs code that was started by an event (input, a tick). An exception escaping it is handed to
// the exception hook, and the caller goes on.
void Dispatch(const std::function<void()>& code);
// Where Dispatch reports: the application installs TApplication::HandleException. Without a
// hook the message goes to standard error. An empty function removes the hook.
using ExceptionHook = std::function<void(const std::exception&)>;
void SetExceptionHook(ExceptionHook hook);

} // namespace comp
