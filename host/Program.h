// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start and the end of the program as every host runs them: the host's platform installed
// for the components, the application's title from the program file, the main form built from
// its description (scaled for the screen), a start-up error shown in the host's box with the
// module it happened in, and at the end the forms destroyed before the platform goes. The host
// brings what only its platform can do: where the description and the pictures are kept, the
// box, and the loop.
#include <functional>
#include <memory>
#include <string>

#include "components/FormReader.h"
#include "components/Forms.h"
#include "host/Platform.h"

namespace host {

// Adapts a form read from its description to the screen's density, measuring text as the
// current platform does (nothing when `screenPpi` is 0).
void ScaleForScreen(comp::TForm& form, int screenPpi);

// Where the main form comes from.
struct FormSource {
    std::function<std::string()> text; // read each time a form is built
    comp::ResourceLoader pictures;
    int screenPpi = 0;
};

// Shows the start-up error box (caption, text) and returns once it is dismissed, or at once
// where the host cannot wait.
using StartupBox = std::function<void(const std::string& caption, const std::string& text)>;

class Program {
public:
    // Installs `platform` for the components and names the application after the program file
    // `exePath`.
    Program(comp::Platform& platform, const std::string& exePath);
    // End(), then the components are back on the headless platform.
    ~Program() { End(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const std::string& Module() const { return module_; }

    // Builds the main form into `reference` from `source`, or takes the one `builtAhead` gives
    // (built from the description elsewhere, not yet scaled). False after an error: the forms
    // built so far are gone, and `box` showed it as "Application Error".
    template <class T>
    bool CreateMainForm(T*& reference, const FormSource& source, const StartupBox& box,
                        const std::function<std::unique_ptr<T>()>& builtAhead = {})
    {
        forget_ = [&reference] { reference = nullptr; };
        return Build(source, box, [&] {
            if (!builtAhead) {
                comp::Application().CreateForm(reference);
                return;
            }
            std::unique_ptr<T> form = builtAhead();
            ScaleForScreen(*form, source.screenPpi);
            comp::Application().AdoptForm(reference, std::move(form));
        });
    }
    // Shows the main form and runs the host's loop (on a host whose loop is the page's, returns
    // once the window is shown).
    void Run();
    // The forms and their timers go (no tick comes after the close). Once; the destructor calls it.
    void End();

private:
    bool Build(const FormSource& source, const StartupBox& box, const std::function<void()>& create);

    UsePlatform platform_;
    std::string module_;
    std::function<void()> forget_;
};

} // namespace host
