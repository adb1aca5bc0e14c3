// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host on the offscreen platform: Qt's keys in the layer's terms, keys and the left
// button through the one window into the form, the focus marks with the window's activation,
// what a screen reader is told (roles, names, values, the colour screen, the events in order),
// and the message box window.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMimeData>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/Accessible.h"
#include "host/Clipboard.h"
#include "logic/ColourCode.h"
#include "logic/Spoken.h"
#include "qt/Accessibility.h"
#include "qt/BoxWindow.h"
#include "qt/FormWindow.h"
#include "qt/Input.h"
#include "qt/QtPlatform.h"
#include "qt/X11Hints.h"
#include "render/Framebuffer.h"
#include "render/MessageBoxView.h"
#include "support/RowName.h"
#include "qt/Program.h"

using namespace comp;

namespace {

using testing_support::PrintTo;
using testing_support::RowName;

// ----------------------------------------------------------------------------------- key mapping

struct MapCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    TKey expected;
    TShiftState shift;
    quint32 scanCode = 0; // the X server's key code, where the row depends on the key's place
};

class KeyMapping : public testing::TestWithParam<MapCase> {};

TEST_P(KeyMapping, QtKeyToLayerKey)
{
    const QKeyEvent e(QEvent::KeyPress, GetParam().key, GetParam().modifiers, GetParam().scanCode, 0, 0);
    EXPECT_EQ(qt::MapKey(e), GetParam().expected);
    EXPECT_EQ(qt::MapShift(e), GetParam().shift);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapping,
    testing::Values(MapCase{"Return", Qt::Key_Return, {}, TKey::Enter, 0},
                    MapCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, TKey::Enter, 0},
                    MapCase{"ShiftTab", Qt::Key_Tab, Qt::ShiftModifier, TKey::Tab, ssShift},
                    MapCase{"BacktabIsShiftTab", Qt::Key_Backtab, {}, TKey::Tab, ssShift},
                    MapCase{"Escape", Qt::Key_Escape, {}, TKey::Escape, 0},
                    MapCase{"LatinLetterWithAlt", Qt::Key_A, Qt::AltModifier, TKey::Letter, ssAlt},
                    MapCase{"Digit", Qt::Key_7, {}, TKey::Letter, 0},
                    MapCase{"CyrillicLetter", 0x0416, {}, TKey::Letter, 0},
                    MapCase{"CtrlC", Qt::Key_C, Qt::ControlModifier, TKey::C, ssCtrl},
                    MapCase{"CtrlV", Qt::Key_V, Qt::ControlModifier, TKey::V, ssCtrl},
                    MapCase{"CtrlInsert", Qt::Key_Insert, Qt::ControlModifier, TKey::Insert, ssCtrl},
                    MapCase{"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, TKey::Insert, ssShift},
                    // The Russian layout writes С and М on the C and V keys.
                    MapCase{"CtrlOnCyrillicEsIsC", 0x0421, Qt::ControlModifier, TKey::C, ssCtrl, 54},
                    MapCase{"CtrlOnCyrillicEmIsV", 0x041C, Qt::ControlModifier, TKey::V, ssCtrl, 55},
                    MapCase{"CyrillicEsAloneIsALetter", 0x0421, {}, TKey::Letter, 0, 54},
                    MapCase{"CtrlOnAnotherCyrillicLetter", 0x0416, Qt::ControlModifier, TKey::Letter, ssCtrl, 39},
                    MapCase{"Punctuation", Qt::Key_Comma, {}, TKey::Other, 0},
                    MapCase{"FunctionKeyWithCtrlAndMeta", Qt::Key_F1, Qt::ControlModifier | Qt::MetaModifier,
                            TKey::Other, ssCtrl}),
    RowName{});

// ----------------------------------------------------------------------------- frame hints

struct HintCase {
    const char* name;
    host::WindowFrame frame;
    std::uint32_t functions, decorations;
};

class Motif : public testing::TestWithParam<HintCase> {};

// What X11 window managers are asked for: never resize or maximise, the rest as the frame says.
TEST_P(Motif, HintsFollowTheFrame)
{
    const qt::MotifHints h = qt::MotifHintsFor(GetParam().frame);
    EXPECT_EQ(h.flags, 3u);
    EXPECT_EQ(h.functions, GetParam().functions);
    EXPECT_EQ(h.decorations, GetParam().decorations);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Motif,
    testing::Values(
        // move + close; border + title + menu: the window manager shows what e2e checks (0x24).
        HintCase{"the_programs_dialog", {true, true, false, true, false, false}, 0x24, 0x1A},
        HintCase{"with_a_minimise_box", {true, true, false, true, true, false}, 0x2C, 0x3A},
        HintCase{"no_system_menu", {true, true, false, false, false, false}, 0x04, 0x0A},
        HintCase{"frameless", {false, false, false, false, false, false}, 0x00, 0x00}),
    RowName{});

// What the window would have handed to the platform's bridge.
struct Heard {
    QAccessible::Event type;
    std::string who; // the control's name, or "window"
    QVariant value;
    QAccessible::State changed{};
};

class QtHost : public testing::Test {
protected:
    void SetUp() override
    {
        SetPlatform(&platform);
        platform.exceptionBoxHook = [this](const std::string&, const std::string& text) { boxes.push_back(text); };
        RedValue = GreenValue = BlueValue = 0;
        // The lesson's words, as the program installs them at start-up.
        host::SetSpokenWords({SpokenValue, MixText});
        form = qt::CreateMainForm(qt::EmbeddedFormText(), qt::EmbeddedResources(), 0);
        Application().SetMainForm(form.get());
        window = std::make_unique<qt::FormWindow>(form.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        ASSERT_TRUE(window->isActiveWindow());
        qt::SetAnnounceListener([this](QAccessibleEvent& e) {
            Heard h{e.type(), NameOf(e.accessibleInterface()), {}, {}};
            if (e.type() == QAccessible::ValueChanged)
                h.value = static_cast<QAccessibleValueChangeEvent&>(e).value();
            if (e.type() == QAccessible::StateChanged)
                h.changed = static_cast<QAccessibleStateChangeEvent&>(e).changedStates();
            heard.push_back(h);
        });
    }
    void TearDown() override
    {
        qt::SetAnnounceListener(nullptr);
        window.reset();
        Application().SetMainForm(nullptr);
        form.reset();
        SetPlatform(nullptr);
        host::SetSpokenWords({});
        host::SetClipboardWords({});
    }

    std::string NameOf(QAccessibleInterface* iface) const
    {
        if (!iface)
            return "?";
        for (TControl* c : form->Controls())
            if (window->Accessibility()->InterfaceOf(c) == iface)
                return c->Name();
        return "window";
    }
    QPoint In(const TControl* c, int dx, int dy) const { return qt::FormWindow::RectOf(c).topLeft() + QPoint(dx, dy); }
    QAccessibleInterface* Tree() const { return QAccessible::queryAccessibleInterface(window.get()); }
    QAccessibleInterface* Node(const TControl* c) const { return window->Accessibility()->InterfaceOf(c); }
    std::vector<Heard> TakeHeard() { return std::exchange(heard, {}); }

    qt::QtPlatform platform;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<qt::FormWindow> window;
    std::vector<std::string> boxes;
    std::vector<Heard> heard;
};

// -------------------------------------------------------------------------------------- input

TEST_F(QtHost, KeysTakeOnePathWhateverQtCallsThem)
{
    ASSERT_EQ(form->ActiveControl(), form->ScrollBar1);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), form->ScrollBar2);
    // Backtab without Shift goes back, as Shift+Tab does.
    QTest::keyClick(window.get(), Qt::Key_Backtab);
    EXPECT_EQ(form->ActiveControl(), form->ScrollBar1);
    QTest::keyClick(window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(form->ActiveControl(), form->Button1);
    QTest::keyClick(window.get(), Qt::Key_End);
    EXPECT_EQ(RedValue, 0) << "End means nothing to the button";
}

TEST_F(QtHost, AHeldSpaceClicksOnceOnItsOneRelease)
{
    form->CheckBox4->SetFocus();
    // Auto-repeat: presses and releases marked as repeats, then the real release.
    QTest::sendKeyEvent(QTest::Press, window.get(), Qt::Key_Space, ' ', Qt::NoModifier);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
        QApplication::sendEvent(window.get(), &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
        QApplication::sendEvent(window.get(), &press);
        EXPECT_FALSE(form->CheckBox4->Checked());
    }
    QTest::sendKeyEvent(QTest::Release, window.get(), Qt::Key_Space, ' ', Qt::NoModifier);
    EXPECT_TRUE(form->CheckBox4->Checked());
}

TEST_F(QtHost, TheLeftButtonReachesTheControlUnderItAndOtherButtonsNothing)
{
    QTest::mouseClick(window.get(), Qt::RightButton, {}, In(form->CheckBox4, 5, 5));
    QTest::mouseClick(window.get(), Qt::MiddleButton, {}, In(form->CheckBox4, 5, 5));
    QWheelEvent wheel(QPointF(In(form->ScrollBar1, 100, 6)), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &wheel);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, In(form->ScrollBar1, 100, 6), window->mapToGlobal(In(form->ScrollBar1, 100, 6)));
    QApplication::sendEvent(window.get(), &menu);
    EXPECT_FALSE(form->CheckBox4->Checked());
    EXPECT_EQ(form->ActiveControl(), form->ScrollBar1);
    EXPECT_EQ(RedValue, 0);

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, In(form->CheckBox4, 5, 5));
    EXPECT_TRUE(form->CheckBox4->Checked());
    EXPECT_EQ(form->ActiveControl(), form->CheckBox4);
    // The thumb dragged past the window's edge: the moves still reach the slider.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, In(form->ScrollBar2, 16, 6));
    QMouseEvent move(QEvent::MouseMove, QPointF(In(form->ScrollBar2, 900, 6)), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &move);
    EXPECT_EQ(GreenValue, 255);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, In(form->ScrollBar2, 900, 6));
    EXPECT_FALSE(window->Host().MouseCaptured());
    EXPECT_TRUE(boxes.empty());
}

// ------------------------------------------------------------------------------ focus marks

TEST_F(QtHost, FocusMarksGoWithTheActivationAndComeBackWithIt)
{
    form->Button1->SetFocus();
    const QImage marked = window->Render();
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    ASSERT_FALSE(window->isActiveWindow());
    EXPECT_FALSE(form->WindowActive());
    EXPECT_EQ(form->ActiveControl(), form->Button1) << "the focus keeps its place";
    const QImage unmarked = window->Render();
    const QRect button = qt::FormWindow::RectOf(form->Button1);
    EXPECT_NE(marked.copy(button), unmarked.copy(button));
    // Outside the focused control nothing changes.
    QImage outside = unmarked;
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            outside.setPixel(x, y, marked.pixel(x, y));
    EXPECT_EQ(outside, marked);
    EXPECT_FALSE(Node(form->Button1)->state().focused);

    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    EXPECT_EQ(window->Render(), marked);
    EXPECT_TRUE(Node(form->Button1)->state().focused);
}

// ----------------------------------------------------------------------------- accessibility

TEST_F(QtHost, TheTreeHoldsTheColourScreenAndTheControlsAndNothingDecorative)
{
    QAccessibleInterface* tree = Tree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Window);
    EXPECT_EQ(tree->text(QAccessible::Name), QString::fromUtf8("Цветовая модель RGB"));
    std::vector<std::pair<QAccessible::Role, QString>> seen;
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* c = tree->child(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(tree->indexOfChild(c), i);
        EXPECT_EQ(c->parent(), tree);
        seen.emplace_back(c->role(), c->text(QAccessible::Name));
    }
    const std::vector<std::pair<QAccessible::Role, QString>> expected = {
        {QAccessible::Graphic, "Смешанный цвет"},
        {QAccessible::Slider, "Красный"},
        {QAccessible::Slider, "Зелёный"},
        {QAccessible::Slider, "Синий"},
        {QAccessible::CheckBox, "Автоувеличение красного"},
        {QAccessible::CheckBox, "Автоувеличение зелёного"},
        {QAccessible::CheckBox, "Автоувеличение синего"},
        {QAccessible::CheckBox, "Оттенки серого цвета"},
        {QAccessible::Button, "Автовозвращение"},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(tree->focusChild(), Node(form->ScrollBar1));
    // Where each one lies on the screen, and what lies under a point.
    const QRect bar = Node(form->ScrollBar3)->rect();
    EXPECT_EQ(bar, QRect(window->mapToGlobal(QPoint(7, 280)), QSize(228, 13)));
    EXPECT_EQ(tree->childAt(bar.center().x(), bar.center().y()), Node(form->ScrollBar3));
}

TEST_F(QtHost, ASliderSaysBothFormsAndEveryChangeIsHeardInOrder)
{
    QAccessibleInterface* red = Node(form->ScrollBar1);
    QAccessibleInterface* screen = Node(form->Label4);
    EXPECT_EQ(red->text(QAccessible::Description), "0 = 0");
    EXPECT_EQ(screen->text(QAccessible::Description), QString::fromUtf8("красный 0, зелёный 0, синий 0"));
    EXPECT_TRUE(red->state().focused && red->state().focusable);
    EXPECT_FALSE(screen->state().focusable);

    QTest::keyClick(window.get(), Qt::Key_End);
    EXPECT_EQ(red->text(QAccessible::Description), "255 = FF");
    EXPECT_EQ(red->valueInterface()->currentValue(), QVariant(255));
    EXPECT_EQ(screen->text(QAccessible::Description), QString::fromUtf8("красный 255, зелёный 0, синий 0"));
    const std::vector<Heard> h = TakeHeard();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].type, QAccessible::ValueChanged);
    EXPECT_EQ(h[0].who, "ScrollBar1");
    EXPECT_EQ(h[0].value, QVariant(255));
    EXPECT_EQ(h[1].type, QAccessible::DescriptionChanged);
    EXPECT_EQ(h[1].who, "ScrollBar1");
    EXPECT_EQ(h[2].type, QAccessible::DescriptionChanged);
    EXPECT_EQ(h[2].who, "Label4");

    // The same value once more tells nothing; a move of the focus tells where it went.
    QTest::keyClick(window.get(), Qt::Key_End);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    const std::vector<Heard> focus = TakeHeard();
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].type, QAccessible::Focus);
    EXPECT_EQ(focus[0].who, "ScrollBar2");
}

TEST_F(QtHost, TheClipboardKeysUseQtsClipboardAndReadersHearWhatACopyPutThere)
{
    host::SetClipboardWords({CopyCode, PasteCode, SpokenCopied, SpokenPasted});
    QClipboard* clipboard = QGuiApplication::clipboard();
    QTest::keyClick(window.get(), Qt::Key_End);
    TakeHeard();
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(QClipboard::Clipboard), "#FF0000");
    EXPECT_EQ(Tree()->text(QAccessible::Description), QString::fromUtf8("Скопировано: #FF0000"));
    const std::vector<Heard> h = TakeHeard();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].type, QAccessible::DescriptionChanged);
    EXPECT_EQ(h[0].who, "window");

    // Another program's code: all three sliders move, each heard as its own value.
    clipboard->setText(" #00ff80\n", QClipboard::Clipboard);
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->ScrollBar1->Position(), 0);
    EXPECT_EQ(form->ScrollBar2->Position(), 255);
    EXPECT_EQ(form->ScrollBar3->Position(), 128);
    EXPECT_EQ(Node(form->ScrollBar3)->text(QAccessible::Description), "128 = 80");
    EXPECT_EQ(Tree()->text(QAccessible::Description),
              QString::fromUtf8("красный 0 = 0, зелёный 255 = FF, синий 128 = 80"));

    // No code, and a clipboard with no text: nothing moves, no box.
    clipboard->setText("hello", QClipboard::Clipboard);
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ShiftModifier);
    auto* picture = new QMimeData;
    picture->setData("image/png", QByteArray("\x89PNG", 4));
    clipboard->setMimeData(picture, QClipboard::Clipboard);
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CopyCode(*form), "#00FF80");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->ActiveControl(), form->ScrollBar1);
}

TEST_F(QtHost, AReadersActionsGoThroughTheControls)
{
    QAccessibleInterface* grey = Node(form->CheckBox4);
    ASSERT_NE(grey->actionInterface(), nullptr);
    EXPECT_EQ(grey->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::setFocusAction()}));
    grey->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(form->CheckBox4->Checked());
    EXPECT_TRUE(grey->state().checked);
    const std::vector<Heard> h = TakeHeard();
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h.back().type, QAccessible::StateChanged);
    EXPECT_EQ(h.back().who, "CheckBox4");
    EXPECT_TRUE(h.back().changed.checked);

    Node(form->ScrollBar3)->valueInterface()->setCurrentValue(1000);
    EXPECT_EQ(BlueValue, 255) << "clamped as a drag would be";
    Node(form->Button1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(BlueValue, 0);
    Node(form->Button1)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(form->ActiveControl(), form->Button1);
    EXPECT_EQ(Node(form->Label4)->actionInterface(), nullptr);
    EXPECT_TRUE(boxes.empty());
}

// ------------------------------------------------------------------------------ message box

struct BoxKeys {
    const char* name;
    std::vector<std::pair<QEvent::Type, int>> keys;
    bool dismissed;
};

class BoxInput : public testing::TestWithParam<BoxKeys> {};

TEST_P(BoxInput, DismissesAsTheClassicBox)
{
    qt::BoxWindow box("Rgbmodel", "Not enough timers available.");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), "Rgbmodel");
    EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
    for (auto [type, key] : GetParam().keys) {
        QKeyEvent e(type, key, Qt::NoModifier);
        QApplication::sendEvent(&box, &e);
    }
    EXPECT_EQ(!box.isVisible(), GetParam().dismissed);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BoxInput,
    testing::Values(BoxKeys{"enter", {{QEvent::KeyPress, Qt::Key_Return}}, true},
                    BoxKeys{"escape", {{QEvent::KeyPress, Qt::Key_Escape}}, true},
                    BoxKeys{"space_press_only_holds_ok", {{QEvent::KeyPress, Qt::Key_Space}}, false},
                    BoxKeys{"space_press_and_release", {{QEvent::KeyPress, Qt::Key_Space}, {QEvent::KeyRelease, Qt::Key_Space}}, true},
                    BoxKeys{"a_letter_does_nothing", {{QEvent::KeyPress, Qt::Key_A}}, false}),
    RowName{});

// On a dense screen the box follows the main window's density rule: the larger strikes, a larger
// box, the renderer's own picture of it at that density.
TEST(BoxDensity, IsLaidOutAtTheScreenDensityItIsGiven)
{
    const std::string text = "Not enough timers available.";
    qt::BoxWindow plain("Rgbmodel", text);
    qt::BoxWindow dense("Rgbmodel", text, 120);
    const comp::TSize expected = render::MessageBoxView(text, 120).ClientSize();
    EXPECT_EQ(dense.size(), QSize(expected.cx, expected.cy));
    EXPECT_GT(dense.width(), plain.width());
    EXPECT_GT(dense.height(), plain.height());
    render::MessageBoxView view(text, 120);
    render::Framebuffer frame(expected.cx, expected.cy);
    view.Paint(frame, {0, 0, expected.cx, expected.cy}, false); // not shown: inactive
    const QImage shown = dense.Render().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(frame.Width(), frame.Height()));
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, frame.At(x, y) & 0xFFFFFFu) << x << "," << y;
}

TEST(BoxAccessible, IsAnAlertThatReadsItsTextAndPressesOk)
{
    qt::BoxWindow box("Rgbmodel", "Not enough timers available.");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), "Rgbmodel");
    ASSERT_EQ(alert->childCount(), 2);
    EXPECT_EQ(alert->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(alert->child(0)->text(QAccessible::Name), "Not enough timers available.");
    QAccessibleInterface* ok = alert->child(1);
    EXPECT_EQ(ok->role(), QAccessible::Button);
    EXPECT_EQ(ok->text(QAccessible::Name), "OK");
    EXPECT_TRUE(ok->state().defaultButton);
    EXPECT_EQ(alert->indexOfChild(ok), 1);
    ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(box.isVisible());
}

// A window whose image Qt has no memory for (here one far larger than any memory) paints
// nothing: it is reported, for start-up to refuse, and the window stays unpainted rather than
// half-painted. AddressSanitizer ends the process on an allocation it cannot serve, instead of
// failing it.
#if !defined(__SANITIZE_ADDRESS__)
TEST(WindowImage, ThatCannotBeMadeIsReportedAsAFailure)
{
    // Only where the kernel refuses an allocation beyond its memory (its default): one that
    // grants every allocation would let the window paint 240 GB.
    QFile overcommit(QStringLiteral("/proc/sys/vm/overcommit_memory"));
    if (!overcommit.open(QIODevice::ReadOnly) || overcommit.readAll().trimmed() == "1")
        GTEST_SKIP() << "the kernel grants every allocation";
    qt::QtPlatform platform;
    SetPlatform(&platform);
    {
        auto form = qt::CreateMainForm(qt::EmbeddedFormText(), qt::EmbeddedResources(), 0);
        form->SetClientSize(300000, 200000);
        qt::FormWindow window(form.get());
        ASSERT_FALSE(qt::FormWindow::TakeImageFailure().has_value());
        window.show();
        QTest::qWait(50);
        QApplication::processEvents();
        const auto failure = qt::FormWindow::TakeImageFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, "the window's image (300000 x 200000 pixels) could not be made: not enough memory");
        EXPECT_FALSE(qt::FormWindow::TakeImageFailure().has_value()) << "taken once";
    }
    SetPlatform(nullptr);
}
#endif

} // namespace
