// An application that links the Quick fader's library itself and reads the default level of a
// FaderItem: exits 0 when it starts, that is, when the installed library is found at run time.
#include <fader/FaderItem.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    fader::FaderItem fader;
    fader.setValue(-30);
    return fader.value() == -30 && fader.from() == -72 ? 0 : 1;
}
