// A window with a fader, as an application uses it: a level set from code shows at once and a
// resize keeps it; a press then only starts the held-off travel. Exits 0 when all of that holds.
#include <fader/FaderWidget.h>

#include <QApplication>
#include <QMouseEvent>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    fader::FaderWidget fader;
    fader.resize(49, 249);
    fader.setValue(-20);
    fader.show();
    fader.resize(49, 500);
    const QPointF at(25, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, fader.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&fader, &press);
    return fader.value() == -20 && fader.isPressed() && fader.isTicking() ? 0 : 1;
}
