// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/WindowFrame.h"

namespace host {

WindowFrame FrameOf(const comp::TForm& form)
{
    WindowFrame f;
    const unsigned icons = form.EffectiveBorderIcons();
    f.border = form.BorderStyle() != comp::TBorderStyle::None;
    f.title = f.border;
    f.toolWindow = form.BorderStyle() == comp::TBorderStyle::ToolWindow;
    f.systemMenu = f.title && (icons & comp::biSystemMenu);
    // Without the system menu the title bar carries no boxes at all.
    f.minimizeBox = f.systemMenu && (icons & comp::biMinimize);
    f.startMinimized = form.WindowState() == comp::TWindowState::Minimized;
    return f;
}

WindowPlace PlaceOf(const comp::TForm& form, const comp::TRect& workArea, comp::TSize outer)
{
    switch (form.Position()) {
    case comp::TPosition::Designed: return {true, form.Left(), form.Top()};
    case comp::TPosition::ScreenCenter:
        return {true, workArea.left + (workArea.Width() - outer.cx) / 2, workArea.top + (workArea.Height() - outer.cy) / 2};
    case comp::TPosition::Default: break;
    }
    return {};
}

} // namespace host
