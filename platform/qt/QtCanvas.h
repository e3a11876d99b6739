#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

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
    void Draw(int X, int Y, const TPicture& Picture) override;

  private:
    QColor Resolve(TColor Color) const;
    // The font's colour, kept readable on the brush.
    QColor TextColor() const;
    // Gives the painter the canvas's font, and returns that font's metrics.
    QFontMetrics UseFont();

    QPainter& FPainter;
    const QPalette& FPalette;
};
