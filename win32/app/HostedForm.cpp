// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/HostedForm.h"

#include "components/StdCtrls.h"
#include "win32/app/Accessible.h"

namespace win {

HostedForm::HostedForm(HINSTANCE instance, const WindowLook& look, comp::TForm& form)
    : host_(form), window_(std::make_unique<MainWindow>(instance, look, host_))
{
    HWND hwnd = window_->Handle();
    accessible_ = CreateAccessibleForm(hwnd, form);
    window_->messageHook = [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        return msg == WM_GETOBJECT && AnswerGetObject(accessible_, wp, lp, result);
    };
    comp::TForm* f = &form;
    host_.OnFocusChanged = [hwnd, f](comp::TWinControl* now) {
        if (now && GetFocus() == hwnd)
            NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, AccessibleChildId(*f, now));
    };
    host_.OnStateChanged = [hwnd, f](comp::TControl& control) {
        const long id = AccessibleChildId(*f, &control);
        if (id == 0)
            return;
        const bool slider = dynamic_cast<comp::TScrollBar*>(&control) != nullptr;
        NotifyWinEvent(slider ? EVENT_OBJECT_VALUECHANGE : EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, id);
    };
    host_.OnAnnounce = [this, hwnd](const std::string& text) {
        SetAccessibleFormSaid(accessible_, text);
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    };
}

HostedForm::~HostedForm()
{
    host_.OnFocusChanged = nullptr;
    host_.OnStateChanged = nullptr;
    host_.OnAnnounce = nullptr;
    host_.OnCloseRequested = nullptr;
    window_->messageHook = nullptr;
    // A screen reader may still hold the object: it outlives the form, answering nothing.
    DetachAccessibleForm(accessible_);
    window_.reset();
    ReleaseAccessibleForm(accessible_);
}

} // namespace win
