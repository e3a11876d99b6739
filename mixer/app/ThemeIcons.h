#pragma once

#include <QIcon>
#include <QQuickImageProvider>

namespace mixer {

// The desktop's icons by their theme names, as "image://icon/NAME" for the strips: a device's
// or an application's icon where the server gives its name.
class ThemeIcons final : public QQuickImageProvider {
  public:
    ThemeIcons() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}

    QPixmap requestPixmap(const QString& name, QSize* size, const QSize& wanted) override {
        const QSize side = wanted.isValid() ? wanted : QSize(24, 24);
        const QPixmap icon = QIcon::fromTheme(name).pixmap(side);
        if (size) *size = icon.size();
        return icon;
    }
};

}  // namespace mixer
