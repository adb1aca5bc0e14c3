// SPDX-License-Identifier: GPL-3.0-or-later
// Program file names and the application titles they give, shared by the tests of every
// platform's lower-casing (the C library's by default, Qt's in the Qt host).
#pragma once
#include <ostream>

struct TitleCase {
    const char* name;
    const char* path;
    const char* title;
};

inline void PrintTo(const TitleCase& row, std::ostream* os) { *os << row.name; }

inline constexpr TitleCase kTitleCases[] = {
    {"bare_lower_case", "rgbmodel", "rgbmodel"},
    {"unix_path_upper_case_many_dots", "/usr/bin/ABC.DEF.EXE", "Abc"},
    {"windows_path_mixed_case", "C:\\x\\MyProg.exe", "Myprog"},
    {"relative_with_dot_folder", "./build.dir/rgbmodel", "rgbmodel"},
    {"cyrillic", "/opt/цвет/МОДЕЛЬ.bin", "Модель"},
    {"cyrillic_lower_case", "модель", "модель"},
    {"cyrillic_beyond_the_basic_block", "ҐЄЇЎ", "Ґєїў"},
    {"first_character_left_as_it_is", "rGBMODEL", "rgbmodel"},
    {"latin1_umlauts", "aÄÖÜ", "aäöü"},
    {"first_umlaut_kept_upper", "ÄÖÜ.exe", "Äöü"},
    {"greek", "ΑΒΓ", "Αβγ"},
    {"latin_extended_and_armenian", "xŁŐԱ", "xłőա"},
    {"beyond_the_basic_plane", "x\U00010400", "x\U00010428"},
    {"digits_and_signs_untouched", "R-G_B 2", "R-g_b 2"},
    {"empty_name", "/usr/bin/.hidden", ""},
};
