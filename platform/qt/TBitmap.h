#pragma once

#include <memory>

#include <string>

#include "TCanvas.h"

class QImage;

// An image in memory with a canvas to draw on it: how controls are drawn off screen, and how
// pictures are held.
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

    // Reads an image file, or a resource with a path beginning ":/"; throws std::runtime_error,
    // and keeps the picture it had, when the file cannot be read as an image.
    void LoadFromFile(const std::string& Path);

    const QImage& Image() const;

  private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
