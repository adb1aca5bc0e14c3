// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/X11Hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>
// Xlib last: its macros (None, Status, Bool) would clash with the Qt headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qt {

namespace {
// The atoms are asked for together and their replies read after: one round trip to the server
// for all of them (each one on its own would wait for the server in turn, before the window maps).
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const std::array<const char*, N>& names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
    }
    return atoms;
}
// A text property of the kind window managers read without UTF-8 support, encoded as X11 asks
// for one (ICCCM): STRING when the text is all Latin-1, COMPOUND_TEXT otherwise. Xlib's
// conversion does it, whatever the process's locale.
void SetLegacyText(Display* display, xcb_connection_t* c, xcb_window_t win, xcb_atom_t property, const QByteArray& utf8)
{
    if (!display)
        return;
    QByteArray text = utf8;
    char* list[] = {text.data()};
    XTextProperty prop{};
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &prop) < 0)
        return;
    // The atom was interned on Xlib's side of the shared connection: the same server atom.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, property, static_cast<xcb_atom_t>(prop.encoding),
                        static_cast<std::uint8_t>(prop.format), static_cast<std::uint32_t>(prop.nitems), prop.value);
    XFree(prop.value);
}

} // namespace

MotifHints MotifHintsFor(const host::WindowFrame& frame)
{
    enum : std::uint32_t {
        HintsFunctions = 1, HintsDecorations = 2,
        FuncMove = 4, FuncMinimize = 8, FuncClose = 32,
        DecorBorder = 2, DecorTitle = 8, DecorMenu = 16, DecorMinimize = 32,
    };
    // The window keeps its size: never a resize handle or a maximise box.
    MotifHints h{HintsFunctions | HintsDecorations, 0, 0};
    if (frame.border) {
        h.functions |= FuncMove;
        h.decorations |= DecorBorder;
    }
    if (frame.title)
        h.decorations |= DecorTitle;
    if (frame.systemMenu) {
        h.functions |= FuncClose;
        h.decorations |= DecorMenu;
    }
    if (frame.minimizeBox) {
        h.functions |= FuncMinimize;
        h.decorations |= DecorMinimize;
    }
    return h;
}

namespace {

struct Connection {
    xcb_connection_t* c = nullptr;
    Display* display = nullptr; // Xlib's side of the same connection, when Qt has one
    xcb_window_t win = 0;
};

std::optional<Connection> ConnectionOf(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    return Connection{x11->connection(), x11->display(), static_cast<xcb_window_t>(window->winId())};
}

enum HintAtom { MotifWmHints, Utf8String, NetWmIconName, NetWmName, CompoundText, HintAtomCount };

// All the atoms the hints need, in one round trip to the server (each on its own would wait in
// turn, before the window maps). Through Xlib when it shares the connection: its cache then
// holds COMPOUND_TEXT too, which its text conversion would otherwise ask the server for again.
std::array<xcb_atom_t, HintAtomCount> HintAtoms(const Connection& x)
{
    static constexpr std::array<const char*, HintAtomCount> names = {"_MOTIF_WM_HINTS", "UTF8_STRING", "_NET_WM_ICON_NAME",
                                                                     "_NET_WM_NAME", "COMPOUND_TEXT"};
    if (x.display) {
        std::array<char*, HintAtomCount> writable;
        for (std::size_t i = 0; i < names.size(); ++i)
            writable[i] = const_cast<char*>(names[i]);
        std::array<Atom, HintAtomCount> got{};
        std::array<xcb_atom_t, HintAtomCount> atoms{};
        // Atoms that could not be interned stay 0 (None); XInternAtoms fills in the others.
        XInternAtoms(x.display, writable.data(), HintAtomCount, False, got.data());
        for (std::size_t i = 0; i < got.size(); ++i)
            atoms[i] = static_cast<xcb_atom_t>(got[i]);
        return atoms;
    }
    return Atoms<HintAtomCount>(x.c, names);
}

void PutFrameHints(const Connection& x, const std::array<xcb_atom_t, HintAtomCount>& atoms, const host::WindowFrame& frame,
                   const QString& iconName)
{
    const MotifHints hints = MotifHintsFor(frame);
    const std::uint32_t motif[5] = {hints.flags, hints.functions, hints.decorations, 0, 0};
    if (atoms[MotifWmHints] != XCB_ATOM_NONE)
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.win, atoms[MotifWmHints], atoms[MotifWmHints], 32, 5, motif);
    const QByteArray name = iconName.toUtf8();
    if (atoms[NetWmIconName] != XCB_ATOM_NONE && atoms[Utf8String] != XCB_ATOM_NONE)
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.win, atoms[NetWmIconName], atoms[Utf8String], 8,
                            static_cast<std::uint32_t>(name.size()), name.constData());
    SetLegacyText(x.display, x.c, x.win, XCB_ATOM_WM_ICON_NAME, name);
}

void PutTitle(const Connection& x, const std::array<xcb_atom_t, HintAtomCount>& atoms, const QString& title)
{
    const QByteArray name = title.toUtf8();
    if (atoms[NetWmName] != XCB_ATOM_NONE && atoms[Utf8String] != XCB_ATOM_NONE)
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.win, atoms[NetWmName], atoms[Utf8String], 8,
                            static_cast<std::uint32_t>(name.size()), name.constData());
    SetLegacyText(x.display, x.c, x.win, XCB_ATOM_WM_NAME, name);
}

} // namespace

void SetWindowHints(QWidget* window, const host::WindowFrame& frame, const QString& iconName, const QString& title)
{
    const auto x = ConnectionOf(window);
    if (!x)
        return;
    const auto atoms = HintAtoms(*x);
    PutFrameHints(*x, atoms, frame, iconName);
    PutTitle(*x, atoms, title);
    xcb_flush(x->c);
}

void SendQueuedRequests()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
}

void SetExactTitle(QWidget* window, const QString& title)
{
    const auto x = ConnectionOf(window);
    if (!x)
        return;
    PutTitle(*x, HintAtoms(*x), title);
    xcb_flush(x->c);
}

} // namespace qt
