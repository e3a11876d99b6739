/*
 * Keeps an image, a painter and a canvas together, so that drawing lands in memory and can be read
 * back. SetSize starts the painter on a fresh image; before that, or when either side is zero, the
 * painter is inactive and drawing does nothing.
 */
#include "TBitmap.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "QtCanvas.h"
#include "QtColors.h"

struct TBitmap::TImpl {
    QImage Image;
    QPalette Palette = QGuiApplication::palette();
    // Declared after the image it paints on, so that it ends before the image goes.
    std::unique_ptr<QPainter> Painter = std::make_unique<QPainter>();
    // Holds references to the painter and the palette, so both must be declared before it.
    QtCanvas Canvas{*Painter, Palette};
};

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return FImpl->Image.width();
}
int TBitmap::Height() const {
    return FImpl->Image.height();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    // The painter must let go of the old image before that image is replaced.
    if (FImpl->Painter->isActive()) FImpl->Painter->end();
    FImpl->Image = QImage(std::max(AWidth, 0), std::max(AHeight, 0), QImage::Format_RGB32);
    if (FImpl->Image.isNull()) return;
    FImpl->Image.fill(Qt::white);
    FImpl->Painter->begin(&FImpl->Image);
}

TCanvas& TBitmap::Canvas() {
    return FImpl->Canvas;
}

TColor TBitmap::Pixel(int X, int Y) const {
    if (!FImpl->Image.valid(X, Y))
        throw std::out_of_range("pixel (" + std::to_string(X) + ", " + std::to_string(Y) +
                                ") outside the bitmap's " + std::to_string(Width()) + " x " +
                                std::to_string(Height()));
    return FromQColor(FImpl->Image.pixelColor(X, Y));
}
