// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/Program.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <future>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <vector>
#include <unistd.h>

#include "components/SysUtils.h"
#include "host/Accessible.h"
#include "host/Platform.h"
#include "host/Program.h"
#include "host/Resources.h"
#include "logic/Spoken.h"
#include "qt/FormWindow.h"
#include "qt/IconPixels.h"
#include "qt/QtPlatform.h"
#include "qt/Screen.h"

namespace qt {

namespace {

std::optional<host::ResourceTable::Bytes> ReadResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return host::ResourceTable::Bytes(data, data + bytes.size());
}

// The description and the pictures are Qt resources, each under a folder of its own.
const host::ResourceTable& Embedded()
{
    static const host::ResourceTable table(
        [] { return ReadResource(QStringLiteral(":/rgbmodel/logic/Form1.frm")); },
        [](const std::string& name) { return ReadResource(QStringLiteral(":/rgbmodel/resources/") + QString::fromStdString(name)); });
    return table;
}

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the program at once, whatever loop runs: every running loop is told to
// end (QApplication::quit would only end the main one, and only once it runs). The exit code is
// that of what they end: 0 from the window, 1 from the start-up error box, as if it was
// dismissed, since the program still did not start.
void QuitOnTerminationSignals(QObject* parent)
{
    // Made once per process: a second application object (tests run several) reuses it.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char c;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
        QCoreApplication::exit(0);
    });
    struct sigaction sa = {};
    sa.sa_handler = OnTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// The icon's pixels as they were made at build time: nothing to read or decode.
QIcon EmbeddedIcon()
{
    const QImage image(reinterpret_cast<const uchar*>(kIconPixels), kIconWidth, kIconHeight, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image));
}

// Building the main form needs nothing of Qt but the text measurements, which the window's
// face gives the same way on any thread. Reading a description dispatches no event; were one to
// fail here all the same, its error ends the build and reaches the start-up box.
class FormBuildingPlatform final : public host::Platform {
public:
    comp::TimerService& Timers() override { return timers_; }
    void ShowException(const std::string&, const std::string& text) override { throw comp::Exception(text); }

private:
    comp::VirtualTimerService timers_;
};

// The main form from the embedded description, with its pictures decoded: the longest part of
// the start, and none of it needs Qt, so it runs on a thread while Qt starts. The thread has
// the components to itself until it is joined; the screen's density is applied after.
std::unique_ptr<TForm1> BuildMainForm()
{
    FormBuildingPlatform platform;
    const host::UsePlatform use(platform);
    return CreateMainForm(EmbeddedFormText(), EmbeddedResources(), 0);
}

// Why the program cannot start on this display, on the standard error stream.
void SayWhyNot(const std::string& module, const std::string& problem)
{
    std::fprintf(stderr, "%s: %s.\n", module.c_str(), problem.c_str());
}

// While the application object is made: Qt opens the display itself, and when it cannot, its
// platform plugins warn and Qt then ends the process with a fatal message of its own. Their
// warnings are held back; at the fatal message, when the display indeed does not answer, the
// program says so in its own words and exits 1 as it would have before making the application
// object. Opening the display once more only on that path spares every start a connection of
// its own. Otherwise the held warnings are passed on as they came.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
QtMessageHandler qtHandlerBefore = nullptr;
std::string refusingModule;
std::thread::id openingThread;
std::vector<HeldMessage> heldPlatformMessages;

void PassOnHeldPlatformMessages()
{
    std::vector<HeldMessage> held;
    held.swap(heldPlatformMessages);
    for (const HeldMessage& m : held)
        qtHandlerBefore(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.c_str()), m.text);
}

void WhileQtOpensTheDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (std::this_thread::get_id() == openingThread) {
        if (type != QtFatalMsg && context.category
            && (std::strcmp(context.category, "qt.qpa.xcb") == 0 || std::strcmp(context.category, "qt.qpa.plugin") == 0)) {
            heldPlatformMessages.push_back({type, context.category, message});
            return;
        }
        if (type == QtFatalMsg) {
            if (const auto problem = MissingDisplay()) {
                SayWhyNot(refusingModule, *problem);
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(1);
            }
            PassOnHeldPlatformMessages();
        }
    }
    qtHandlerBefore(type, context, message);
}

} // namespace

std::string EmbeddedFormText() { return Embedded().FormText(); }

comp::ResourceLoader EmbeddedResources() { return Embedded().Pictures(); }

std::unique_ptr<TForm1> CreateMainForm(const std::string& formText, const comp::ResourceLoader& resources,
                                       int screenPpi)
{
    auto form = std::make_unique<TForm1>(nullptr);
    comp::ReadForm(*form, formText, resources);
    host::ScaleForScreen(*form, screenPpi);
    return form;
}

int RunProgram(int argc, char** argv, const ProgramHooks& hooks)
{
    // Qt takes the first thread that asks for its thread data as the main one: this thread asks
    // before the form's thread below reads the resources through Qt.
    QThread::currentThread();
    // The form is built on a thread of its own while Qt starts. Not so when the hooks replace
    // the description or the pictures: they run where the form is read, as they expect.
    std::future<std::unique_ptr<TForm1>> formAhead;
    if (!hooks.resources && !hooks.formText)
        formAhead = std::async(std::launch::async, BuildMainForm);
    // Whatever path leaves this function, the future from std::async waits for the thread first.
    // Frames reach the X server through the connection itself, not a shared memory segment: a
    // shared segment may be painted again only once the server has read it, so each repaint
    // would begin with a round trip to the server, two more wake-ups per timer tick, to save
    // copying the few tens of kilobytes a tick repaints. Qt's own switch, for this process
    // only; the pixels on screen are the same.
    qputenv("QT_XCB_NO_MITSHM", "1");
    // The window keeps its fixed place and its dialog frame (move and close only) only under X11:
    // a Wayland compositor places windows itself and frames them its own way. On a Wayland
    // desktop with XWayland, run through it unless a platform was named; Wayland stays the
    // fallback.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    const std::string exe = argc > 0 && argv[0] ? argv[0] : "rgbmodel";
    const std::string module = comp::ExtractFileName(exe);
    const auto refuse = [&module](const std::string& problem) {
        SayWhyNot(module, problem);
        return 1;
    };
    const double scaleAsked = TakeOverScaling();
    if (const auto problem = MissingDisplay(nullptr, false))
        return refuse(*problem);
    refusingModule = module;
    openingThread = std::this_thread::get_id();
    qtHandlerBefore = qInstallMessageHandler(WhileQtOpensTheDisplay);
    // The program takes no command line: Qt sees only the program's name, not its options.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(qtHandlerBefore);
    PassOnHeldPlatformMessages();
    // Qt's screen-reader bridge begins, when the window is first shown, by connecting to the
    // session bus, and waits for that (with no bus at all, D-Bus first tries to launch one).
    // Connected on a thread of its own while the window is built, the bridge finds the
    // connection made; its outcome is the same.
    std::future<void> sessionBus = std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
    QApplication::setApplicationName(QStringLiteral("rgbmodel"));
    // Ties a native Wayland window to its menu entry; on X11 the window class does that.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rgbmodel.RgbModel"));
    if (const auto problem = UnusableScreen())
        return refuse(*problem);

    // The form's thread ends before the components see the Qt platform.
    if (formAhead.valid())
        formAhead.wait();
    qt::QtPlatform platform;
    host::Program program(platform, exe);
    host::SetSpokenWords({SpokenValue, MixText});
    // Set before any window (the main window or the start-up box) is shown.
    const auto setIcon = [] { QApplication::setWindowIcon(EmbeddedIcon()); };
    QuitOnTerminationSignals(&app);

    const int ppi = ScreenDensity(scaleAsked);
    platform.screenPpi = ppi;
    platform.onShown = hooks.started;
    const host::FormSource source{hooks.formText ? hooks.formText : std::function<std::string()>(EmbeddedFormText),
                                  hooks.resources ? hooks.resources : EmbeddedResources(), ppi};
    const auto box = [&](const std::string& caption, const std::string& text) {
        setIcon();
        if (hooks.startupErrorBox)
            hooks.startupErrorBox(caption, text);
        else
            qt::ShowBox(caption, text, ppi);
    };
    std::function<std::unique_ptr<TForm1>()> builtAhead;
    if (formAhead.valid())
        builtAhead = [&formAhead] { return formAhead.get(); };
    if (!program.CreateMainForm(Form1, source, box, builtAhead))
        return 1;
    setIcon();
    program.Run();
    return 0;
}

} // namespace qt
