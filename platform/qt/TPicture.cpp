/*
 * Holds one decoded image, which is a null image of zero width and height until a file has been
 * loaded.
 */
#include "TPicture.h"

#include <QImage>
#include <stdexcept>

TPicture::TPicture() : FImage(std::make_unique<QImage>()) {}

// Defined here because deleting the image needs the full QImage type, which the header only
// declares.
TPicture::~TPicture() = default;

int TPicture::Width() const {
    return FImage->width();
}
int TPicture::Height() const {
    return FImage->height();
}

void TPicture::LoadFromFile(const std::string& Path) {
    QImage Loaded(QString::fromStdString(Path));
    if (Loaded.isNull()) throw std::runtime_error("cannot read an image from " + Path);
    // Drawn as it is kept: converted once, not on every paint.
    *FImage = Loaded.convertToFormat(QImage::Format_RGB32);
}

const QImage& TPicture::Image() const {
    return *FImage;
}
