// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bare form of the tests' own on the headless platform, for rules that need only a control or
// two; the real window comes from testsupport/HeadlessForm.h.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "components/ExtCtrls.h"
#include "components/Forms.h"
#include "components/StdCtrls.h"
#include "support/RowName.h"

namespace component_tests {

using Log = std::vector<std::string>;

class TTestForm : public comp::TForm {
public:
    TTestForm() : comp::TForm(nullptr) {}
    const char* ClassName() const override { return "TTestForm"; }
    using comp::TForm::RegisterMethod;
};

// Fresh platform, clock and form per test. The form is the application's main form, so an
// exception shown from a handler cancels its mouse capture as in the program.
class Headless : public testing::Test {
protected:
    Headless()
    {
        comp::SetPlatform(&platform);
        comp::Application().SetTitle("Rgbmodel");
        comp::Application().SetMainForm(form.get());
    }
    ~Headless() override
    {
        comp::Application().SetMainForm(nullptr);
        form.reset(); // its timers stop on this platform's clock
        comp::SetPlatform(nullptr);
    }

    comp::VirtualTimerService& Clock() { return platform.timers; }
    Log TakeLog() { return std::exchange(log, {}); }

    comp::HeadlessPlatform platform;
    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>();
    Log log;
};

using testing_support::PrintTo;
using testing_support::RowName;

} // namespace component_tests
