// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Accessible.h"

#include <string>

#include "components/StdCtrls.h"
#include "win32/app/Win32Platform.h"
#undef RGB // windows.h's macro; the logic has a function of that name
#include "logic/Unit1.h"

namespace win {

namespace {

BSTR MakeBstr(const std::string& utf8)
{
    const std::wstring w = Widen(utf8);
    return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

} // namespace

long AccessibleChildId(const comp::TForm& form, const comp::TControl* control)
{
    long id = 0;
    for (comp::TWinControl* c : form.TabOrderList()) {
        ++id;
        if (c == control)
            return id;
    }
    return 0;
}

class AccessibleForm final : public IAccessible {
public:
    AccessibleForm(HWND hwnd, comp::TForm& form) : hwnd_(hwnd), form_(&form)
    {
        CreateStdAccessibleObject(hwnd, OBJID_WINDOW, IID_IAccessible, reinterpret_cast<void**>(&parent_));
    }
    ~AccessibleForm()
    {
        if (parent_)
            parent_->Release();
    }
    void Detach() { form_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0)
            delete this;
        return static_cast<ULONG>(n);
    }

    // IDispatch: not offered; screen readers use the vtable.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        if (n)
            *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override
    {
        if (!out)
            return E_POINTER;
        *out = parent_;
        if (parent_)
            parent_->AddRef();
        return parent_ ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override
    {
        if (!out)
            return E_POINTER;
        *out = form_ ? static_cast<long>(form_->TabOrderList().size()) : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // The controls are simple elements of this object, not objects of their own.
        return Control(child) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (IsSelf(child)) {
            if (!form_)
                return E_FAIL;
            *out = MakeBstr(form_->Caption());
            return S_OK;
        }
        comp::TWinControl* c = Control(child);
        if (!c)
            return E_INVALIDARG;
        std::string name = c->AccessibleName();
        if (name.empty())
            if (auto* b = dynamic_cast<comp::TButtonControl*>(c))
                name = b->Caption();
        *out = MakeBstr(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (auto* sb = dynamic_cast<comp::TScrollBar*>(Control(child))) {
            // The value as the window writes it: decimal, and hexadecimal beside it.
            *out = MakeBstr(DecimalText(sb->Position()) + " = " + HexText(sb->Position()));
            return S_OK;
        }
        return IsSelf(child) || Control(child) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return IsSelf(child) || Control(child) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        long role = 0;
        if (IsSelf(child))
            role = ROLE_SYSTEM_CLIENT;
        else if (comp::TWinControl* c = Control(child)) {
            if (dynamic_cast<comp::TScrollBar*>(c))
                role = ROLE_SYSTEM_SLIDER;
            else if (dynamic_cast<comp::TCheckBox*>(c))
                role = ROLE_SYSTEM_CHECKBUTTON;
            else
                role = ROLE_SYSTEM_PUSHBUTTON;
        } else
            return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        long state = 0;
        if (IsSelf(child)) {
            state = STATE_SYSTEM_FOCUSABLE | (GetFocus() == hwnd_ ? STATE_SYSTEM_FOCUSED : 0);
        } else if (comp::TWinControl* c = Control(child)) {
            if (!c->Enabled())
                state |= STATE_SYSTEM_UNAVAILABLE;
            else
                state |= STATE_SYSTEM_FOCUSABLE;
            if (c->Focused() && GetFocus() == hwnd_)
                state |= STATE_SYSTEM_FOCUSED;
            if (auto* cb = dynamic_cast<comp::TCheckBox*>(c); cb && cb->Checked())
                state |= STATE_SYSTEM_CHECKED;
            if (auto* b = dynamic_cast<comp::TButtonControl*>(c); b && b->Pressed())
                state |= STATE_SYSTEM_PRESSED;
            if (auto* b = dynamic_cast<comp::TButton*>(c); b && c->Focused())
                state |= STATE_SYSTEM_DEFAULT;
        } else
            return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override
    {
        if (out)
            *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override
    {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override
    {
        if (out)
            *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        if (!form_ || GetFocus() != hwnd_)
            return S_FALSE;
        out->vt = VT_I4;
        out->lVal = AccessibleChildId(*form_, form_->ActiveControl());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override
    {
        if (out)
            VariantInit(out);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        comp::TWinControl* c = Control(child);
        if (auto* cb = dynamic_cast<comp::TCheckBox*>(c)) {
            *out = SysAllocString(cb->Checked() ? L"Uncheck" : L"Check");
            return S_OK;
        }
        if (dynamic_cast<comp::TButton*>(c)) {
            *out = SysAllocString(L"Press");
            return S_OK;
        }
        return IsSelf(child) || c ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        comp::TWinControl* c = Control(child);
        if (!c)
            return E_INVALIDARG;
        if (!(flags & SELFLAG_TAKEFOCUS) || !c->CanFocus())
            return S_FALSE;
        SetFocus(hwnd_);
        comp::Dispatch([c] { c->SetFocus(); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override
    {
        if (!x || !y || !w || !h)
            return E_POINTER;
        RECT r;
        if (IsSelf(child)) {
            GetClientRect(hwnd_, &r);
        } else if (comp::TWinControl* c = Control(child)) {
            r = {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
        } else
            return E_INVALIDARG;
        POINT p = {r.left, r.top};
        ClientToScreen(hwnd_, &p);
        *x = p.x;
        *y = p.y;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        if (!form_)
            return E_FAIL;
        const long n = static_cast<long>(form_->TabOrderList().size());
        long from = IsSelf(start) ? 0 : (Control(start) ? start.lVal : -1);
        if (from < 0)
            return E_INVALIDARG;
        long to = 0;
        switch (dir) {
        case NAVDIR_FIRSTCHILD: to = IsSelf(start) && n > 0 ? 1 : 0; break;
        case NAVDIR_LASTCHILD: to = IsSelf(start) && n > 0 ? n : 0; break;
        case NAVDIR_NEXT: to = from > 0 && from < n ? from + 1 : 0; break;
        case NAVDIR_PREVIOUS: to = from > 1 ? from - 1 : 0; break;
        default: return S_FALSE;
        }
        if (to == 0)
            return S_FALSE;
        out->vt = VT_I4;
        out->lVal = to;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        if (!form_)
            return E_FAIL;
        POINT p = {x, y};
        ScreenToClient(hwnd_, &p);
        RECT client;
        GetClientRect(hwnd_, &client);
        if (!PtInRect(&client, p))
            return S_FALSE;
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        long id = 0;
        for (comp::TWinControl* c : form_->TabOrderList()) {
            ++id;
            if (c->Visible() && c->BoundsRect().Contains(p.x, p.y))
                out->lVal = id;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        comp::TWinControl* c = Control(child);
        if (!c)
            return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
        auto* b = dynamic_cast<comp::TButtonControl*>(c);
        if (!b)
            return DISP_E_MEMBERNOTFOUND;
        if (!b->Enabled())
            return S_FALSE;
        // A click as Space makes it (press, release), dispatched like any input so that an
        // error in the handler reaches the exception box.
        comp::Dispatch([b] {
            b->KeyDown(comp::TKey::Space, 0);
            b->KeyUp(comp::TKey::Space, 0);
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    static bool IsSelf(const VARIANT& v) { return v.vt == VT_I4 && v.lVal == CHILDID_SELF; }
    comp::TWinControl* Control(const VARIANT& v) const
    {
        if (!form_ || v.vt != VT_I4 || v.lVal <= 0)
            return nullptr;
        const auto list = form_->TabOrderList();
        return static_cast<std::size_t>(v.lVal) <= list.size() ? list[static_cast<std::size_t>(v.lVal) - 1] : nullptr;
    }

    LONG refs_ = 1;
    HWND hwnd_;
    comp::TForm* form_;
    IAccessible* parent_ = nullptr;
};

AccessibleForm* CreateAccessibleForm(HWND window, comp::TForm& form) { return new AccessibleForm(window, form); }

bool AnswerGetObject(AccessibleForm* acc, WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!acc || static_cast<LONG>(lp) != OBJID_CLIENT)
        return false;
    result = LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(acc));
    return true;
}

void DetachAccessibleForm(AccessibleForm* acc)
{
    if (acc)
        acc->Detach();
}

void ReleaseAccessibleForm(AccessibleForm* acc)
{
    if (acc)
        acc->Release();
}

} // namespace win
