// SPDX-License-Identifier: GPL-3.0-or-later
// The face is read straight from its tables; FreeType reads the same embedded bytes. Every
// character of Latin and Cyrillic the face maps must come out of Draw with FreeType's pixels and
// out of Measure with FreeType's advance, in each strike.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "render/ClassicFace.h"

namespace {

constexpr render::Pixel kBackground = render::MakePixel(0x12, 0x34, 0x56);
constexpr render::Pixel kInk = render::MakePixel(0xFE, 0xDC, 0x01);
constexpr int kAtX = 8, kAtY = 4;

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

class AgainstFreeType : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        ASSERT_EQ(FT_New_Memory_Face(library_, render::ClassicFont::FaceData(),
                                     static_cast<FT_Long>(render::ClassicFont::FaceSize()), 0, &face_),
                  0);
    }
    void TearDown() override
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

TEST_P(AgainstFreeType, MappedCharactersHaveFreeTypesPixelsAndAdvance)
{
    const render::ClassicFont& font = render::ClassicFont::Get(GetParam(), false);
    const int ppem = font.Strike().pixelSize;
    int strike = -1;
    for (int i = 0; i < face_->num_fixed_sizes; ++i)
        if (face_->available_sizes[i].y_ppem / 64 == ppem)
            strike = i;
    ASSERT_GE(strike, 0) << "FreeType knows no " << ppem << " px strike";
    ASSERT_EQ(FT_Select_Size(face_, strike), 0);

    int compared = 0;
    for (char32_t c = 0x21; c < 0x500; ++c) {
        const FT_UInt glyph = FT_Get_Char_Index(face_, c);
        if (glyph == 0)
            continue;
        ASSERT_EQ(FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0) << std::hex << unsigned(c);
        const FT_GlyphSlot slot = face_->glyph;
        const int advance = static_cast<int>(slot->advance.x >> 6);
        const std::string text = Utf8(c);
        const int width = advance + 16, height = font.LineHeight() + 8;

        render::Framebuffer expected(width, height), drawn(width, height);
        std::fill(expected.Data(), expected.Data() + width * height, kBackground);
        std::fill(drawn.Data(), drawn.Data() + width * height, kBackground);
        const FT_Bitmap& bm = slot->bitmap;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
                const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] & (0x80 >> (x % 8))) != 0 : row[x] >= 128;
                const int px = kAtX + slot->bitmap_left + static_cast<int>(x);
                const int py = kAtY + font.Ascent() - slot->bitmap_top + static_cast<int>(y);
                if (ink && px >= 0 && py >= 0 && px < width && py < height)
                    expected.Row(py)[px] = kInk;
            }
        render::Canvas canvas(drawn);
        font.Draw(canvas, kAtX, kAtY, text, kInk);

        ASSERT_TRUE(std::equal(drawn.Data(), drawn.Data() + width * height, expected.Data())) << "U+" << std::hex << unsigned(c);
        if (advance > 0) {
            EXPECT_EQ(font.Measure(text).width, advance) << "U+" << std::hex << unsigned(c);
        }
        ++compared;
    }
    EXPECT_GT(compared, 300) << "Latin and Cyrillic";
}

INSTANTIATE_TEST_SUITE_P(Strikes, AgainstFreeType, testing::Values(-10, -13, -16),
                         [](const auto& row) { return "Height" + std::to_string(row.param).replace(0, 1, "Minus"); });

} // namespace
