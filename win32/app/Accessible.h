// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form for Windows screen readers: the client area is an IAccessible whose children are
// host::AccessibleChildren's controls, in the window's order (child ids from 1), each with its
// role, name, value and state read from the component at the time of asking. HostedForm raises
// the events (focus, value, state) with NotifyWinEvent as the components change.
#include <windows.h>
#include <oleacc.h>

#include <string>

#include "components/Forms.h"

namespace win {

class AccessibleForm;

// Made with a reference count of one, owned by the caller (Release() when the window goes).
AccessibleForm* CreateAccessibleForm(HWND window, comp::TForm& form);
// Answers WM_GETOBJECT for the client area; false for other objects.
bool AnswerGetObject(AccessibleForm* acc, WPARAM wp, LPARAM lp, LRESULT& result);
// The form is going away: every later question is answered with "not available".
void DetachAccessibleForm(AccessibleForm* acc);
void ReleaseAccessibleForm(AccessibleForm* acc);
// What a reader should hear now (what a copy put on the clipboard): the client object's
// description from here on, told as changed (EVENT_OBJECT_DESCRIPTIONCHANGE) by the caller.
void SetAccessibleFormSaid(AccessibleForm* acc, const std::string& text);
// The child id of a control (0 for none), for the events.
long AccessibleChildId(const comp::TForm& form, const comp::TControl* control);

} // namespace win
