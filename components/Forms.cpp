#include "components/Forms.h"

#include <algorithm>

#include "components/FormReader.h"
#include "components/StdCtrls.h"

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
    if (borderStyle_ == TBorderStyle::Dialog)
        return borderIcons_ & (biSystemMenu | biHelp);
    return borderIcons_;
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
    if (!active_)
        SelectNext(true);
    else if (backend_)
        backend_->FocusChanged(active_);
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
        if (auto* label = dynamic_cast<TLabel*>(c))
            label->AdjustBounds();
}

TForm::Method TForm::FindMethod(const std::string& name) const
{
    auto it = methods_.find(name);
    return it == methods_.end() ? Method{} : it->second;
}

TForm::Method TForm::HandlerFor(const TComponent& component, const PropValue& value)
{
    const auto* form = dynamic_cast<const TForm*>(component.Owner());
    Method m = form ? form->FindMethod(value.AsIdent()) : Method{};
    if (!m)
        value.Invalid("unknown handler " + value.text);
    return m;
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
    for (TControl* c : Controls()) {
        if (auto* label = dynamic_cast<TLabel*>(c))
            label->ParentFontChanged();
        else if (c->IsWindowed())
            c->NotifyState();
    }
}

void TForm::Close()
{
    if (backend_)
        backend_->CloseRequested();
    if (OnCloseRequest)
        OnCloseRequest();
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
            {"bsNone", TBorderStyle::None},       {"bsSingle", TBorderStyle::Single},
            {"bsSizeable", TBorderStyle::Sizeable}, {"bsDialog", TBorderStyle::Dialog},
            {"bsToolWindow", TBorderStyle::ToolWindow}, {"bsSizeToolWin", TBorderStyle::SizeToolWin}};
        const std::string& id = v.AsIdent();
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
            else if (s == "biMaximize")
                icons |= biMaximize;
            else if (s == "biHelp")
                icons |= biHelp;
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
            windowState_ = TWindowState::Maximized;
        else
            v.Invalid("unknown window state " + v.text);
    } else if (name.rfind("Font.", 0) == 0) {
        if (!SetFontProperty(font_, name.substr(5), v))
            TComponent::SetProperty(name, v);
    } else
        TComponent::SetProperty(name, v);
}

// ---------------------------------------------------------------------------------------- Platform

namespace {
HeadlessPlatform& BuiltInPlatform()
{
    static HeadlessPlatform p;
    return p;
}
Platform* current = nullptr;

std::size_t CodePoints(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

Platform& CurrentPlatform() { return current ? *current : BuiltInPlatform(); }
void SetPlatform(Platform* platform) { current = platform; }

TSize HeadlessPlatform::MeasureText(const TFont& font, const std::string& text)
{
    const int n = font.Height() < 0 ? -font.Height() : font.Height();
    const int line = n <= 11 ? 13 : n * 5 / 4;
    const int advance = (n <= 11 ? 7 : 9) + (font.Bold() ? 1 : 0);
    int widest = 0, lines = 1;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        widest = std::max(widest, static_cast<int>(CodePoints(text.substr(start, end - start))));
    widest = std::max(widest, static_cast<int>(CodePoints(text.substr(start))));
    return {widest * advance + (font.Bold() ? 1 : 0), lines * line};
}

void HeadlessPlatform::ShowException(const std::string& title, const std::string& text)
{
    exceptionsShown.push_back({title, text});
}

// ---------------------------------------------------------------------------------- TApplication

TApplication& Application()
{
    static TApplication app;
    return app;
}

std::string TApplication::TitleFromExeName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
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
