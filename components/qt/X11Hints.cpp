#include "components/qt/X11Hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace comp::qt {

namespace {
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t a = reply->atom;
    free(reply);
    return a;
}
} // namespace

void SetFrameHints(QWidget* window, const host::WindowFrame& frame, const QString& iconName)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const auto win = static_cast<xcb_window_t>(window->winId());

    enum : std::uint32_t {
        HintsFunctions = 1, HintsDecorations = 2,
        FuncMove = 4, FuncMinimize = 8, FuncClose = 32,
        DecorBorder = 2, DecorTitle = 8, DecorMenu = 16, DecorMinimize = 32,
    };
    // The window keeps its size: never a resize handle or a maximise box.
    std::uint32_t functions = 0, decorations = 0;
    if (frame.border) {
        functions |= FuncMove;
        decorations |= DecorBorder;
    }
    if (frame.title)
        decorations |= DecorTitle;
    if (frame.systemMenu) {
        functions |= FuncClose;
        decorations |= DecorMenu;
    }
    if (frame.minimizeBox) {
        functions |= FuncMinimize;
        decorations |= DecorMinimize;
    }
    const std::uint32_t motif[5] = {HintsFunctions | HintsDecorations, functions, decorations, 0, 0};
    const xcb_atom_t motifAtom = Atom(c, "_MOTIF_WM_HINTS");
    if (motifAtom != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, motifAtom, motifAtom, 32, 5, motif);

    const QByteArray name = iconName.toUtf8();
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_atom_t netIconName = Atom(c, "_NET_WM_ICON_NAME");
    if (netIconName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netIconName, utf8, 8,
                            static_cast<std::uint32_t>(name.size()), name.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(name.size()), name.constData());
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
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netName, utf8, 8,
                            static_cast<std::uint32_t>(name.size()), name.constData());
    const xcb_atom_t nameType = utf8 != XCB_ATOM_NONE ? utf8 : xcb_atom_t(XCB_ATOM_STRING);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, nameType, 8,
                        static_cast<std::uint32_t>(name.size()), name.constData());
    xcb_flush(c);
}

} // namespace comp::qt
