// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Graphics.h"

#include <map>

#include "components/Classes.h"
#include "components/SysUtils.h"

namespace comp {

// The default scheme: what a host without a colour scheme of its own shows, so the look stays
// the same whatever desktop theme is running.
TRgb DefaultSchemeColor(int index)
{
    switch (index) {
    case 0: return {200, 200, 200};   // scroll bar
    case 1: return {0, 0, 0};         // background
    case 2: return {153, 180, 209};   // active caption
    case 3: return {191, 205, 219};   // inactive caption
    case 4: return {240, 240, 240};   // menu
    case 5: return {255, 255, 255};   // window
    case 6: return {100, 100, 100};   // window frame
    case 7: return {0, 0, 0};         // menu text
    case 8: return {0, 0, 0};         // window text
    case 9: return {0, 0, 0};         // caption text
    case 10: return {180, 180, 180};  // active border
    case 11: return {244, 247, 252};  // inactive border
    case 12: return {171, 171, 171};  // application workspace
    case 13: return {0, 120, 215};    // highlight
    case 14: return {255, 255, 255};  // highlight text
    case 15: return {240, 240, 240};  // button face
    case 16: return {160, 160, 160};  // button shadow
    case 17: return {109, 109, 109};  // grey text
    case 18: return {0, 0, 0};        // button text
    case 19: return {0, 0, 0};        // inactive caption text
    case 20: return {255, 255, 255};  // button highlight
    case 21: return {105, 105, 105};  // 3D dark shadow
    case 22: return {227, 227, 227};  // 3D light
    case 23: return {0, 0, 0};        // info text
    case 24: return {255, 255, 225};  // info background
    case 26: return {0, 102, 204};    // hot light
    case 27: return {185, 209, 234};  // gradient active caption
    case 28: return {215, 228, 242};  // gradient inactive caption
    case 29: return {0, 120, 215};    // menu highlight
    case 30: return {240, 240, 240};  // menu bar
    default: return {0, 0, 0};
    }
}

namespace {

const std::map<std::string, TColor>& ColorNames()
{
    static const std::map<std::string, TColor> names = {
        {"clBlack", clBlack}, {"clRed", clRed}, {"clLime", clLime}, {"clBlue", clBlue},
        {"clWhite", clWhite}, {"clMaroon", 0x000080}, {"clGreen", 0x008000},
        {"clOlive", 0x008080}, {"clNavy", 0x800000}, {"clPurple", 0x800080},
        {"clTeal", 0x808000}, {"clGray", 0x808080}, {"clSilver", 0xC0C0C0},
        {"clYellow", 0x00FFFF}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
        {"clScrollBar", SystemColor(0)}, {"clBackground", SystemColor(1)},
        {"clActiveCaption", SystemColor(2)}, {"clInactiveCaption", SystemColor(3)},
        {"clMenu", SystemColor(4)}, {"clWindow", clWindow}, {"clWindowFrame", SystemColor(6)},
        {"clMenuText", SystemColor(7)}, {"clWindowText", clWindowText},
        {"clCaptionText", SystemColor(9)}, {"clActiveBorder", SystemColor(10)},
        {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", SystemColor(12)},
        {"clHighlight", clHighlight}, {"clHighlightText", SystemColor(14)},
        {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", SystemColor(17)},
        {"clBtnText", clBtnText}, {"clInactiveCaptionText", SystemColor(19)},
        {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight}, {"clInfoText", SystemColor(23)}, {"clInfoBk", SystemColor(24)},
        {"clHotLight", SystemColor(26)}, {"clGradientActiveCaption", SystemColor(27)},
        {"clGradientInactiveCaption", clGradientInactiveCaption},
        {"clMenuHighlight", SystemColor(29)}, {"clMenuBar", SystemColor(30)},
    };
    return names;
}

unsigned decodes = 0;

} // namespace

bool IdentToColor(const std::string& ident, TColor& out)
{
    auto it = ColorNames().find(ident);
    if (it == ColorNames().end())
        return false;
    out = it->second;
    return true;
}

int TFont::Size(int pixelsPerInch) const { return -MulDiv(height_, 72, pixelsPerInch); }

void TFont::SetSize(int points, int pixelsPerInch) { SetHeight(-MulDiv(points, pixelsPerInch, 72)); }

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

#define COMP_FONT_SETTER(Setter, member)   \
    void TFont::Setter(decltype(member) v) \
    {                                      \
        if (member == v)                   \
            return;                        \
        member = v;                        \
        Changed();                         \
    }
COMP_FONT_SETTER(SetHeight, height_)
COMP_FONT_SETTER(SetColor, color_)
COMP_FONT_SETTER(SetStyle, style_)
COMP_FONT_SETTER(SetCharset, charset_)
#undef COMP_FONT_SETTER

void TFont::SetName(const std::string& v)
{
    if (name_ == v)
        return;
    name_ = v;
    Changed();
}

void TFont::Assign(const TFont& other)
{
    if (*this == other)
        return;
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    charset_ = other.charset_;
    Changed();
}

void TBrush::SetColor(TColor v)
{
    if (color_ == v)
        return;
    color_ = v;
    if (OnChange)
        OnChange();
}

void TBrush::SetStyle(TBrushStyle v)
{
    if (style_ == v)
        return;
    style_ = v;
    if (OnChange)
        OnChange();
}

void TPen::SetColor(TColor v)
{
    if (color_ == v)
        return;
    color_ = v;
    if (OnChange)
        OnChange();
}

void TPen::SetWidth(int v)
{
    if (v < 0)
        v = 0;
    if (width_ == v)
        return;
    width_ = v;
    if (OnChange)
        OnChange();
}

void TPen::SetStyle(TPenStyle v)
{
    if (style_ == v)
        return;
    style_ = v;
    if (OnChange)
        OnChange();
}

void TJPEGImage::LoadFromMemory(const std::uint8_t* data, std::size_t size)
{
    image_ = std::make_shared<const DecodedImage>(DecodeJpeg(data, size));
    ++decodes;
}

unsigned TJPEGImage::DecodeCount() { return decodes; }

void TPicture::SetGraphic(std::unique_ptr<TJPEGImage> g)
{
    graphic_ = std::move(g);
    if (OnChange)
        OnChange();
}

} // namespace comp
