// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Forms.h"

#include <algorithm>
#include <utility>

#include "components/PropValue.h"
#include "components/SysUtils.h"

namespace comp {

// ------------------------------------------------------------------------------------------ TForm

TForm::TForm(TComponent* owner) : TComponent(owner)
{
    font_.SetHeight(-11);
    font_.OnChange = [this] { FontChanged(); };
}

TForm::~TForm()
{
    // Controls die before the form's own members; keep them from calling back into a form whose
    // focus bookkeeping is gone.
    active_ = nullptr;
    capture_ = nullptr;
    backend_ = nullptr;
}

void TForm::SetClientSize(int w, int h)
{
    clientWidth_ = std::max(0, w);
    clientHeight_ = std::max(0, h);
}

unsigned TForm::EffectiveBorderIcons() const
{
    switch (borderStyle_) {
    case TBorderStyle::None: return 0; // no title bar to put a box on
    case TBorderStyle::Dialog:
    case TBorderStyle::ToolWindow: return borderIcons_ & biSystemMenu;
    default: return borderIcons_;
    }
}

std::vector<TControl*> TForm::Controls() const
{
    std::vector<TControl*> out;
    for (TComponent* c : Components())
        if (auto* ctl = dynamic_cast<TControl*>(c))
            out.push_back(ctl);
    return out;
}

std::vector<TWinControl*> TForm::TabOrderList() const
{
    std::vector<TWinControl*> out;
    for (TComponent* c : Components())
        if (auto* w = dynamic_cast<TWinControl*>(c))
            out.push_back(w);
    std::stable_sort(out.begin(), out.end(), [](const TWinControl* a, const TWinControl* b) {
        const unsigned ka = static_cast<unsigned>(a->TabOrder()), kb = static_cast<unsigned>(b->TabOrder());
        return ka < kb; // -1 (no tab order) sorts last
    });
    return out;
}

void TForm::FocusControl(TWinControl* control)
{
    if (control == active_)
        return;
    TWinControl* old = active_;
    active_ = control;
    if (old) {
        old->CancelMode();
        old->FocusChanged();
    }
    if (control)
        control->FocusChanged();
    if (backend_)
        backend_->FocusChanged(control);
}

void TForm::ControlDestroyed(const TControl* control)
{
    if (capture_ == control)
        capture_ = nullptr;
    if (active_ == control) {
        active_ = nullptr;
        if (backend_)
            backend_->FocusChanged(nullptr);
    }
}

void TForm::SelectNext(bool forward)
{
    std::vector<TWinControl*> stops;
    for (TWinControl* w : TabOrderList())
        if (w->TabStop() && w->CanFocus())
            stops.push_back(w);
    if (stops.empty())
        return;
    auto it = std::find(stops.begin(), stops.end(), active_);
    if (it == stops.end()) {
        FocusControl(forward ? stops.front() : stops.back());
        return;
    }
    std::size_t i = static_cast<std::size_t>(it - stops.begin());
    i = forward ? (i + 1) % stops.size() : (i + stops.size() - 1) % stops.size();
    FocusControl(stops[i]);
}

void TForm::Activate()
{
    const bool was = std::exchange(windowActive_, true);
    if (!active_)
        SelectNext(true);
    else {
        if (!was)
            active_->FocusChanged(); // its focus marks come back
        if (backend_)
            backend_->FocusChanged(active_);
    }
}

void TForm::Deactivate()
{
    CancelMouseCapture();
    if (!std::exchange(windowActive_, false))
        return;
    if (active_) {
        active_->CancelMode();
        active_->FocusChanged();
    }
}

void TForm::KeyDown(TKey key, TShiftState shift)
{
    if (key == TKey::Tab) {
        if (!(shift & (ssCtrl | ssAlt)))
            SelectNext(!(shift & ssShift));
        return;
    }
    if (!active_)
        return;
    if (active_->KeyDown(key, shift))
        return;
    // Arrow keys a control does not use move the focus along the tab order, as in a dialog.
    if (key == TKey::Right || key == TKey::Down)
        SelectNext(true);
    else if (key == TKey::Left || key == TKey::Up)
        SelectNext(false);
}

void TForm::KeyUp(TKey key, TShiftState shift)
{
    if (active_)
        active_->KeyUp(key, shift);
}

void TForm::CancelMouseCapture()
{
    if (TWinControl* c = capture_) {
        capture_ = nullptr;
        c->CancelMode();
    }
}

void TForm::ScaleForScreen(int screenPpi, const std::function<int(const TFont&)>& measureZero)
{
    if (!scaled_)
        return;
    if (screenPpi != pixelsPerInch_ && screenPpi > 0)
        font_.SetHeight(MulDiv(font_.Height(), screenPpi, pixelsPerInch_));
    const int n = measureZero(font_);
    if (n == textHeight_ || n <= 0 || textHeight_ <= 0)
        return;
    for (TControl* c : Controls())
        c->ChangeScale(n, textHeight_);
    SetClientSize(std::min(MulDiv(clientWidth_, n, textHeight_), MaxCoordinate),
                  std::min(MulDiv(clientHeight_, n, textHeight_), MaxCoordinate));
    for (TControl* c : Controls())
        c->AdjustBounds();
}

TForm::Method TForm::FindMethod(const std::string& name) const
{
    auto it = methods_.find(name);
    return it == methods_.end() ? Method{} : it->second;
}

void TForm::BindField(TComponent* component)
{
    auto it = fields_.find(component->Name());
    if (it == fields_.end())
        return;
    if (!it->second.bind(component))
        throw EReadError("component " + component->Name() + " is of class " + component->ClassName()
                         + ", which its field in " + ClassName() + " cannot hold");
}

void TForm::CheckFieldsBound() const
{
    for (const auto& [name, field] : fields_)
        if (!field.bound())
            throw EReadError("component " + name + " of " + std::string(ClassName())
                             + " is missing from the form description");
}

void TForm::Loaded()
{
    TComponent::Loaded();
    CheckFieldsBound();
}

void TForm::FontChanged()
{
    for (TControl* c : Controls())
        c->ParentFontChanged();
}

void TForm::Close()
{
    if (backend_)
        backend_->CloseRequested();
}

void TForm::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "Caption")
        caption_ = v.AsString();
    else if (name == "Left")
        left_ = v.AsInt(-MaxCoordinate, MaxCoordinate);
    else if (name == "Top")
        top_ = v.AsInt(-MaxCoordinate, MaxCoordinate);
    else if (name == "ClientWidth")
        clientWidth_ = v.AsInt(0, MaxCoordinate);
    else if (name == "ClientHeight")
        clientHeight_ = v.AsInt(0, MaxCoordinate);
    else if (name == "Color")
        color_ = v.AsColor();
    else if (name == "PixelsPerInch")
        pixelsPerInch_ = v.AsInt(24, 2400);
    else if (name == "TextHeight")
        textHeight_ = v.AsInt(1, 1000);
    else if (name == "Scaled")
        scaled_ = v.AsBool();
    else if (name == "BorderStyle") {
        static const std::pair<const char*, TBorderStyle> styles[] = {
            {"bsNone", TBorderStyle::None}, {"bsSingle", TBorderStyle::Single},
            {"bsDialog", TBorderStyle::Dialog}, {"bsToolWindow", TBorderStyle::ToolWindow}};
        const std::string& id = v.AsIdent();
        if (id == "bsSizeable" || id == "bsSizeToolWin")
            v.Invalid("the window keeps its size: border style " + id + " is not supported");
        auto it = std::find_if(std::begin(styles), std::end(styles), [&](auto& s) { return id == s.first; });
        if (it == std::end(styles))
            v.Invalid("unknown border style " + id);
        borderStyle_ = it->second;
    } else if (name == "BorderIcons") {
        if (v.kind != PropValue::Kind::Set)
            v.Invalid("a set of border icons is expected");
        unsigned icons = 0;
        for (const std::string& s : v.set) {
            if (s == "biSystemMenu")
                icons |= biSystemMenu;
            else if (s == "biMinimize")
                icons |= biMinimize;
            else if (s == "biMaximize" || s == "biHelp")
                v.Invalid("border icon " + s + " is not supported");
            else
                v.Invalid("unknown border icon " + s);
        }
        borderIcons_ = icons;
    } else if (name == "Position") {
        if (v.AsIdent() == "poDesigned")
            position_ = TPosition::Designed;
        else if (v.text == "poDefault")
            position_ = TPosition::Default;
        else if (v.text == "poScreenCenter")
            position_ = TPosition::ScreenCenter;
        else
            v.Invalid("unknown position " + v.text);
    } else if (name == "WindowState") {
        if (v.AsIdent() == "wsNormal")
            windowState_ = TWindowState::Normal;
        else if (v.text == "wsMinimized")
            windowState_ = TWindowState::Minimized;
        else if (v.text == "wsMaximized")
            v.Invalid("the window keeps its size: window state wsMaximized is not supported");
        else
            v.Invalid("unknown window state " + v.text);
    } else if (name.rfind("Font.", 0) == 0) {
        if (!SetFontProperty(font_, name.substr(5), v))
            TComponent::SetProperty(name, v);
    } else
        TComponent::SetProperty(name, v);
}

// ---------------------------------------------------------------------------------- TApplication

TApplication& Application()
{
    static TApplication app;
    return app;
}

TApplication::TApplication()
{
    SetExceptionHook([this](const std::exception& e) { HandleException(e); });
}

TApplication::~TApplication() { SetExceptionHook({}); }

namespace {
// An error escaping a handler reaches the exception box even before anything asked for the
// application object.
[[maybe_unused]] const bool hookInstalled = (Application(), true);
} // namespace

std::string TApplication::TitleFromExeName(const std::string& path)
{
    std::string name = ExtractFileName(path);
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return name;
    // The first character stays as it is: its UTF-8 lead byte and the continuation bytes after it.
    std::size_t first = 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80)
        ++first;
    return name.substr(0, first) + CurrentPlatform().LowerCase(name.substr(first));
}

void TApplication::Run()
{
    if (mainForm_)
        CurrentPlatform().Run(*mainForm_);
}

void TApplication::DestroyForms()
{
    while (!forms_.empty()) {
        std::unique_ptr<TForm> form = std::move(forms_.back());
        forms_.pop_back();
        CurrentPlatform().FormDestroying(*form);
        if (mainForm_ == form.get())
            mainForm_ = nullptr;
    }
}

void TApplication::HandleException(const std::exception& e)
{
    if (mainForm_)
        mainForm_->CancelMouseCapture();
    CurrentPlatform().ShowException(title_, MessageWithFullStop(e.what()));
}

} // namespace comp
