// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/Controls.h"
#include "components/Platform.h"
#include "components/SysUtils.h"
#include "components/Timers.h"

namespace comp {

enum class TBorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum class TPosition { Designed, Default, ScreenCenter };
enum class TWindowState { Normal, Minimized, Maximized };

class FormBackend;

// The main window's component: owns every control, keeps the keyboard focus and the mouse
// capture, and turns keys into focus moves or control input. Its host shows it in a window whose
// frame, buttons and place come from BorderStyle, BorderIcons, Position and WindowState.
class TForm : public TComponent, public ControlParent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int w, int h);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    // The boxes the frame really shows: a dialog or tool frame keeps only the system menu (its
    // close box), a window without a frame none.
    unsigned EffectiveBorderIcons() const;
    unsigned BorderIcons() const { return borderIcons_; }
    TColor Color() const override { return color_; }
    TFont& Font() { return font_; }
    const TFont& Font() const override { return font_; }
    int PixelsPerInch() const override { return pixelsPerInch_; }
    int TextHeight() const { return textHeight_; }
    TPosition Position() const { return position_; }
    bool Scaled() const { return scaled_; }
    TWindowState WindowState() const { return windowState_; }

    // Controls in creation (painting) order, and the windowed ones in tab order.
    std::vector<TControl*> Controls() const;
    std::vector<TWinControl*> TabOrderList() const;

    TWinControl* ActiveControl() const override { return active_; }
    // Gives the focus to a control (nullptr clears it); the old one drops any pressed state.
    void FocusControl(TWinControl* control) override;
    // A control is going away: forget it as the focused or capturing control without calling it.
    void ControlDestroyed(const TControl* control) override;
    ControlParent* AsControlParent() override { return this; }
    // Moves the focus to the next (or previous) focusable tab stop, wrapping.
    void SelectNext(bool forward);
    // The window became active: the focus returns to the control that had it, or goes to the
    // first tab stop the first time.
    void Activate();
    // Another window became active. The keyboard focus leaves with the activation, as on the
    // classic platform: any held press is dropped and the focused control, which keeps its
    // place for the next Activate, shows no focus marks meanwhile.
    void Deactivate();
    // Between Activate and Deactivate (false until the window is first activated).
    bool WindowActive() const { return windowActive_; }

    // Keyboard input for the window: Tab traversal first, then the focused control.
    void KeyDown(TKey key, TShiftState shift);
    void KeyUp(TKey key, TShiftState shift);

    // The control holding the mouse (a drag or a held button), if any.
    TWinControl* MouseCapture() const override { return capture_; }
    void SetMouseCapture(TWinControl* c) override { capture_ = c; }
    void CancelMouseCapture();

    // Density scaling, once, right after the form was read: P is the screen's logical pixels
    // per inch; measureZero gives the height of the text "0" in a font on that screen.
    void ScaleForScreen(int screenPixelsPerInch, const std::function<int(const TFont&)>& measureZero);

    FormBackend* Backend() const { return backend_; }
    void AttachBackend(FormBackend* b) { backend_ = b; }

    // Event handlers by name, for the form reader; and the named fields it fills.
    using Method = std::function<void(TObject*)>;
    Method FindMethod(const std::string& name) const;
    void BindField(TComponent* component); // throws EReadError on a class mismatch
    void CheckFieldsBound() const;

    void SetProperty(const std::string& name, const PropValue& value) override;
    void Loaded() override;

    void FontChanged();
    // Asks the window to close (through its backend, which shows it); the main window's
    // closing ends the application.
    void Close();

protected:
    void RegisterMethod(const std::string& name, Method m) { methods_[name] = std::move(m); }
    template <class T>
    void RegisterField(const std::string& name, T*& field)
    {
        fields_[name] = Field{[&field](TComponent* c) {
                                  field = dynamic_cast<T*>(c);
                                  return field != nullptr;
                              },
                              [&field] { return field != nullptr; }};
    }

private:
    std::string caption_;
    int left_ = 0, top_ = 0, clientWidth_ = 0, clientHeight_ = 0;
    // The window keeps its size (its pixels are laid out once), so a description that names no
    // frame gets a fixed one, and sizeable frames and the maximise box are refused.
    TBorderStyle borderStyle_ = TBorderStyle::Single;
    unsigned borderIcons_ = biSystemMenu | biMinimize;
    TColor color_ = clBtnFace;
    TFont font_;
    int pixelsPerInch_ = 96, textHeight_ = 13;
    TPosition position_ = TPosition::Designed;
    bool scaled_ = true;
    TWindowState windowState_ = TWindowState::Normal;
    TWinControl* active_ = nullptr;
    TWinControl* capture_ = nullptr;
    bool windowActive_ = false;
    FormBackend* backend_ = nullptr;
    std::map<std::string, Method> methods_;
    struct Field {
        std::function<bool(TComponent*)> bind; // false when the component's class does not fit
        std::function<bool()> bound;
    };
    std::map<std::string, Field> fields_;
};

// What shows the form itself (the host core, for the host's top-level window).
class FormBackend {
public:
    virtual ~FormBackend() = default;
    virtual void FocusChanged(TWinControl* now) = 0;
    virtual void CloseRequested() = 0;
};

// The application object: its title, the forms it owns, the message loop and the exception box.
class TApplication {
public:
    // Installs HandleException as the hook Dispatch reports through.
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    // Nothing to prepare in this program; kept so start-up reads as the program block does.
    void Initialize() {}
    // Builds a form of class T from its form description (through the loader) and makes the
    // first one built the main form. Throws what reading the description raised.
    template <class T>
    void CreateForm(T*& reference)
    {
        auto form = std::make_unique<T>(nullptr);
        if (formLoader_)
            formLoader_(*form);
        AdoptForm(reference, std::move(form));
    }
    // Takes a form built and read elsewhere as CreateForm would have made it.
    template <class T>
    void AdoptForm(T*& reference, std::unique_ptr<T> form)
    {
        reference = form.get();
        if (!mainForm_)
            mainForm_ = reference;
        forms_.push_back(std::move(form));
        CurrentPlatform().FormCreated(*reference);
    }
    // Shows the main form and runs the message loop until the main form is closed.
    void Run();
    // Destroys the forms, last created first (the end of the program).
    void DestroyForms();
    using FormLoader = std::function<void(TForm&)>;
    void SetFormLoader(FormLoader loader) { formLoader_ = std::move(loader); }

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }
    // The title a program file name gives: folder dropped, cut at the first full stop, every
    // character after the first in lower case.
    static std::string TitleFromExeName(const std::string& path);
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* f) { mainForm_ = f; }
    // Shows an error that escaped a handler; the caller goes on afterwards.
    void HandleException(const std::exception& e);

private:
    std::string title_;
    TForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<TForm>> forms_;
    FormLoader formLoader_;
};

TApplication& Application();

} // namespace comp
