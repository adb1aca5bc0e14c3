// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Program.h"

#include <objbase.h>

#include "host/Accessible.h"
#include "host/Clipboard.h"
#include "host/Program.h"
#include "logic/ColourCode.h"
#include "logic/Spoken.h"
#include "win32/app/Resources.h"
#include "win32/app/Win32Platform.h"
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
    Win32Platform platform(instance);
    host::Program program(platform, Narrow(path));
    platform.SetShowCommand(showCommand);
    platform.SetApplicationTitle(comp::Application().Title());
    host::SetSpokenWords({SpokenValue, MixText});
    host::SetClipboardWords({CopyCode, PasteCode, SpokenCopied, SpokenPasted});

    const host::ResourceTable files = EmbeddedFiles(instance);
    const host::FormSource source{[files] { return files.FormText(); }, files.Pictures(),
                                  Win32Platform::ScreenPixelsPerInch()};
    const auto box = [](const std::string& caption, const std::string& text) {
        MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    };
    if (!program.CreateMainForm(Form1, source, box))
        return 1;
    program.Run();
    return 0;
}

} // namespace win
