// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window states the golden images show, each set up through the components alone, so that
// any host can put its window into the same state and compare pixels.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "logic/Unit1.h"

namespace golden {

struct WindowState {
    const char* name;
    int ppi;      // the screen density the form is scaled for (96: as designed)
    bool active;  // the window is the active one
    std::function<void(TForm1&)> apply;
};

inline void PrintTo(const WindowState& s, std::ostream* os) { *os << s.name; }

inline void Mix(TForm1& f, int r, int g, int b)
{
    f.ScrollBar1->SetPosition(r);
    f.ScrollBar2->SetPosition(g);
    f.ScrollBar3->SetPosition(b);
}

inline const std::vector<WindowState>& WindowStates()
{
    using namespace comp;
    static const std::vector<WindowState> states = {
        {"start", 96, true, [](TForm1&) {}},
        {"mix_255_0_128", 96, true, [](TForm1& f) { Mix(f, 255, 0, 128); }},
        {"mix_7_200_31", 96, true, [](TForm1& f) { Mix(f, 7, 200, 31); }},
        {"mix_grey_170", 96, true, [](TForm1& f) { Mix(f, 170, 170, 170); }},
        {"hex_one_digit", 96, true, [](TForm1& f) { Mix(f, 10, 11, 15); }},
        {"hex_two_digits", 96, true, [](TForm1& f) { Mix(f, 16, 171, 254); }},
        {"pressed_left_arrow", 96, true,
         [](TForm1& f) {
             f.ScrollBar1->SetPosition(100);
             f.ScrollBar1->MouseDown(6, 6);
         }},
        {"pressed_right_arrow", 96, true,
         [](TForm1& f) { f.ScrollBar2->MouseDown(f.ScrollBar2->Width() - 6, 6); }},
        {"pressed_track_left", 96, true,
         [](TForm1& f) {
             f.ScrollBar3->SetPosition(200);
             f.ScrollBar3->MouseDown(50, 6);
         }},
        {"pressed_track_right", 96, true, [](TForm1& f) { f.ScrollBar1->MouseDown(150, 6); }},
        {"dragged_thumb", 96, true,
         [](TForm1& f) {
             f.ScrollBar2->MouseDown(13 + 6, 6);
             f.ScrollBar2->MouseMove(13 + 6 + 70, 6);
         }},
        {"checked_boxes", 96, true,
         [](TForm1& f) {
             for (TCheckBox* b : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4})
                 b->SetChecked(true);
         }},
        {"pressed_check_box", 96, true, [](TForm1& f) { f.CheckBox2->MouseDown(5, 8); }},
        {"pressed_button", 96, true, [](TForm1& f) { f.Button1->MouseDown(100, 12); }},
        // The window as it opens: active, the focus on the first slider.
        {"opened", 96, true, [](TForm1& f) { f.ScrollBar1->SetFocus(); }},
        {"focus_scroll_bar", 96, true,
         [](TForm1& f) {
             f.ScrollBar2->SetPosition(128);
             f.ScrollBar2->SetFocus();
         }},
        {"focus_check_box", 96, true, [](TForm1& f) { f.CheckBox3->SetFocus(); }},
        {"focus_grey_check_box", 96, true, [](TForm1& f) { f.CheckBox4->SetFocus(); }},
        {"focus_button", 96, true, [](TForm1& f) { f.Button1->SetFocus(); }},
        {"disabled", 96, true,
         [](TForm1& f) {
             f.ScrollBar2->SetPosition(90);
             f.CheckBox2->SetChecked(true);
             for (TWinControl* c : std::initializer_list<TWinControl*>{f.ScrollBar2, f.CheckBox1, f.CheckBox2, f.Button1})
                 c->SetEnabled(false);
         }},
        {"n16_start", 120, true, [](TForm1&) {}},
        // As it opens on a screen of 120 pixels per inch.
        {"n16_opened", 120, true, [](TForm1& f) { f.ScrollBar1->SetFocus(); }},
        {"n16_mix_focus", 120, true,
         [](TForm1& f) {
             Mix(f, 255, 171, 9);
             f.CheckBox1->SetChecked(true);
             f.Button1->SetFocus();
             f.ScrollBar3->MouseDown(f.ScrollBar3->Width() - 6, 6);
         }},
        {"n20_start", 192, true, [](TForm1& f) { f.CheckBox4->SetFocus(); }},
        // Only the renderer's: while the window is inactive no focus marks show.
        {"inactive_focus_button", 96, false, [](TForm1& f) { f.Button1->SetFocus(); }},
        {"inactive_focus_scroll_bar", 96, false, [](TForm1& f) { f.ScrollBar1->SetFocus(); }},
    };
    return states;
}

} // namespace golden
