// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace qt {

std::optional<double> ParseScaleFactor(const char* text)
{
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

double TakeOverScaling()
{
    const double factor = ParseScaleFactor(std::getenv("QT_SCALE_FACTOR")).value_or(1.0);
    // With its scaling off Qt reports the desktop's real logical density (Xft.dpi) instead of
    // 96, and window coordinates are the screen's own pixels. The factors are Qt's scaling
    // too and would apply even with it off. Per-screen factors are not folded into the density:
    // the desktop that sets them (Plasma) sets Xft.dpi to the same scale, which would count twice.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    return factor;
}

int DensityFor(double logicalDpi, double factor)
{
    if (!std::isfinite(logicalDpi) || logicalDpi <= 0)
        logicalDpi = 96;
    const double p = std::round(logicalDpi * factor);
    // A density beyond any screen's would only make a window larger than every screen.
    return p < 1 ? 96 : p > 960 ? 960 : static_cast<int>(p);
}

namespace {

// Whether a Wayland compositor listens at `path`: a socket file that nobody listens on is what a
// compositor that went away leaves behind.
bool WaylandAnswers(const std::string& path, bool open)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    if (!open)
        return true;
    sockaddr_un address = {};
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // Nothing to tell from here: Qt's own attempt decides.
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answers;
}

} // namespace

std::optional<std::string> MissingDisplay(const char* (*env)(const char*), bool open)
{
    const auto get = [env](const char* name) -> std::string {
        const char* v = env ? env(name) : std::getenv(name);
        return v ? v : "";
    };
    // The platforms Qt would try, in its order: the ones named, else X11 and, where a Wayland
    // session is possible, Wayland too. Any other platform (offscreen, a framebuffer) is Qt's.
    std::vector<std::string> platforms;
    const std::string named = get("QT_QPA_PLATFORM");
    for (std::size_t from = 0; from <= named.size() && !named.empty();) {
        const std::size_t to = std::min(named.find(';', from), named.size());
        const std::string p = named.substr(from, to - from);
        if (p != "xcb" && p != "wayland")
            return std::nullopt;
        platforms.push_back(p);
        from = to + 1;
    }
    const std::string waylandName = get("WAYLAND_DISPLAY");
    const bool waylandSession = get("XDG_SESSION_TYPE") == "wayland";
    if (named.empty()) {
        platforms.push_back("xcb");
        if (!waylandName.empty() || waylandSession)
            platforms.push_back("wayland");
    }
    std::vector<std::string> tried;
    for (const std::string& p : platforms) {
        if (p == "xcb") {
            const std::string display = get("DISPLAY");
            if (display.empty()) {
                tried.push_back("DISPLAY is not set");
                continue;
            }
            if (!open)
                return std::nullopt;
            xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
            const int error = xcb_connection_has_error(c);
            xcb_disconnect(c);
            if (error == 0)
                return std::nullopt;
            tried.push_back("the X display \"" + display + "\" (from DISPLAY) did not answer");
        } else {
            // A compositor handed over as a descriptor cannot be looked at from here.
            if (!get("WAYLAND_SOCKET").empty())
                return std::nullopt;
            // Without a name the Wayland client library takes "wayland-0", in the runtime folder
            // as every relative name.
            const std::string name = waylandName.empty() ? "wayland-0" : waylandName;
            const std::string from = waylandName.empty() ? "Wayland's default" : "from WAYLAND_DISPLAY";
            const std::string folder = get("XDG_RUNTIME_DIR");
            if (name[0] != '/' && folder.empty()) {
                tried.push_back("the Wayland display \"" + name + "\" (" + from + ") has no folder: XDG_RUNTIME_DIR is not set");
                continue;
            }
            const std::string path = name[0] == '/' ? name : folder + "/" + name;
            if (WaylandAnswers(path, open))
                return std::nullopt;
            tried.push_back("the Wayland display \"" + name + "\" (" + from + ") did not answer");
        }
    }
    std::string problem = "no display could be opened: ";
    for (std::size_t i = 0; i < tried.size(); ++i)
        problem += (i == 0 ? "" : i + 1 == tried.size() ? " and " : ", ") + tried[i];
    return problem + "; the program needs a graphical session (an X11 or a Wayland desktop)";
}

std::optional<std::string> UnusableScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return "the display has no screen to show the window on";
    const int depth = screen->depth();
    if (depth > 0 && depth <= 8)
        return "the screen shows only " + std::to_string(depth)
               + " bits per pixel; the window needs at least 15 (thousands of colours)";
    return std::nullopt;
}

int ScreenDensity(double factor)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return DensityFor(screen ? screen->logicalDotsPerInchY() : 96, factor);
}

} // namespace qt
