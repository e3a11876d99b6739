// A window with a fader, pressed once: exits 0 when the press took the handle its first pixel
// toward the pressed point.
#include <fader/FaderWidget.h>

#include <QApplication>
#include <QMouseEvent>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    fader::FaderWidget fader;
    fader.resize(49, 249);
    fader.show();
    const QPointF at(25, 200);
    QMouseEvent press(QEvent::MouseButtonPress, at, fader.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&fader, &press);
    return fader.handleTop() == 1 && fader.targetTop() == 193 ? 0 : 1;
}
