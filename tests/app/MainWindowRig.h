#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "FormReader.h"
#include "Unit1.h"

// The main window read from its description and shown on the offscreen screen.
struct MainWindowRig {
    MainWindowRig() {
        BuildForm(*Form);
        Form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
        QApplication::processEvents();
    }

    std::unique_ptr<TSliderExampleForm> Form = std::make_unique<TSliderExampleForm>(nullptr);
};
