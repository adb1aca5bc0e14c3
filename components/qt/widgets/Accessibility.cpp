// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/qt/widgets/Accessibility.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <string_view>
#include <utility>

#include "components/Forms.h"
#include "components/StdCtrls.h"
#include "components/qt/widgets/Widgets.h"

namespace comp::qt {

namespace {

// The base of our interfaces. The component is the truth: every answer is read from it at the
// time of asking, and an action goes through Dispatch like any other input, so a handler's
// exception reaches the exception box rather than the accessibility bridge.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(ControlWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    comp::TWinControl* Control() const { return static_cast<ControlWidget*>(widget())->Control(); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const comp::TWinControl* c = Control();
        if (!c || !c->Enabled()) {
            s.disabled = true;
            s.focusable = false;
        }
        // Qt's focus only follows the form's, so the form is asked.
        s.focused = c && c->Focused();
        return s;
    }

    QStringList actionNames() const override
    {
        const comp::TWinControl* c = Control();
        return c && c->CanFocus() ? QStringList{setFocusAction()} : QStringList{};
    }

    void doAction(const QString& action) override
    {
        comp::TWinControl* c = Control();
        if (!c || !c->CanFocus())
            return;
        // The form owns the focus; moving Qt's alone would leave the keys going elsewhere.
        if (action == setFocusAction())
            comp::Dispatch([c] { c->SetFocus(); });
    }
};

class ScrollBarAccessible final : public ControlAccessible, public QAccessibleValueInterface {
public:
    explicit ScrollBarAccessible(ScrollBarWidget* w) : ControlAccessible(w, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return ControlAccessible::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const comp::TScrollBar* sb = Bar();
            return sb ? QString::number(sb->Position()) : QString();
        }
        return ControlAccessible::text(t);
    }

    QVariant currentValue() const override { return Bar() ? QVariant(Bar()->Position()) : QVariant(); }
    QVariant minimumValue() const override { return Bar() ? QVariant(Bar()->Min()) : QVariant(); }
    QVariant maximumValue() const override { return Bar() ? QVariant(Bar()->Max()) : QVariant(); }
    QVariant minimumStepSize() const override { return Bar() ? QVariant(Bar()->SmallChange()) : QVariant(); }

    void setCurrentValue(const QVariant& value) override
    {
        comp::TScrollBar* sb = Bar();
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!sb || !sb->Enabled() || !ok)
            return;
        // The same path as a dragged thumb: clamped, and OnChange only on a real change.
        comp::Dispatch([sb, v] { sb->Scroll(comp::TScrollCode::ThumbPosition, v); });
    }

private:
    comp::TScrollBar* Bar() const { return dynamic_cast<comp::TScrollBar*>(Control()); }
};

class ButtonControlAccessible : public ControlAccessible {
public:
    using ControlAccessible::ControlAccessible;

    QAccessible::State state() const override
    {
        QAccessible::State s = ControlAccessible::state();
        if (const auto* b = ButtonControl())
            s.pressed = b->Pressed();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = ControlAccessible::actionNames();
        if (const auto* b = ButtonControl(); b && b->Enabled())
            names.prepend(MainAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        comp::TButtonControl* b = ButtonControl();
        if (b && b->Enabled() && action == MainAction())
            comp::Dispatch([this] { Activate(); });
        else
            ControlAccessible::doAction(action);
    }

protected:
    comp::TButtonControl* ButtonControl() const { return dynamic_cast<comp::TButtonControl*>(Control()); }
    virtual QString MainAction() const = 0;
    // What a completed click does; the control is still there and enabled.
    virtual void Activate() = 0;
};

class CheckBoxAccessible final : public ButtonControlAccessible {
public:
    explicit CheckBoxAccessible(CheckBoxWidget* w) : ButtonControlAccessible(w, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = ButtonControlAccessible::state();
        s.checkable = true;
        if (const auto* cb = dynamic_cast<const comp::TCheckBox*>(Control()))
            s.checked = cb->Checked();
        return s;
    }

protected:
    QString MainAction() const override { return toggleAction(); }
    void Activate() override
    {
        if (auto* cb = dynamic_cast<comp::TCheckBox*>(Control()))
            cb->Toggle();
    }
};

class ButtonAccessible final : public ButtonControlAccessible {
public:
    explicit ButtonAccessible(ButtonWidget* w) : ButtonControlAccessible(w, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = ButtonControlAccessible::state();
        if (const auto* b = dynamic_cast<const comp::TButton*>(Control()))
            s.defaultButton = b->DrawnAsDefault();
        return s;
    }

protected:
    QString MainAction() const override { return pressAction(); }
    void Activate() override
    {
        if (auto* b = dynamic_cast<comp::TButton*>(Control()))
            b->Click();
    }
};

std::function<void(QAccessibleEvent&)>& AnnounceListener()
{
    static std::function<void(QAccessibleEvent&)> listener;
    return listener;
}

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // The window that shows a form is a frame to a screen reader (which then announces its
    // title), not the plain panel a bare QWidget would be.
    if (object && object->isWidgetType() && dynamic_cast<comp::FormBackend*>(object)
        && static_cast<QWidget*>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    // Qt asks once per class of the object's chain, most derived first.
    if (className == QLatin1String(ScrollBarWidget::staticMetaObject.className()))
        return new ScrollBarAccessible(static_cast<ScrollBarWidget*>(object));
    if (className == QLatin1String(CheckBoxWidget::staticMetaObject.className()))
        return new CheckBoxAccessible(static_cast<CheckBoxWidget*>(object));
    if (className == QLatin1String(ButtonWidget::staticMetaObject.className()))
        return new ButtonAccessible(static_cast<ButtonWidget*>(object));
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

QString AccessibleNameOf(const comp::TWinControl& control)
{
    // The form gives the sliders no caption and the three switches one caption between them,
    // so those carry a spoken name of their own.
    if (!control.AccessibleName().empty())
        return QString::fromStdString(control.AccessibleName());
    if (const auto* b = dynamic_cast<const comp::TButtonControl*>(&control))
        return QString::fromStdString(b->Caption());
    return QString();
}

} // namespace comp::qt
