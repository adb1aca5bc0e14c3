// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/qt/X11Hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
// Xlib last: its macros (None, Status, Bool) would clash with the Qt headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace comp::qt {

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

void SetFrameHints(QWidget* window, const host::WindowFrame& frame, const QString& iconName)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const auto win = static_cast<xcb_window_t>(window->winId());

    const MotifHints hints = MotifHintsFor(frame);
    const std::uint32_t motif[5] = {hints.flags, hints.functions, hints.decorations, 0, 0};
    const auto [motifAtom, utf8, netIconName] =
        Atoms<3>(c, {"_MOTIF_WM_HINTS", "UTF8_STRING", "_NET_WM_ICON_NAME"});
    if (motifAtom != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, motifAtom, motifAtom, 32, 5, motif);

    const QByteArray name = iconName.toUtf8();
    if (netIconName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netIconName, utf8, 8,
                            static_cast<std::uint32_t>(name.size()), name.constData());
    SetLegacyText(x11->display(), c, win, XCB_ATOM_WM_ICON_NAME, name);
    xcb_flush(c);
}

void SetExactTitle(QWidget* window, const QString& title)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const auto win = static_cast<xcb_window_t>(window->winId());
    const QByteArray name = title.toUtf8();
    const auto [utf8, netName] = Atoms<2>(c, {"UTF8_STRING", "_NET_WM_NAME"});
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netName, utf8, 8,
                            static_cast<std::uint32_t>(name.size()), name.constData());
    SetLegacyText(x11->display(), c, win, XCB_ATOM_WM_NAME, name);
    xcb_flush(c);
}

} // namespace comp::qt
