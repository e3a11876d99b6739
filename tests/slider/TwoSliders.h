#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "ManualClock.h"
#include "TPanel.h"
#include "uSlider.h"

// Two sliders on a window, driven by real Qt mouse events: A's corner at (10, 10), B's at
// (110, 10); nothing at (300, 150).
struct TwoSliders {
    TwoSliders() {
        Window.SetBounds(0, 0, 400, 300);
        A->SetParent(&Window);
        A->SetBounds(10, 10, 49, 249);
        B->SetParent(&Window);
        B->SetBounds(110, 10, 49, 249);
        Window.Widget()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.Widget()));
    }
    QWindow* Handle() const { return Window.Widget()->windowHandle(); }

    ManualClock Clock{1000};
    TPanel Window{nullptr};
    TSlider* A = new TSlider(&Window);
    TSlider* B = new TSlider(&Window);
};
