// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours, fonts, brushes, pens and pictures of the component layer. Plain C++.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/jpeg/JpegDecoder.h"

namespace comp {

// A colour is either fixed (0x00BBGGRR: red in the low byte) or names a system colour by its
// index (top byte 0xFF). System colours are resolved only when something is painted.
using TColor = std::uint32_t;

constexpr TColor SystemColorFlag = 0xFF000000u;
constexpr TColor SystemColor(int index) { return SystemColorFlag | static_cast<TColor>(index); }
constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000u) == SystemColorFlag; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clGradientInactiveCaption = SystemColor(28);

struct TRgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// The colours of the default scheme by system colour index (black for an unknown index).
// ColorToRGB (Platform.h) resolves system colours through the platform, which keeps this
// scheme unless its host has one of its own.
TRgb DefaultSchemeColor(int index);

// Looks up a colour by its identifier ("clRed", "clBtnShadow"); false when unknown.
bool IdentToColor(const std::string& ident, TColor& out);

enum class TFontStyle : unsigned { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

// A font description. A negative Height is the character height in pixels; OnChange lets the
// owner repaint or re-measure when any attribute really changes.
class TFont {
public:
    const std::string& Name() const { return name_; }
    int Height() const { return height_; }
    TColor Color() const { return color_; }
    bool Bold() const { return style_ & unsigned(TFontStyle::Bold); }
    unsigned Style() const { return style_; }
    int Charset() const { return charset_; }
    // Size in points for a screen of the given density (classic rule: -Height * 72 / ppi).
    int Size(int pixelsPerInch) const;

    void SetName(const std::string& v);
    void SetHeight(int v);
    void SetColor(TColor v);
    void SetStyle(unsigned v);
    void SetCharset(int v);
    void SetSize(int points, int pixelsPerInch);
    void Assign(const TFont& other);

    std::function<void()> OnChange;

    friend bool operator==(const TFont& a, const TFont& b)
    {
        return a.name_ == b.name_ && a.height_ == b.height_ && a.color_ == b.color_
            && a.style_ == b.style_ && a.charset_ == b.charset_;
    }

private:
    void Changed();
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    unsigned style_ = 0;
    int charset_ = 1; // DEFAULT_CHARSET
};

enum class TBrushStyle { Solid, Clear };
enum class TPenStyle { Solid, Clear };

class TBrush {
public:
    TColor Color() const { return color_; }
    TBrushStyle Style() const { return style_; }
    void SetColor(TColor v);
    void SetStyle(TBrushStyle v);
    std::function<void()> OnChange;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = TBrushStyle::Solid;
};

class TPen {
public:
    TColor Color() const { return color_; }
    int Width() const { return width_; }
    TPenStyle Style() const { return style_; }
    void SetColor(TColor v);
    void SetWidth(int v);
    void SetStyle(TPenStyle v);
    std::function<void()> OnChange;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = TPenStyle::Solid;
};

// A JPEG picture: the compressed bytes and the image decoded from them. Decoding happens once,
// when the data is loaded, so a broken picture fails while the window is being built and never
// on a repaint.
class TJPEGImage {
public:
    void LoadFromMemory(const std::uint8_t* data, std::size_t size); // throws EJPEG
    int Width() const { return image_->width; }
    int Height() const { return image_->height; }
    const DecodedImage& Image() const { return *image_; }
    // The same image, kept alive for as long as the holder needs it, even past this object or a
    // later load (a painter's stretched copy holds it so, which keeps its address this picture's
    // alone).
    std::shared_ptr<const DecodedImage> SharedImage() const { return image_; }
    bool Empty() const { return image_->width == 0; }
    // How many times a picture has been decoded in this process (each should be decoded once).
    static unsigned DecodeCount();

private:
    std::shared_ptr<const DecodedImage> image_ = std::make_shared<const DecodedImage>();
};

class TPicture {
public:
    const TJPEGImage* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TJPEGImage> g);
    std::function<void()> OnChange;

private:
    std::unique_ptr<TJPEGImage> graphic_;
};

} // namespace comp
