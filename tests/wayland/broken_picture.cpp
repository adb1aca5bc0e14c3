// SPDX-License-Identifier: GPL-3.0-or-later
// The program with its monitor picture gone, as a broken build would be: it must show the
// start-up error box and exit 1. The box's text is that of the kept image box_startup_error.png.
#include "components/FormReader.h"
#include "qt/Program.h"

int main(int argc, char**)
{
    static char name[] = "rgbmodel";
    char* args[] = {name, nullptr};
    qt::ProgramHooks hooks;
    hooks.resources = [](const std::string& picture) -> std::vector<std::uint8_t> {
        if (picture == "monitor.jpg")
            throw comp::EReadError("the embedded resource monitor.jpg is missing, and the program cannot show its window without it");
        return qt::EmbeddedResources()(picture);
    };
    return qt::RunProgram(argc > 0 ? 1 : 0, args, hooks);
}
