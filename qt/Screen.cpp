// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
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

std::optional<std::string> MissingDisplay(const char* (*env)(const char*), bool open)
{
    const auto get = [env](const char* name) -> std::string {
        const char* v = env ? env(name) : std::getenv(name);
        return v ? v : "";
    };
    const std::string platform = get("QT_QPA_PLATFORM");
    const bool waylandPossible = !get("WAYLAND_DISPLAY").empty() || get("XDG_SESSION_TYPE") == "wayland";
    // Any other choice of platform (offscreen, Wayland, a list to fall back along) is Qt's.
    if (!(platform == "xcb" || (platform.empty() && !waylandPossible)))
        return std::nullopt;
    const std::string display = get("DISPLAY");
    const std::string need = "; the program needs a graphical session (an X11 desktop, or Wayland with XWayland)";
    if (display.empty())
        return "no display could be opened: DISPLAY is not set" + need;
    if (!open)
        return std::nullopt;
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const int error = xcb_connection_has_error(c);
    xcb_disconnect(c);
    if (error == 0)
        return std::nullopt;
    return "no display could be opened: the X display \"" + display + "\" (from DISPLAY) did not answer" + need;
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
