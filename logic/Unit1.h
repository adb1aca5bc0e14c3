// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour-mixing logic: three channel values and the handlers of the main window (here),
// what a screen reader hears of the lesson (Spoken.h), the colour codes a copy writes and a
// paste takes (ColourCode.h), and the main window's description (Form1.frm) every edition reads.
// The hosts reach the spoken words and the codes only through what each edition installs at
// start-up.
//
// The sliders are the source of truth. Once the form is read, every display starts from them; then
// a slider's change handler copies its position into the channel value and refreshes the mix
// colour (Label4), the channel's decimal and hexadecimal texts and its dot; the reset and the
// timer ticks only move sliders (and the tick sets the mix colour first) and let that reaction
// do the refreshing. Runs on the component layer alone: no window is needed.
#include <cstdint>
#include <string>

#include "components/ExtCtrls.h"
#include "components/Forms.h"
#include "components/StdCtrls.h"

// The channel values, 0 at start; between handlers each equals its slider's position.
extern std::int32_t RedValue;
extern std::int32_t GreenValue;
extern std::int32_t BlueValue;

// "0", "7", "255": base 10, digits only.
std::string DecimalText(std::int32_t value);
// "0", "A", "10", "FF": base 16, uppercase, no prefix, no leading zeros.
std::string HexText(std::int32_t value);

class TForm1 : public comp::TForm {
public:
    explicit TForm1(comp::TComponent* owner);
    const char* ClassName() const override { return "TForm1"; }

    comp::TLabel* Label3 = nullptr;
    comp::TImage* Image1 = nullptr;
    comp::TLabel* Label4 = nullptr;
    comp::TLabel* Label7 = nullptr;
    comp::TLabel* Label10 = nullptr;
    comp::TLabel* Label14 = nullptr;
    comp::TLabel* Label16 = nullptr;
    comp::TImage* Image2 = nullptr;
    comp::TLabel* Label5 = nullptr;
    comp::TLabel* Label1 = nullptr;
    comp::TLabel* Label11 = nullptr;
    comp::TLabel* Label12 = nullptr;
    comp::TLabel* Label8 = nullptr;
    comp::TLabel* Label2 = nullptr;
    comp::TLabel* Label15 = nullptr;
    comp::TLabel* Label9 = nullptr;
    comp::TLabel* Label6 = nullptr;
    comp::TLabel* Label13 = nullptr;
    comp::TShape* Shape1 = nullptr;
    comp::TShape* Shape2 = nullptr;
    comp::TShape* Shape3 = nullptr;
    comp::TScrollBar* ScrollBar1 = nullptr;
    comp::TScrollBar* ScrollBar2 = nullptr;
    comp::TScrollBar* ScrollBar3 = nullptr;
    comp::TCheckBox* CheckBox1 = nullptr;
    comp::TCheckBox* CheckBox2 = nullptr;
    comp::TCheckBox* CheckBox3 = nullptr;
    comp::TCheckBox* CheckBox4 = nullptr;
    comp::TButton* Button1 = nullptr;
    comp::TTimer* Timer1 = nullptr;
    comp::TTimer* Timer2 = nullptr;
    comp::TTimer* Timer3 = nullptr;
    comp::TTimer* Timer4 = nullptr;

    // Once the description is read: each channel value takes its slider's position, and the
    // colour screen, the value texts and the dots show them.
    void Loaded() override;

    void ScrollBar1Change(comp::TObject* Sender);
    void ScrollBar2Change(comp::TObject* Sender);
    void ScrollBar3Change(comp::TObject* Sender);
    void Button1Click(comp::TObject* Sender);
    void CheckBox1Click(comp::TObject* Sender);
    void CheckBox2Click(comp::TObject* Sender);
    void CheckBox3Click(comp::TObject* Sender);
    void CheckBox4Click(comp::TObject* Sender);
    void Timer1Timer(comp::TObject* Sender);
    void Timer2Timer(comp::TObject* Sender);
    void Timer3Timer(comp::TObject* Sender);
    void Timer4Timer(comp::TObject* Sender);
};

extern TForm1* Form1;
