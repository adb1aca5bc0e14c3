// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/Accessibility.h"

#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "qt/BoxWindow.h"
#include "qt/FormWindow.h"
#include "host/Accessible.h"

namespace qt {

namespace {

QAccessible::Role RoleOf(host::Role r)
{
    switch (r) {
    case host::Role::Window: return QAccessible::Window;
    case host::Role::Slider: return QAccessible::Slider;
    case host::Role::CheckBox: return QAccessible::CheckBox;
    case host::Role::PushButton: return QAccessible::Button;
    case host::Role::Image: return QAccessible::Graphic;
    }
    return QAccessible::NoRole;
}

// A control's description as a reader gets it: what the window shows beside a slider (its
// spoken value), else the description itself (the colour screen's mix).
std::string DescriptionOf(const host::Accessible& a) { return a.role == host::Role::Slider ? a.value : a.description; }

std::function<void(QAccessibleEvent&)>& AnnounceListener()
{
    static std::function<void(QAccessibleEvent&)> listener;
    return listener;
}

} // namespace

// One control as a reader sees it. The component is the truth: every answer comes from
// host::Describe at the time of asking, and an action goes through host::DoAction, so a
// handler's exception reaches the exception box rather than the bridge.
class ControlInterface final : public QAccessibleInterface,
                               public QAccessibleValueInterface,
                               public QAccessibleActionInterface {
public:
    ControlInterface(FormAccessibility& owner, comp::TControl& control) : owner_(owner), control_(&control) {}
    void Forget() { control_ = nullptr; }
    comp::TControl* Control() const { return control_; }

    bool isValid() const override { return control_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_.Window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.Window()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!control_)
            return {};
        const host::Accessible a = host::Describe(*control_);
        switch (t) {
        case QAccessible::Name: return QString::fromStdString(a.name);
        case QAccessible::Description: return QString::fromStdString(DescriptionOf(a));
        case QAccessible::Value: return QString::fromStdString(a.value);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!control_)
            return {};
        const QRect local = FormWindow::RectOf(control_);
        return QRect(owner_.Window()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override
    {
        return control_ ? RoleOf(host::Describe(*control_).role) : QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!control_) {
            s.invalid = true;
            return s;
        }
        const host::Accessible a = host::Describe(*control_);
        s.disabled = !a.enabled;
        s.focusable = a.focusable;
        // The keyboard focus is the form's, and it leaves with the window's activation.
        s.focused = a.focused && owner_.Window()->isActiveWindow();
        s.checkable = a.checkable;
        s.checked = a.checked;
        s.pressed = a.pressed;
        s.defaultButton = a.isDefault;
        s.invisible = !control_->Visible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (!control_)
            return nullptr;
        if (t == QAccessible::ValueInterface && dynamic_cast<comp::TScrollBar*>(control_))
            return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::ActionInterface && control_->IsWindowed())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // Value (sliders).
    QVariant currentValue() const override { return control_ ? QVariant(host::Describe(*control_).current) : QVariant(); }
    QVariant minimumValue() const override { return control_ ? QVariant(host::Describe(*control_).minimum) : QVariant(); }
    QVariant maximumValue() const override { return control_ ? QVariant(host::Describe(*control_).maximum) : QVariant(); }
    QVariant minimumStepSize() const override { return control_ ? QVariant(host::Describe(*control_).step) : QVariant(); }
    void setCurrentValue(const QVariant& value) override
    {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (control_ && ok)
            host::SetValue(*control_, v);
    }

    // Actions.
    QStringList actionNames() const override
    {
        QStringList names;
        if (control_)
            for (host::Action a : host::ActionsOf(*control_))
                names << NameOf(a);
        return names;
    }
    void doAction(const QString& name) override
    {
        if (!control_)
            return;
        for (host::Action a : host::ActionsOf(*control_))
            if (NameOf(a) == name) {
                host::DoAction(*control_, a);
                return;
            }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    static QString NameOf(host::Action a)
    {
        switch (a) {
        case host::Action::Press: return pressAction();
        case host::Action::Toggle: return toggleAction();
        case host::Action::Focus: return setFocusAction();
        }
        return {};
    }

    FormAccessibility& owner_;
    comp::TControl* control_;
};

namespace {

// The window: a frame (a screen reader announces its title) whose children are the controls'
// interfaces rather than child widgets.
class WindowInterface final : public QAccessibleWidget {
public:
    explicit WindowInterface(FormWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}
    FormAccessibility* Children() const { return static_cast<FormWindow*>(widget())->Accessibility(); }

    int childCount() const override { return Children() ? Children()->ChildCount() : 0; }
    QAccessibleInterface* child(int index) const override { return Children() ? Children()->Child(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* c) const override { return Children() ? Children()->IndexOf(c) : -1; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && Children())
            return QString::fromStdString(Children()->Said());
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface* focusChild() const override
    {
        auto* w = static_cast<FormWindow*>(widget());
        if (!Children() || !w->isActiveWindow())
            return nullptr;
        return Children()->InterfaceOf(w->Form()->ActiveControl());
    }
};

// A part of a message box: its text, or its OK button (the default button, with the focus).
class BoxPartInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    BoxPartInterface(BoxWindow* box, bool button) : box_(box), button_(button) {}

    bool isValid() const override { return !box_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return box_ ? box_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return box_ ? QAccessible::queryAccessibleInterface(box_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!box_ || t != QAccessible::Name)
            return {};
        return button_ ? QStringLiteral("OK") : QString::fromStdString(box_->View().Text());
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!box_)
            return {};
        const comp::TRect r = button_ ? box_->View().ButtonRect() : box_->View().TextRect();
        return QRect(box_->mapToGlobal(QPoint(r.left, r.top)), QSize(r.Width(), r.Height()));
    }
    QAccessible::Role role() const override { return button_ ? QAccessible::Button : QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!box_) {
            s.invalid = true;
            return s;
        }
        if (button_) {
            s.focusable = true;
            s.focused = box_->isActiveWindow();
            s.defaultButton = true;
            s.pressed = box_->View().Pressed();
        } else {
            s.readOnly = true;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return button_ && t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (box_ && name == pressAction())
            box_->Dismiss();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<BoxWindow> box_;
    bool button_;
};

// A message box: an alert named by its title, holding its text and its OK button, so that a
// screen reader reads the message out as the box opens.
class BoxInterface final : public QAccessibleWidget {
public:
    explicit BoxInterface(BoxWindow* box) : QAccessibleWidget(box, QAccessible::AlertMessage)
    {
        for (bool button : {false, true}) {
            parts_[button] = new BoxPartInterface(box, button);
            ids_[button] = QAccessible::registerAccessibleInterface(parts_[button]);
        }
    }
    ~BoxInterface() override
    {
        for (QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override { return index == 0 || index == 1 ? parts_[index] : nullptr; }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        return c == parts_[0] ? 0 : c == parts_[1] ? 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (QAccessibleInterface* c : parts_)
            if (c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return widget()->isActiveWindow() ? parts_[1] : nullptr; }

private:
    QAccessibleInterface* parts_[2] = {};
    QAccessible::Id ids_[2] = {};
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* w = dynamic_cast<FormWindow*>(object))
        return new WindowInterface(w);
    if (auto* box = dynamic_cast<BoxWindow*>(object))
        return new BoxInterface(box);
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    // Put back at the end of Qt's list each time: the factory installed last is asked first, and
    // QApplication installs its own as it is constructed, which may be after an earlier call.
    QAccessible::removeFactory(Factory);
    QAccessible::installFactory(Factory);
}

void Announce(QAccessibleEvent& event)
{
    if (AnnounceListener())
        AnnounceListener()(event);
    QAccessible::updateAccessibility(&event);
}

void SetAnnounceListener(std::function<void(QAccessibleEvent&)> listener) { AnnounceListener() = std::move(listener); }

FormAccessibility::FormAccessibility(FormWindow* window) : window_(window)
{
    InstallAccessibleInterfaces();
    Rebuild();
}

FormAccessibility::~FormAccessibility() { DropChildren(); }

void FormAccessibility::DropChildren()
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->Forget();
        QAccessible::deleteAccessibleInterface(ids_[i]);
    }
    children_.clear();
    ids_.clear();
}

FormAccessibility::Reported FormAccessibility::ReportOf(const comp::TControl& control)
{
    const host::Accessible a = host::Describe(control);
    return {a.current, a.checked, a.pressed, DescriptionOf(a), a.name};
}

void FormAccessibility::Rebuild()
{
    if (builtFrom_ == window_->Form()->Components())
        return;
    builtFrom_ = window_->Form()->Components();
    DropChildren();
    reported_.clear();
    for (comp::TControl* c : window_->Form()->Controls()) {
        auto* iface = new ControlInterface(*this, *c);
        children_.push_back(iface);
        ids_.push_back(QAccessible::registerAccessibleInterface(iface));
        reported_[c] = ReportOf(*c);
    }
}

void FormAccessibility::Resync(const comp::TControl* except)
{
    // A reader that starts listening reads the state afresh; what changes from now on is told.
    for (auto& [control, reported] : reported_) {
        if (control != except)
            reported = ReportOf(*control);
    }
}

int FormAccessibility::ChildCount() const
{
    return static_cast<int>(host::AccessibleChildren(*window_->Form()).size());
}

QAccessibleInterface* FormAccessibility::Child(int index) const
{
    const std::vector<comp::TControl*> seen = host::AccessibleChildren(*window_->Form());
    if (index < 0 || index >= static_cast<int>(seen.size()))
        return nullptr;
    return InterfaceOf(seen[static_cast<std::size_t>(index)]);
}

int FormAccessibility::IndexOf(const QAccessibleInterface* child) const
{
    const std::vector<comp::TControl*> seen = host::AccessibleChildren(*window_->Form());
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (InterfaceOf(seen[i]) == child)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* FormAccessibility::InterfaceOf(const comp::TControl* control) const
{
    for (ControlInterface* c : children_)
        if (c->Control() == control)
            return c;
    return nullptr;
}

bool FormAccessibility::Listening() const
{
    // Nothing is told while no screen reader listens: a slider step then costs nothing here.
    return QAccessible::isActive() || AnnounceListener();
}

void FormAccessibility::FocusChanged(comp::TWinControl* now)
{
    if (!Listening())
        return;
    Rebuild();
    if (!now || !window_->isActiveWindow())
        return;
    if (QAccessibleInterface* iface = InterfaceOf(now)) {
        QAccessibleEvent event(iface, QAccessible::Focus);
        Announce(event);
    }
}

void FormAccessibility::StateChanged(comp::TControl& control)
{
    if (!Listening()) {
        stale_ = true;
        return;
    }
    Rebuild();
    if (std::exchange(stale_, false))
        Resync(&control);
    auto it = reported_.find(&control);
    QAccessibleInterface* iface = InterfaceOf(&control);
    if (it == reported_.end() || !iface)
        return;
    Reported& was = it->second;
    const host::Accessible now = host::Describe(control);
    const std::string description = DescriptionOf(now);
    if (now.role == host::Role::Slider && now.current != was.value) {
        was.value = now.current;
        QAccessibleValueChangeEvent event(iface, now.current);
        Announce(event);
    }
    if (description != was.description) {
        was.description = description;
        QAccessibleEvent event(iface, QAccessible::DescriptionChanged);
        Announce(event);
    }
    if (now.name != was.name) {
        was.name = now.name;
        QAccessibleEvent event(iface, QAccessible::NameChanged);
        Announce(event);
    }
    QAccessible::State changed;
    changed.checked = std::exchange(was.checked, now.checked) != now.checked;
    changed.pressed = std::exchange(was.pressed, now.pressed) != now.pressed;
    if (changed.checked || changed.pressed) {
        QAccessibleStateChangeEvent event(iface, changed);
        Announce(event);
    }
}

void FormAccessibility::Say(const std::string& text)
{
    said_ = text;
    if (!Listening())
        return;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window_)) {
        QAccessibleEvent event(iface, QAccessible::DescriptionChanged);
        Announce(event);
    }
}

} // namespace qt
