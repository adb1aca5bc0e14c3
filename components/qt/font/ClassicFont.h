// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the classic bitmap face "MS Sans Serif", measured and drawn the way the window's
// layout expects: one of the face's pixel strikes, bold simulated by drawing every glyph twice,
// no antialiasing. Qt's own font stack cannot do this: fontconfig hides bitmap faces,
// QFontDatabase registers only one strike of this face and never synthesises bold.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

class QColor;
class QPainter;

namespace comp::qt {

namespace detail {
struct Strike;
}

// A font as the window asks for it: Height as in a classic font request (negative = character
// height in pixels without internal leading, positive = cell height, 0 = the default size) and
// the weight.
struct FontSpec {
    int height = 0;
    bool bold = false;

    friend auto operator<=>(const FontSpec&, const FontSpec&) = default;
};

// One pixel strike of the face, with the metrics the strike choice is made on.
struct StrikeMetrics {
    int pixelSize = 0;        // the strike's size: its cell (line) height
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  // room above the capitals inside the cell
    int characterHeight = 0;  // pixelSize - internalLeading: what a negative Height asks for

    friend bool operator==(const StrikeMetrics&, const StrikeMetrics&) = default;
};

// GUI thread only; needs a QGuiApplication. Instances live until the application object is
// destroyed.
class ClassicFont {
public:
    // The font for a request, made once and cached.
    static const ClassicFont& get(int height, bool bold);
    static const ClassicFont& get(FontSpec key) { return get(key.height, key.bold); }

    // The face's strikes, smallest first.
    static QList<StrikeMetrics> strikes();
    // The strike a Height maps to (see the rule in ClassicFont.cpp).
    static StrikeMetrics strikeFor(int height);
    // The face as compiled into the program (the installed fonts-wine file, byte for byte).
    static QByteArray faceData();

    ClassicFont(const ClassicFont&) = delete;
    ClassicFont& operator=(const ClassicFont&) = delete;
    ~ClassicFont();

    FontSpec key() const { return key_; }
    const StrikeMetrics& strike() const;

    // Width: the widest line, each glyph's advance + 1 when bold and + 1 overhang per line;
    // height: lines * lineHeight(). Lines are split on '\n' ('\r' is ignored), a tab is as wide
    // as 8 spaces, '&' is an ordinary character. A text with no visible width (the empty text
    // included) measures as one space.
    QSize textSize(const QString& text) const;
    int lineHeight() const;
    int ascent() const;

    // Draws `text` (same layout as textSize) with the top-left of its first line box at
    // `topLeft`: pixels of the glyphs get exactly `colour`, nothing else is touched.
    void drawText(QPainter& p, QPoint topLeft, const QString& text, const QColor& colour) const;

private:
    ClassicFont(FontSpec key, std::shared_ptr<detail::Strike> strike);

    struct Line;
    QList<Line> layout(const QString& text) const;

    FontSpec key_;
    std::shared_ptr<detail::Strike> strike_;
};

} // namespace comp::qt
