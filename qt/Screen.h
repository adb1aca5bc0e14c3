// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display the program starts on, as start-up needs it: whether one can be opened at all,
// whether it can show the window, and the density the layout's own scaling rule runs at.
#include <optional>
#include <string>

namespace qt {

// Before the application object is made: turns Qt's own scaling off for this process, so that
// the layout is scaled by its rule (sharp bitmap text from the face's larger strikes, the
// window's place unscaled) instead of stretched by Qt. Returns the factor asked of Qt by
// QT_SCALE_FACTOR (1 when none or not a usable number), which the density then includes.
double TakeOverScaling();

// QT_SCALE_FACTOR's value as Qt would read it: a positive number, else nothing.
std::optional<double> ParseScaleFactor(const char* text);

// The density P of the scaling rule: the screen's logical pixels per inch times the factor
// asked of Qt, to the nearest whole number; 96 when the screen reports nothing usable.
int DensityFor(double logicalDpi, double factor);

// Before the application object is made, and again when Qt could not open a display: whether
// any of the displays Qt would try (those QT_QPA_PLATFORM names, else X11 and, in a Wayland
// session, Wayland) is there, and with `open`, whether it answers a connection. Without `open`
// only what needs no connection is looked at: a variable unset, a Wayland socket absent. Returns
// what is wrong, naming each display tried, or nothing (also for a platform other than X11 and
// Wayland, which Qt judges itself). `env` reads the environment (a seam for tests).
std::optional<std::string> MissingDisplay(const char* (*env)(const char*) = nullptr, bool open = true);

// After the application object is made: the screen cannot show the window when it has too few
// colours for Qt to paint on (8 bits per pixel or fewer: Qt draws nothing there at all). Returns what is wrong, or nothing.
std::optional<std::string> UnusableScreen();

// The primary screen's density for the scaling rule, with the factor TakeOverScaling returned.
int ScreenDensity(double factor);

} // namespace qt
