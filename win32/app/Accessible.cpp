// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Accessible.h"

#include <string>

#include "host/Accessible.h"
#include "win32/app/Text.h"

namespace win {

namespace {

BSTR MakeBstr(const std::string& utf8)
{
    const std::wstring w = Widen(utf8);
    return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

long RoleOf(host::Role role)
{
    switch (role) {
    case host::Role::Slider: return ROLE_SYSTEM_SLIDER;
    case host::Role::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
    case host::Role::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case host::Role::Image: return ROLE_SYSTEM_GRAPHIC;
    case host::Role::Window: break;
    }
    return ROLE_SYSTEM_CLIENT;
}

} // namespace

long AccessibleChildId(const comp::TForm& form, const comp::TControl* control)
{
    long id = 0;
    for (comp::TControl* c : host::AccessibleChildren(form)) {
        ++id;
        if (c == control)
            return id;
    }
    return 0;
}

// A COM object: it is destroyed by its last Release(), never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class AccessibleForm final : public IAccessible {
public:
    AccessibleForm(HWND hwnd, comp::TForm& form) : hwnd_(hwnd), form_(&form)
    {
        CreateStdAccessibleObject(hwnd, OBJID_WINDOW, __uuidof(IAccessible), reinterpret_cast<void**>(&parent_));
    }
    ~AccessibleForm()
    {
        if (parent_)
            parent_->Release();
    }
    void Detach() { form_ = nullptr; }
    void Say(const std::string& text) { said_ = text; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, __uuidof(IAccessible))) {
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
        *out = form_ ? static_cast<long>(host::AccessibleChildren(*form_).size()) : 0;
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
        return Text(child, out, [](const host::Accessible& a) { return a.name; });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        return Text(child, out, [](const host::Accessible& a) { return a.value; });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        return Text(child, out, [this](const host::Accessible& a) { return a.control ? a.description : said_; });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        return Number(child, out, [](const host::Accessible& a) { return RoleOf(a.role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        return Number(child, out, [this](const host::Accessible& a) { return StateOf(a); });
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
        comp::TControl* c = Control(child);
        if (!c)
            return IsSelf(child) ? S_FALSE : E_INVALIDARG;
        for (host::Action action : host::ActionsOf(*c)) {
            if (action == host::Action::Press)
                *out = SysAllocString(L"Press");
            else if (action == host::Action::Toggle)
                *out = SysAllocString(host::Describe(*c).checked ? L"Uncheck" : L"Check");
            if (*out)
                return S_OK;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        comp::TControl* c = Control(child);
        if (!c)
            return E_INVALIDARG;
        if (!(flags & SELFLAG_TAKEFOCUS))
            return S_FALSE;
        SetFocus(hwnd_);
        return host::DoAction(*c, host::Action::Focus) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override
    {
        if (!x || !y || !w || !h)
            return E_POINTER;
        host::Accessible a;
        if (!Describe(child, a))
            return E_INVALIDARG;
        POINT p = {a.bounds.left, a.bounds.top};
        ClientToScreen(hwnd_, &p);
        *x = p.x;
        *y = p.y;
        *w = a.bounds.Width();
        *h = a.bounds.Height();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        if (!form_)
            return E_FAIL;
        const long n = static_cast<long>(host::AccessibleChildren(*form_).size());
        const long from = IsSelf(start) ? 0 : (Control(start) ? start.lVal : -1);
        if (from < 0)
            return E_INVALIDARG;
        long to = 0;
        switch (dir) {
        case NAVDIR_FIRSTCHILD: to = from == 0 && n > 0 ? 1 : 0; break;
        case NAVDIR_LASTCHILD: to = from == 0 && n > 0 ? n : 0; break;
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
        // The last one that contains the point is the topmost (windowed controls come after
        // the graphic ones they lie over).
        for (comp::TControl* c : host::AccessibleChildren(*form_)) {
            ++id;
            if (c->BoundsRect().Contains(p.x, p.y))
                out->lVal = id;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        comp::TControl* c = Control(child);
        if (!c)
            return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
        for (host::Action action : host::ActionsOf(*c))
            if (action == host::Action::Press || action == host::Action::Toggle)
                return host::DoAction(*c, action) ? S_OK : S_FALSE;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        comp::TControl* c = Control(child);
        if (!c || !value)
            return E_INVALIDARG;
        wchar_t* end = nullptr;
        const long v = wcstol(value, &end, 10);
        if (end == value)
            return E_INVALIDARG;
        return host::SetValue(*c, static_cast<int>(v)) ? S_OK : S_FALSE;
    }

private:
    static bool IsSelf(const VARIANT& v) { return v.vt == VT_I4 && v.lVal == CHILDID_SELF; }
    comp::TControl* Control(const VARIANT& v) const
    {
        if (!form_ || v.vt != VT_I4 || v.lVal <= 0)
            return nullptr;
        const auto list = host::AccessibleChildren(*form_);
        return static_cast<std::size_t>(v.lVal) <= list.size() ? list[static_cast<std::size_t>(v.lVal) - 1] : nullptr;
    }
    bool Describe(const VARIANT& child, host::Accessible& out) const
    {
        if (form_ && IsSelf(child)) {
            out = host::Describe(*form_);
            return true;
        }
        if (comp::TControl* c = Control(child)) {
            out = host::Describe(*c);
            return true;
        }
        return false;
    }
    template <class Field>
    HRESULT Text(const VARIANT& child, BSTR* out, Field field) const
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        host::Accessible a;
        if (!Describe(child, a))
            return E_INVALIDARG;
        const std::string text = field(a);
        if (text.empty())
            return S_FALSE;
        *out = MakeBstr(text);
        return S_OK;
    }
    template <class Field>
    HRESULT Number(const VARIANT& child, VARIANT* out, Field field) const
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        host::Accessible a;
        if (!Describe(child, a))
            return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = field(a);
        return S_OK;
    }
    long StateOf(const host::Accessible& a) const
    {
        long state = 0;
        if (!a.enabled)
            state |= STATE_SYSTEM_UNAVAILABLE;
        if (a.focusable)
            state |= STATE_SYSTEM_FOCUSABLE;
        // Focused only while the window has the system's focus.
        if (a.focused && GetFocus() == hwnd_)
            state |= STATE_SYSTEM_FOCUSED;
        if (a.checked)
            state |= STATE_SYSTEM_CHECKED;
        if (a.pressed)
            state |= STATE_SYSTEM_PRESSED;
        if (a.isDefault)
            state |= STATE_SYSTEM_DEFAULT;
        if (a.role == host::Role::Image)
            state |= STATE_SYSTEM_READONLY;
        return state;
    }

    LONG refs_ = 1;
    HWND hwnd_;
    comp::TForm* form_;
    IAccessible* parent_ = nullptr;
    std::string said_;
};
#pragma GCC diagnostic pop

AccessibleForm* CreateAccessibleForm(HWND window, comp::TForm& form) { return new AccessibleForm(window, form); }

bool AnswerGetObject(AccessibleForm* acc, WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!acc || static_cast<LONG>(lp) != OBJID_CLIENT)
        return false;
    result = LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(acc));
    return true;
}

void SetAccessibleFormSaid(AccessibleForm* acc, const std::string& text)
{
    if (acc)
        acc->Say(text);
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
