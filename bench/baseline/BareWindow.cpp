// Baseline (a): the barest Qt Widgets window, gone after its first frame.
#include <QApplication>
#include <QWidget>

#include "FirstFrame.h"

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    QWidget Window;
    Window.resize(481, 399);
    QuitAfterFirstFrame(Window);
    Window.show();
    return QApplication::exec();
}
