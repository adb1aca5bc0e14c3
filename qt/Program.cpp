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
#include <cstdio>
#include <exception>
#include <future>
#include <new>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <vector>
#include <unistd.h>

#include "components/SysUtils.h"
#include "host/Accessible.h"
#include "host/Clipboard.h"
#include "host/Platform.h"
#include "host/Program.h"
#include "host/Resources.h"
#include "logic/ColourCode.h"
#include "logic/Spoken.h"
#include "qt/FormWindow.h"
#include "qt/IconPixels.h"
#include "qt/Limits.h"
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

// What the process ends with when a termination signal's orderly way out takes too long: 1 while
// the start-up error box is up, else 0, as the loops it ends would return.
volatile std::sig_atomic_t exitCodeIfStuck = 0;
// How long the loops have to end after a termination signal. The GUI thread can be blocked for
// minutes (Qt's screen-reader bridge waits on a session bus that accepts and never answers), and
// the signal would then do nothing at all.
constexpr unsigned kSignalGraceSeconds = 2;

void EndStuckProcess(int) { std::_Exit(exitCodeIfStuck); }

void OnTerminationSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
    // A second signal keeps the first one's deadline.
    if (const unsigned left = ::alarm(kSignalGraceSeconds))
        ::alarm(left);
}

// Once the program has ended in order, a termination signal's deadline must not end the process
// that goes on (tests run the program several times in one process).
struct SignalDeadlineReset {
    ~SignalDeadlineReset()
    {
        ::alarm(0);
        exitCodeIfStuck = 0;
    }
};

// SIGTERM, SIGINT and SIGHUP (the terminal it was started from closed) end the program at once,
// whatever loop runs: every running loop is told to end (QApplication::quit would only end the
// main one, and only once it runs). The exit code is that of what they end: 0 from the window, 1
// from the start-up error box, as if it was dismissed, since the program still did not start.
// Should the loops not have ended within the grace period, the process ends itself with that
// same code.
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
    sigaction(SIGHUP, &sa, nullptr);
    struct sigaction stuck = {};
    stuck.sa_handler = EndStuckProcess;
    sigemptyset(&stuck.sa_mask);
    sigaction(SIGALRM, &stuck, nullptr);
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

// Work started on a thread of its own, to be waited for through the future. Without a thread
// to be had (a tight limit on memory or on processes) there is no future, and the work is done
// where it would be without one.
template <typename Work>
auto StartAhead(Work work) -> std::future<decltype(work())>
{
    try {
        return std::async(std::launch::async, std::move(work));
    } catch (const std::system_error&) {
        return {};
    }
}

// Why the program cannot start on this display, on the standard error stream.
void SayWhyNot(const std::string& module, const std::string& problem)
{
    std::fprintf(stderr, "%s: %s.\n", module.c_str(), problem.c_str());
}

// While the application object is made: Qt opens the display itself, and when it cannot, its
// platform plugins warn and Qt then ends the process with a fatal message of its own. Qt's
// warnings from that thread meanwhile are held back; at the fatal message, when the display
// indeed does not answer, the program says so in its own words and exits 1 as it would have
// before making the application object. Opening the display once more only on that path spares
// every start a connection of its own. Otherwise the held warnings are passed on as they came.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
QtMessageHandler qtHandlerBefore = nullptr;
std::string refusingModule;
std::thread::id openingThread;
std::vector<HeldMessage> heldPlatformMessages;

// Qt says only in a warning that it could not start a thread of its own (its X11 event reader,
// its bus connection), and goes on without it: with a window that paints nothing or takes no
// input. Without its threads the program cannot run; it says so and exits 1 at once.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    qtHandlerBefore(type, context, message);
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        SayWhyNot(refusingModule, "a thread of Qt's could not be started: too little memory, or too many processes" + AddressSpaceNote());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

void PassOnHeldPlatformMessages()
{
    std::vector<HeldMessage> held;
    held.swap(heldPlatformMessages);
    for (const HeldMessage& m : held)
        OnQtMessage(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.c_str()), m.text);
}

void WhileQtOpensTheDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (std::this_thread::get_id() == openingThread) {
        // Every platform plugin tried warns in a category of its own, some in none.
        if (type != QtFatalMsg) {
            heldPlatformMessages.push_back({type, context.category ? context.category : "default", message});
            return;
        }
        if (const auto problem = MissingDisplay()) {
            SayWhyNot(refusingModule, *problem);
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(1);
        }
        // The display answers and Qt still has no platform for it: its plugin could not be
        // loaded or started (no memory left for it, for one). The plugins' own warnings say why;
        // Qt's fatal message would only abort.
        PassOnHeldPlatformMessages();
        SayWhyNot(refusingModule, "the display answers, but Qt could not start its platform plugin for it" + AddressSpaceNote());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
    OnQtMessage(type, context, message);
}

// Qt's own code (its bus connection, for one) throws std::bad_alloc when memory runs out, out of
// its event handlers and through its loops, which cannot carry it: the process would abort with
// the runtime's note. The program says why it cannot go on and exits 1; any other escaping
// error ends the process as before.
std::terminate_handler terminateBefore = nullptr;

[[noreturn]] void OnTerminate()
{
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            SayWhyNot(refusingModule, "not enough memory to go on" + AddressSpaceNote());
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(1);
        } catch (...) {
        }
    }
    if (terminateBefore)
        terminateBefore();
    std::abort();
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
    // Declared first, so that it goes last: after the threads below are waited for.
    SignalDeadlineReset signalDeadlineReset;
    const std::string exe = argc > 0 && argv[0] ? argv[0] : "rgbmodel";
    const std::string module = comp::ExtractFileName(exe);
    const auto refuse = [&module](const std::string& problem) {
        SayWhyNot(module, problem);
        return 1;
    };
    // Before anything starts: what cannot be had later is refused now.
    if (const auto problem = TooFewDescriptors())
        return refuse(*problem);
    if (const auto problem = TooLittleAddressSpace())
        return refuse(*problem);
    // The form is built on a thread of its own while Qt starts. Not so when the hooks replace
    // the description or the pictures: they run where the form is read, as they expect.
    std::future<std::unique_ptr<TForm1>> formAhead;
    if (!hooks.resources && !hooks.formText)
        formAhead = StartAhead(BuildMainForm);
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
    const bool x11First = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY");
    if (x11First)
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    const double scaleAsked = TakeOverScaling();
    if (const auto problem = MissingDisplay(nullptr, false))
        return refuse(*problem);
    refusingModule = module;
    openingThread = std::this_thread::get_id();
    qtHandlerBefore = qInstallMessageHandler(WhileQtOpensTheDisplay);
    terminateBefore = std::set_terminate(OnTerminate);
    struct MessageHandlerReset {
        ~MessageHandlerReset()
        {
            qInstallMessageHandler(qtHandlerBefore);
            std::set_terminate(terminateBefore);
        }
    } messageHandlerReset;
    // The program takes no command line: Qt sees only the program's name, not its options.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(OnQtMessage);
    // X11 was tried first by the program's own choice: that it did not answer and Wayland did is
    // no news to the user of a Wayland desktop.
    if (x11First && QGuiApplication::platformName() == QLatin1String("wayland"))
        std::erase_if(heldPlatformMessages, [](const HeldMessage& m) { return m.category.starts_with("qt.qpa."); });
    PassOnHeldPlatformMessages();
    // Qt's screen-reader bridge begins, when the window is first shown, by connecting to the
    // session bus, and waits for that (with no bus at all, D-Bus first tries to launch one).
    // Connected on a thread of its own while the window is built, the bridge finds the
    // connection made; its outcome is the same.
    std::future<void> sessionBus = StartAhead([] { QDBusConnection::sessionBus(); });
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
    host::SetClipboardWords({CopyCode, PasteCode, SpokenCopied, SpokenPasted});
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
        exitCodeIfStuck = 1;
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
    if (const auto problem = FormWindow::TakeImageFailure())
        return refuse(*problem + AddressSpaceNote());
    return 0;
}

} // namespace qt
