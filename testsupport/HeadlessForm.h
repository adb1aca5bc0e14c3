// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh main window per test, built from the real form description on the headless platform
// with a virtual clock, plus a log of what each handler and control write.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "components/FormReader.h"
#include "logic/Unit1.h"

namespace testing_support {

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw comp::EReadError("no such resource: " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string FormText() { return ReadFileText(std::string(RGB_SOURCE_DIR) + "/logic/Form1.frm"); }

inline comp::ResourceLoader SourceTreeResources()
{
    return [](const std::string& name) { return ReadFileBytes(std::string(RGB_SOURCE_DIR) + "/resources/" + name); };
}

inline std::string Hex6(comp::TColor c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", c);
    return buf;
}

// The main form read from `text` on `platform`, both installed as the program installs them
// (the channel values back at 0); `prepare` runs on the read form before it becomes the main
// form. When the read or `prepare` throws, nothing stays installed: no destructor runs for a
// constructor that throws, and the platform must not outlive it.
inline std::unique_ptr<TForm1> InstallMainForm(
    comp::Platform& platform, const std::string& text, const std::function<void(TForm1&)>& prepare = {})
{
    comp::SetPlatform(&platform);
    RedValue = GreenValue = BlueValue = 0;
    auto form = std::make_unique<TForm1>(nullptr);
    try {
        comp::ReadForm(*form, text, SourceTreeResources());
        if (prepare)
            prepare(*form);
    } catch (...) {
        form.reset();
        comp::SetPlatform(nullptr);
        throw;
    }
    comp::Application().SetMainForm(form.get());
    ::Form1 = form.get();
    return form;
}

// Takes down what InstallMainForm installed, the form before its platform.
inline void RemoveMainForm(std::unique_ptr<TForm1>& form)
{
    comp::Application().SetMainForm(nullptr);
    ::Form1 = nullptr;
    form.reset();
    comp::SetPlatform(nullptr);
}

// Logs what a control shows each time it is marked for repainting; repeated identical entries
// (one write marks old and new rectangles) collapse into one.
class LogBackend : public comp::ControlBackend {
public:
    LogBackend(comp::TControl* c, std::vector<std::string>* log) : control_(c), log_(log) {}
    void InvalidateRect(const comp::TRect&) override
    {
        std::string e = control_->Name() + ":" + Describe();
        if (log_->empty() || log_->back() != e)
            log_->push_back(e);
    }

private:
    std::string Describe() const
    {
        if (auto* l = dynamic_cast<comp::TLabel*>(control_))
            return l->Caption().empty() ? "color=" + Hex6(l->Color()) : "caption=" + l->Caption();
        if (auto* s = dynamic_cast<comp::TShape*>(control_))
            return "brush=" + Hex6(s->Brush()->Color());
        return "?";
    }
    comp::TControl* control_;
    std::vector<std::string>* log_;
};

struct HeadlessForm {
    comp::HeadlessPlatform platform;
    std::unique_ptr<TForm1> form;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<LogBackend>> backends;

    HeadlessForm() : HeadlessForm(FormText()) {}
    // Built from another description (the real one edited by a test).
    explicit HeadlessForm(const std::string& text) : form(InstallMainForm(platform, text))
    {
        comp::Application().SetTitle("Rgbmodel");
    }
    ~HeadlessForm() { RemoveMainForm(form); }

    // Starts logging writes: the graphic controls' repaint marks and each slider's change
    // handler (with the position it saw).
    void StartLog()
    {
        for (comp::TControl* c : form->Controls()) {
            if (c->IsWindowed())
                continue;
            backends.push_back(std::make_unique<LogBackend>(c, &log));
            c->AttachBackend(backends.back().get());
        }
        for (comp::TScrollBar* sb : {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3}) {
            auto inner = sb->OnChange;
            sb->OnChange = [this, sb, inner](comp::TObject* s) {
                log.push_back(sb->Name() + "Change(" + std::to_string(sb->Position()) + ")");
                inner(s);
            };
        }
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    comp::VirtualTimerService& Clock() { return platform.timers; }

    // The mix colour and the channel displays agree with the three values.
    std::string Display() const
    {
        return std::to_string(RedValue) + "," + std::to_string(GreenValue) + "," + std::to_string(BlueValue)
            + " mix=" + Hex6(form->Label4->Color()) + " " + form->Label1->Caption() + "/" + form->Label5->Caption()
            + " " + form->Label2->Caption() + "/" + form->Label6->Caption() + " " + form->Label3->Caption() + "/"
            + form->Label7->Caption();
    }
};

} // namespace testing_support
