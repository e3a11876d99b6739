#pragma once

#include <memory>
#include <string>

class QImage;

// An image read from a file, to be shown: what an image control draws.
class TPicture final {
  public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    int Width() const;
    int Height() const;

    // Reads an image file, or a resource with a path beginning ":/"; throws std::runtime_error,
    // and keeps the picture it had, when the file cannot be read as an image.
    void LoadFromFile(const std::string& Path);

    const QImage& Image() const;

  private:
    std::unique_ptr<QImage> FImage;
};
