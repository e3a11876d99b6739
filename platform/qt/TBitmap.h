#pragma once

#include <memory>

#include "TCanvas.h"

// An image in memory with a canvas to draw on it: how controls are drawn off screen, to be
// read back pixel by pixel.
class TBitmap final {
  public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    // A new size starts out white. Sizes below zero are taken as zero.
    void SetSize(int AWidth, int AHeight);

    TCanvas& Canvas();
    // The colour of one pixel; throws std::out_of_range outside the image.
    TColor Pixel(int X, int Y) const;

  private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
