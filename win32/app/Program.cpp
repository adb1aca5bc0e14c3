// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Program.h"

#include <objbase.h>

#include "components/SysUtils.h"
#include "host/Accessible.h"
#include "win32/app/Resources.h"
#include "win32/app/Win32Platform.h"
#undef RGB // windows.h's macro; the logic has a function of that name
#include "logic/Spoken.h"
#include "logic/Unit1.h"

namespace win {

int RunProgram(HINSTANCE instance, int showCommand)
{
    // The layout follows the screen's density by the form's own rule, once, at start-up, so the
    // program declares itself aware of the system's density: its text is then drawn in the
    // face's larger strikes, crisp, instead of being stretched by the system afterwards.
    SetProcessDPIAware();
    // Screen readers reach the window's accessible object through COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    struct ComEnd {
        bool started;
        ~ComEnd()
        {
            if (started)
                CoUninitialize();
        }
    } comEnd{SUCCEEDED(com)};

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string exe = Narrow(path);
    const std::string module = exe.substr(exe.find_last_of("/\\") == std::string::npos ? 0 : exe.find_last_of("/\\") + 1);

    Win32Platform platform(instance);
    comp::SetPlatform(&platform);
    struct PlatformReset {
        ~PlatformReset() { comp::SetPlatform(nullptr); }
    } platformReset;
    platform.SetShowCommand(showCommand);
    comp::Application().SetTitle(comp::TApplication::TitleFromExeName(exe));
    platform.SetApplicationTitle(comp::Application().Title());
    host::SetSpokenWords({SpokenValue, MixText});

    const int ppi = Win32Platform::ScreenPixelsPerInch();
    try {
        comp::Application().Initialize();
        comp::Application().SetFormLoader([&](comp::TForm& form) {
            comp::ReadForm(form, EmbeddedFormText(instance), EmbeddedResources(instance));
            form.ScaleForScreen(ppi, [](const comp::TFont& f) { return comp::CurrentPlatform().MeasureText(f, "0").cy; });
        });
        comp::Application().CreateForm(Form1);
    } catch (const std::exception& e) {
        comp::Application().DestroyForms();
        Form1 = nullptr;
        MessageBoxW(nullptr, Widen(comp::StartupErrorText(e, module)).c_str(), L"Application Error",
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return 1;
    }
    comp::Application().Run();

    // The window and its timers go before the process ends; no tick comes after the close.
    comp::Application().DestroyForms();
    Form1 = nullptr;
    return 0;
}

} // namespace win
