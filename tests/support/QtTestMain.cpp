#include <gtest/gtest.h>

#include <QApplication>

// Tests of what draws and routes run on Qt's offscreen platform unless told otherwise. Wine
// passes no QT_ variable on to a Windows program: a test that sets one sets it as TEST_QT_...,
// which this turns into QT_... before Qt starts, on any system.
int main(int argc, char** argv) {
    for (const char* Name : {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
        if (const QByteArray Given = qgetenv(QByteArray("TEST_") + Name); !Given.isEmpty())
            qputenv(Name, Given);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication Running(argc, argv);
    return RUN_ALL_TESTS();
}
