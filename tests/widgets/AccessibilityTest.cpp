// SPDX-License-Identifier: GPL-3.0-or-later
// What the widgets tell assistive technology: roles and spoken names, the slider's value, the
// check mark, the events on each change, and the actions a screen reader may run, which must go
// through the component like any other input.
#include "components/qt/widgets/Accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QWidget>
#include <QtTest/QTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/Forms.h"
#include "components/StdCtrls.h"
#include "components/qt/widgets/Widgets.h"

namespace {

using comp::qt::CreateControlWidget;

// What Qt would have handed to the platform's bridge.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    QVariant value;                // ValueChanged
    QAccessible::State changed{};  // StateChanged
};

class AccessibilityTest : public testing::Test {
protected:
    AccessibilityTest()
    {
        comp::SetPlatform(&platform);
        form = std::make_unique<comp::TForm>(nullptr);
        host = std::make_unique<QWidget>();
        host->resize(520, 400);
        comp::qt::SetAnnounceListener([this](QAccessibleEvent& e) {
            Heard h{e.type(), e.object(), {}, {}};
            if (e.type() == QAccessible::ValueChanged)
                h.value = static_cast<QAccessibleValueChangeEvent&>(e).value();
            if (e.type() == QAccessible::StateChanged)
                h.changed = static_cast<QAccessibleStateChangeEvent&>(e).changedStates();
            events.push_back(h);
        });
    }
    ~AccessibilityTest() override
    {
        comp::qt::SetAnnounceListener(nullptr);
        host.reset();
        form.reset();
        comp::SetPlatform(nullptr);
    }

    template <class T>
    T* Add(const char* name, int top)
    {
        auto* c = new T(form.get());
        c->SetName(name);
        c->SetBounds(8, top, 225, 17);
        c->SetTabOrder(nextTab++);
        return c;
    }
    comp::TScrollBar* AddScrollBar(const char* name = "ScrollBar1", int top = 228)
    {
        auto* sb = Add<comp::TScrollBar>(name, top);
        sb->SetHeight(13);
        sb->SetMax(255);
        sb->SetLargeChange(25);
        sb->OnChange = [this, sb](comp::TObject*) { log.push_back("change " + std::to_string(sb->Position())); };
        return sb;
    }
    comp::TCheckBox* AddCheckBox(const char* name = "CheckBox1", int top = 224)
    {
        auto* cb = Add<comp::TCheckBox>(name, top);
        cb->SetCaption("Автоувеличение");
        cb->OnClick = [this, cb](comp::TObject*) { log.push_back(cb->Checked() ? "checked" : "unchecked"); };
        return cb;
    }
    comp::TButton* AddButton(const char* name = "Button1", int top = 352)
    {
        auto* b = Add<comp::TButton>(name, top);
        b->SetCaption("Автовозвращение");
        b->OnClick = [this](comp::TObject*) { log.push_back("click"); };
        return b;
    }
    QAccessibleInterface* Show(comp::TWinControl* control)
    {
        QWidget* w = CreateControlWidget(control, host.get());
        host->show();
        return QAccessible::queryAccessibleInterface(w);
    }
    std::vector<Heard> Take(QAccessible::Event type)
    {
        std::vector<Heard> out;
        for (const Heard& h : events)
            if (h.type == type)
                out.push_back(h);
        events.clear();
        return out;
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    comp::HeadlessPlatform platform;
    std::unique_ptr<comp::TForm> form;
    std::unique_ptr<QWidget> host;
    std::vector<Heard> events;
    std::vector<std::string> log;
    int nextTab = 0;
};

using Log = std::vector<std::string>;

// --------------------------------------------------------------------------------- roles and names

struct NameCase {
    const char* label;
    const char* kind; // "bar", "box" or "button"
    const char* controlName;
    const char* caption;
    QAccessible::Role role;
    const char* spoken;
    const char* accessibleName = ""; // as the form description gives it
};

class SpokenNames : public AccessibilityTest, public testing::WithParamInterface<NameCase> {};

TEST_P(SpokenNames, RoleAndNameComeFromTheAccessibleNameOrTheCaption)
{
    const NameCase& c = GetParam();
    comp::TWinControl* control = nullptr;
    if (std::string(c.kind) == "bar") {
        control = AddScrollBar(c.controlName);
    } else if (std::string(c.kind) == "box") {
        auto* cb = AddCheckBox(c.controlName);
        cb->SetCaption(c.caption);
        control = cb;
    } else {
        auto* b = AddButton(c.controlName);
        b->SetCaption(c.caption);
        control = b;
    }
    control->SetAccessibleName(c.accessibleName);
    QAccessibleInterface* iface = Show(control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), c.role);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.spoken));
    if (auto* b = dynamic_cast<comp::TButtonControl*>(control)) {
        EXPECT_EQ(b->Caption(), c.caption) << "the caption on screen stays as it is";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SpokenNames,
    testing::Values(NameCase{"RedSlider", "bar", "ScrollBar1", "", QAccessible::Slider, "Красный", "Красный"},
                    NameCase{"GreenSlider", "bar", "ScrollBar2", "", QAccessible::Slider, "Зелёный", "Зелёный"},
                    NameCase{"BlueSlider", "bar", "ScrollBar3", "", QAccessible::Slider, "Синий", "Синий"},
                    NameCase{"UnnamedSlider", "bar", "ScrollBar9", "", QAccessible::Slider, ""},
                    NameCase{"RedSwitch", "box", "CheckBox1", "Автоувеличение", QAccessible::CheckBox,
                             "Автоувеличение красного", "Автоувеличение красного"},
                    NameCase{"GreenSwitch", "box", "CheckBox2", "Автоувеличение", QAccessible::CheckBox,
                             "Автоувеличение зелёного", "Автоувеличение зелёного"},
                    NameCase{"BlueSwitch", "box", "CheckBox3", "Автоувеличение", QAccessible::CheckBox,
                             "Автоувеличение синего", "Автоувеличение синего"},
                    NameCase{"GreySwitchSaysItsCaption", "box", "CheckBox4", "Оттенки серого цвета",
                             QAccessible::CheckBox, "Оттенки серого цвета"},
                    NameCase{"ButtonSaysItsCaption", "button", "Button1", "Автовозвращение", QAccessible::Button,
                             "Автовозвращение"},
                    NameCase{"UnnamedControlSaysItsCaption", "box", "", "Флажок", QAccessible::CheckBox, "Флажок"}),
    [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.label); });

TEST_F(AccessibilityTest, TheWindowShowingAFormIsAFrameNamedByItsTitle)
{
    struct ShownForm : QWidget, comp::FormBackend {
        void FocusChanged(comp::TWinControl*) override {}
        void CloseRequested() override {}
    };
    comp::qt::InstallAccessibleInterfaces();
    ShownForm window;
    window.setWindowTitle(QStringLiteral("Цветовая модель RGB"));
    QWidget plain;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Цветовая модель RGB"));
    EXPECT_NE(QAccessible::queryAccessibleInterface(&plain)->role(), QAccessible::Window)
        << "only a form's window is taken for one";
}

// ---------------------------------------------------------------------------------------- sliders

TEST_F(AccessibilityTest, SliderReportsItsRangeAndPositionAsAValue)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(128);
    QAccessibleInterface* iface = Show(sb);
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 255);
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    EXPECT_EQ(value->currentValue().toInt(), 128);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("128"));
    sb->SetPosition(7);
    EXPECT_EQ(value->currentValue().toInt(), 7);
}

TEST_F(AccessibilityTest, EachRealPositionChangeIsAnnouncedOnceWithTheNewValue)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = CreateControlWidget(sb, host.get());
    host->show();
    EXPECT_TRUE(Take(QAccessible::ValueChanged).empty()) << "nothing to announce at creation";

    QTest::keyClick(w, Qt::Key_End);
    sb->SetPosition(300); // clamped to where it already is
    sb->SetPosition(100);
    sb->SetFocus();       // a look change, not a value change
    const auto heardValues = Take(QAccessible::ValueChanged);
    ASSERT_EQ(heardValues.size(), 2u);
    EXPECT_EQ(heardValues[0].object, w);
    EXPECT_EQ(heardValues[0].value.toInt(), 255);
    EXPECT_EQ(heardValues[1].value.toInt(), 100);
}

struct WriteCase {
    const char* label;
    QVariant written;
    int expected;
    Log log;
};

class SliderWrites : public AccessibilityTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(SliderWrites, GoThroughTheSliderClampedWithOnChangeOnlyOnARealChange)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(50);
    QAccessibleValueInterface* value = Show(sb)->valueInterface();
    TakeLog();
    value->setCurrentValue(GetParam().written);
    EXPECT_EQ(sb->Position(), GetParam().expected);
    EXPECT_EQ(TakeLog(), GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(Values, SliderWrites,
                         testing::Values(WriteCase{"InRange", QVariant(128), 128, {"change 128"}},
                                         WriteCase{"AboveMax", QVariant(1000), 255, {"change 255"}},
                                         WriteCase{"BelowMin", QVariant(-5), 0, {"change 0"}},
                                         WriteCase{"Unchanged", QVariant(50), 50, {}},
                                         WriteCase{"Fraction", QVariant(12.0), 12, {"change 12"}},
                                         WriteCase{"NotANumber", QVariant(QStringLiteral("x")), 50, {}}),
                         [](const testing::TestParamInfo<WriteCase>& i) { return std::string(i.param.label); });

TEST_F(AccessibilityTest, DisabledSliderIsReportedSoAndRefusesWrites)
{
    comp::TScrollBar* sb = AddScrollBar();
    QAccessibleInterface* iface = Show(sb);
    sb->SetEnabled(false);
    EXPECT_TRUE(iface->state().disabled);
    EXPECT_FALSE(iface->state().focusable);
    iface->valueInterface()->setCurrentValue(10);
    EXPECT_EQ(sb->Position(), 0);
    EXPECT_TRUE(iface->actionInterface()->actionNames().isEmpty());
}

TEST_F(AccessibilityTest, HandlerErrorOnAWrittenValueGoesToTheExceptionBox)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->OnChange = [](comp::TObject*) { throw std::runtime_error("bad value"); };
    Show(sb)->valueInterface()->setCurrentValue(10);
    ASSERT_EQ(platform.exceptionsShown.size(), 1u);
    EXPECT_NE(platform.exceptionsShown[0].text.find("bad value"), std::string::npos);
    EXPECT_EQ(sb->Position(), 10);
}

TEST_F(AccessibilityTest, InterfaceOutlivingItsControlAnswersEmptyAndDoesNothing)
{
    comp::TScrollBar* sb = AddScrollBar();
    QAccessibleInterface* iface = Show(sb);
    delete sb;
    EXPECT_FALSE(iface->valueInterface()->currentValue().isValid());
    iface->valueInterface()->setCurrentValue(10);
    EXPECT_TRUE(iface->state().disabled);
    EXPECT_TRUE(iface->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(TakeLog(), Log{});
}

// ----------------------------------------------------------------------------- switches and button

TEST_F(AccessibilityTest, CheckMarkIsAStateAndEachChangeOfItIsAnnounced)
{
    comp::TCheckBox* cb = AddCheckBox();
    QWidget* w = CreateControlWidget(cb, host.get());
    host->show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    Take(QAccessible::StateChanged);

    // A click: pressed, released, checked, each announced; a change from code is announced too,
    // a write of the same value is not.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_TRUE(iface->state().pressed);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_FALSE(iface->state().pressed);
    EXPECT_TRUE(iface->state().checked);
    cb->SetChecked(false);
    cb->SetChecked(false);
    std::vector<std::string> what;
    for (const Heard& h : Take(QAccessible::StateChanged)) {
        EXPECT_EQ(h.object, w);
        what.push_back(std::string(h.changed.pressed ? "pressed" : "") + (h.changed.checked ? "checked" : ""));
    }
    EXPECT_EQ(what, (Log{"pressed", "pressed", "checked", "checked"}));
    EXPECT_FALSE(iface->state().checked);
}

struct ActionCase {
    const char* label;
    const char* kind; // "box" or "button"
    QString action;
    Log log;
};

class MainActions : public AccessibilityTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(MainActions, RunTheControlsClickThroughTheComponent)
{
    const ActionCase& c = GetParam();
    comp::TWinControl* control =
        std::string(c.kind) == "box" ? static_cast<comp::TWinControl*>(AddCheckBox()) : AddButton();
    QAccessibleActionInterface* actions = Show(control)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames().value(0), c.action) << "the main action comes first";
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    actions->doAction(c.action);
    actions->doAction(QStringLiteral("no such action"));
    EXPECT_EQ(TakeLog(), c.log);

    control->SetEnabled(false);
    actions->doAction(c.action);
    EXPECT_EQ(TakeLog(), Log{}) << "a disabled control does nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, MainActions,
    testing::Values(ActionCase{"CheckBoxToggles", "box", QAccessibleActionInterface::toggleAction(), {"checked"}},
                    ActionCase{"ButtonPresses", "button", QAccessibleActionInterface::pressAction(), {"click"}}),
    [](const testing::TestParamInfo<ActionCase>& i) { return std::string(i.param.label); });

TEST_F(AccessibilityTest, FocusAskedForMovesTheFormsFocusAndIsWhatTheStateSays)
{
    comp::TScrollBar* sb = AddScrollBar();
    comp::TButton* b = AddButton();
    QAccessibleInterface* bar = Show(sb);
    QAccessibleInterface* button = Show(b);
    sb->SetFocus();
    EXPECT_TRUE(bar->state().focused);
    EXPECT_FALSE(button->state().focused);
    EXPECT_FALSE(button->state().defaultButton);

    button->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(b->Focused()) << "the form's focus, which the keys follow";
    EXPECT_TRUE(button->state().focused);
    EXPECT_TRUE(button->state().defaultButton) << "a focused button is the default one";
    EXPECT_FALSE(bar->state().focused);
}

} // namespace
