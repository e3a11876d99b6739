#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <optional>

#include "TCanvas.h"

// A canvas that draws through a painter that someone else begins and ends; while the painter
// is not active it draws nothing.
class QtCanvas final : public TCanvas {
  public:
    QtCanvas(QPainter& Painter, const QPalette& Palette);

    void Rectangle(int X1, int Y1, int X2, int Y2) override;
    void TextOut(int X, int Y, const std::string& Text) override;
    int TextHeight(const std::string& Text) override;
    void FillRect(const TRect& Rect) override;
    void TextInRect(const TRect& Rect, const std::string& Text, TTextWrap Wrap) override;
    void Draw(int X, int Y, const TBitmap& Picture) override;

    // The painter has ended and begun again, and so forgotten the font it was given.
    void PainterRestarted() { FFontGiven = false; }

  private:
    QColor Resolve(TColor Color) const;
    // Gives the painter the canvas's font, and returns that font's metrics.
    const QFontMetrics& UseFont();

    QPainter& FPainter;
    const QPalette& FPalette;
    // Qt's form of the font last used, kept because looking a font up is slow.
    TFont FConvertedFont;
    QFont FQtFont;
    std::optional<QFontMetrics> FMetrics;
    bool FFontGiven = false;
};
