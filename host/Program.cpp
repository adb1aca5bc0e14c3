// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Program.h"

#include <exception>

#include "components/SysUtils.h"

namespace host {

void ScaleForScreen(comp::TForm& form, int screenPpi)
{
    if (screenPpi > 0)
        form.ScaleForScreen(screenPpi, [](const comp::TFont& f) { return comp::CurrentPlatform().MeasureText(f, "0").cy; });
}

Program::Program(comp::Platform& platform, const std::string& exePath) : platform_(platform), module_(comp::ExtractFileName(exePath))
{
    // The title follows the platform's case mapping.
    comp::Application().SetTitle(comp::TApplication::TitleFromExeName(exePath));
}

bool Program::Build(const FormSource& source, const StartupBox& box, const std::function<void()>& create)
{
    try {
        comp::Application().Initialize();
        // The application keeps the loader: it keeps its own copy of the source.
        comp::Application().SetFormLoader([source](comp::TForm& form) {
            comp::ReadForm(form, source.text(), source.pictures);
            ScaleForScreen(form, source.screenPpi);
        });
        create();
    } catch (const std::exception& e) {
        End();
        box("Application Error", comp::StartupErrorText(e, module_));
        return false;
    }
    return true;
}

void Program::Run() { comp::Application().Run(); }

void Program::End()
{
    comp::Application().DestroyForms();
    if (forget_)
        forget_();
}

} // namespace host
