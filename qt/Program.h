// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and end of the program: the application object, the main window built from its form
// description, the message loop, the start-up error box and the exit code.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/FormReader.h"
#include "components/SysUtils.h"
#include "logic/Unit1.h"

namespace qt {

// The form description and the pictures carried inside the program.
std::string EmbeddedFormText();
comp::ResourceLoader EmbeddedResources();

// Builds Form1 from a form description, scaled for the screen's density when `screenPpi` is not
// zero. Throws what the reader or a picture decoder raised.
std::unique_ptr<TForm1> CreateMainForm(const std::string& formText, const comp::ResourceLoader& resources,
                                       int screenPpi);

struct ProgramHooks {
    // Replace the embedded form description or pictures (fault injection in tests). Called only
    // while the form is read, on the thread that runs the program (with either set, the form is
    // not built ahead on a thread of its own).
    std::function<std::string()> formText;
    comp::ResourceLoader resources;
    // Called instead of showing the start-up error box.
    std::function<void(const std::string& caption, const std::string& text)> startupErrorBox;
    // Called once the main window is shown, before the loop runs (tests drive it from here).
    std::function<void()> started;
};

// The whole program: returns 0 after the main window was closed, 1 after a start-up error.
int RunProgram(int argc, char** argv, const ProgramHooks& hooks = {});

} // namespace qt
