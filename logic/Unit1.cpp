// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Unit1.h"

#include "components/SysUtils.h"
#include "logic/Rgb.h"

using namespace comp;

std::int32_t RedValue = 0;
std::int32_t GreenValue = 0;
std::int32_t BlueValue = 0;

TForm1* Form1 = nullptr;

namespace {
// A tick acts only below this value, and steps by this much.
constexpr std::int32_t HoldAt = 250;
constexpr std::int32_t Step = 10;
} // namespace

std::string DecimalText(std::int32_t value) { return std::to_string(value); }

std::string HexText(std::int32_t value) { return HexDigits(static_cast<std::uint32_t>(value)); }

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    RegisterField("Label3", Label3);
    RegisterField("Image1", Image1);
    RegisterField("Label4", Label4);
    RegisterField("Label7", Label7);
    RegisterField("Label10", Label10);
    RegisterField("Label14", Label14);
    RegisterField("Label16", Label16);
    RegisterField("Image2", Image2);
    RegisterField("Label5", Label5);
    RegisterField("Label1", Label1);
    RegisterField("Label11", Label11);
    RegisterField("Label12", Label12);
    RegisterField("Label8", Label8);
    RegisterField("Label2", Label2);
    RegisterField("Label15", Label15);
    RegisterField("Label9", Label9);
    RegisterField("Label6", Label6);
    RegisterField("Label13", Label13);
    RegisterField("Shape1", Shape1);
    RegisterField("Shape2", Shape2);
    RegisterField("Shape3", Shape3);
    RegisterField("ScrollBar1", ScrollBar1);
    RegisterField("ScrollBar2", ScrollBar2);
    RegisterField("ScrollBar3", ScrollBar3);
    RegisterField("CheckBox1", CheckBox1);
    RegisterField("CheckBox2", CheckBox2);
    RegisterField("CheckBox3", CheckBox3);
    RegisterField("CheckBox4", CheckBox4);
    RegisterField("Button1", Button1);
    RegisterField("Timer1", Timer1);
    RegisterField("Timer2", Timer2);
    RegisterField("Timer3", Timer3);
    RegisterField("Timer4", Timer4);

#define BIND(method) RegisterMethod(#method, [this](TObject* sender) { method(sender); })
    BIND(ScrollBar1Change);
    BIND(ScrollBar2Change);
    BIND(ScrollBar3Change);
    BIND(Button1Click);
    BIND(CheckBox1Click);
    BIND(CheckBox2Click);
    BIND(CheckBox3Click);
    BIND(CheckBox4Click);
    BIND(Timer1Timer);
    BIND(Timer2Timer);
    BIND(Timer3Timer);
    BIND(Timer4Timer);
#undef BIND
}

namespace {

TColor MixColour() { return RGB(RedValue, GreenValue, BlueValue); }

TColor PureRed(std::int32_t v) { return RGB(v, 0, 0); }
TColor PureGreen(std::int32_t v) { return RGB(0, v, 0); }
TColor PureBlue(std::int32_t v) { return RGB(0, 0, v); }

// One channel's value and the controls that show it. Built with designated initialisers, so each
// label is named for the text it shows.
struct Channel {
    std::int32_t& value;
    TScrollBar& slider;
    TLabel& decimal;
    TLabel& hex;
    TShape& dot;
    TColor (*pure)(std::int32_t);
};

Channel Red(TForm1& f)
{
    return {.value = RedValue, .slider = *f.ScrollBar1, .decimal = *f.Label1, .hex = *f.Label5, .dot = *f.Shape1,
            .pure = PureRed};
}

Channel Green(TForm1& f)
{
    return {.value = GreenValue, .slider = *f.ScrollBar2, .decimal = *f.Label2, .hex = *f.Label6, .dot = *f.Shape2,
            .pure = PureGreen};
}

Channel Blue(TForm1& f)
{
    return {.value = BlueValue, .slider = *f.ScrollBar3, .decimal = *f.Label3, .hex = *f.Label7, .dot = *f.Shape3,
            .pure = PureBlue};
}

// The channel's two texts and its dot for its value.
void ShowValue(const Channel& c)
{
    c.decimal.SetCaption(DecimalText(c.value));
    c.hex.SetCaption(HexText(c.value));
    c.dot.Brush()->SetColor(c.pure(c.value));
}

// The change reaction of one channel: the slider's position becomes the value, then the mix, the
// two texts and the dot follow it.
void Refresh(const Channel& c, TLabel& mix)
{
    c.value = c.slider.Position();
    mix.SetColor(MixColour());
    ShowValue(c);
}

// A tick of one channel. The mix colour is set before the slider moves: a value that stepped
// past 255 shows its low byte for that instant, and the slider's reaction then sets the clamped
// colour before any paint.
void Climb(const Channel& c, TLabel& mix)
{
    if (c.value >= HoldAt)
        return;
    c.value += Step;
    mix.SetColor(MixColour());
    c.slider.SetPosition(c.value);
}

} // namespace

void TForm1::Loaded()
{
    TForm::Loaded();
    // The values and every display start from the sliders' positions, whatever the description
    // gave the labels, the dots and the colour screen. No handler runs for it: this is the
    // state the window opens in, not a change.
    const Channel channels[] = {Red(*this), Green(*this), Blue(*this)};
    for (const Channel& c : channels)
        c.value = c.slider.Position();
    Label4->SetColor(MixColour());
    for (const Channel& c : channels)
        ShowValue(c);
}

void TForm1::ScrollBar1Change(TObject*) { Refresh(Red(*this), *Label4); }
void TForm1::ScrollBar2Change(TObject*) { Refresh(Green(*this), *Label4); }
void TForm1::ScrollBar3Change(TObject*) { Refresh(Blue(*this), *Label4); }

void TForm1::Button1Click(TObject*)
{
    ScrollBar1->SetPosition(0);
    ScrollBar3->SetPosition(0);
    ScrollBar2->SetPosition(0);
}

void TForm1::CheckBox1Click(TObject*) { Timer1->SetEnabled(CheckBox1->Checked()); }
void TForm1::CheckBox2Click(TObject*) { Timer2->SetEnabled(CheckBox2->Checked()); }
void TForm1::CheckBox3Click(TObject*) { Timer3->SetEnabled(CheckBox3->Checked()); }

void TForm1::CheckBox4Click(TObject*)
{
    const bool on = CheckBox4->Checked();
    Timer1->SetEnabled(on);
    Timer2->SetEnabled(on);
    Timer3->SetEnabled(on);
}

void TForm1::Timer1Timer(TObject*) { Climb(Red(*this), *Label4); }
void TForm1::Timer2Timer(TObject*) { Climb(Green(*this), *Label4); }
void TForm1::Timer3Timer(TObject*) { Climb(Blue(*this), *Label4); }

// Steps all three channels together; nothing in the window enables its timer.
void TForm1::Timer4Timer(TObject*)
{
    if (RedValue >= HoldAt || GreenValue >= HoldAt || BlueValue >= HoldAt)
        return;
    RedValue += Step;
    GreenValue += Step;
    BlueValue += Step;
    Label4->SetColor(MixColour());
    ScrollBar1->SetPosition(RedValue);
    ScrollBar3->SetPosition(BlueValue);
    ScrollBar2->SetPosition(GreenValue);
}
