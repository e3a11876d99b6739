/*
 * Exercises controls against real Qt widgets: the region an invalidated paint box asks to redraw,
 * painting order and clipping among siblings, nesting of widgets, and a parent that dies before
 * its children. The painting tests start from a shown white panel, then either record paint events
 * through an event filter or grab the widget into an image and probe single pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>
#include <memory>

#include "QtColors.h"
#include "TPaintBox.h"
#include "TPanel.h"

namespace {

// Collects the regions its widget is asked to paint.
class PaintSpy final : public QObject {
  public:
    explicit PaintSpy(QWidget& Widget) { Widget.installEventFilter(this); }
    QRegion Painted;

  protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        // Regions are united, so a repaint that Qt splits over several paint events still compares
        // equal to one rectangle.
        if (Event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(Event)->region();
        // False passes the event on, so the widget still paints as usual while it is watched.
        return false;
    }
};

// Fills everything it can reach in one colour, to show where its drawing is clipped.
class Flood final : public TPaintBox {
  public:
    Flood(TComponent* AOwner, TColor AFill) : TPaintBox(AOwner), FFill(AFill) {}

  protected:
    void Paint() override {
        TPaintBox::Paint();
        Canvas()->Pen.Color = FFill;
        Canvas()->Brush.Color = FFill;
        Canvas()->Rectangle(-1000, -1000, 1000, 1000);
    }

  private:
    TColor FFill;
};

TColor ColorAt(const QImage& Image, int X, int Y) {
    return FromQColor(Image.pixelColor(X, Y));
}

struct ShownPanel {
    ShownPanel() {
        Panel.SetBounds(0, 0, 200, 150);
        Panel.SetColor(clWhite);
        Panel.Widget()->show();
        // Qt sends no paint events to a hidden widget, so the wait comes before any test body.
        // GoogleTest's fatal assertions cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Panel.Widget()));
    }
    TPanel Panel{nullptr};
};

TEST(WidgetControl, InvalidateRepaintsOnlyTheControlsRectangle) {
    ShownPanel Shown;
    auto* Box = new TPaintBox(&Shown.Panel);
    Box->SetParent(&Shown.Panel);
    Box->SetBounds(24, 16, 49, 100);
    // Flushes the paints caused by adding and placing the box, which would otherwise be counted
    // with the one under test.
    QApplication::processEvents();
    PaintSpy Spy(*Shown.Panel.Widget());

    Box->Invalidate();
    QApplication::processEvents();

    EXPECT_EQ(Spy.Painted, QRegion(24, 16, 49, 100));
}

TEST(WidgetControl, PaintsChildrenInCreationOrderClippedToThemselves) {
    ShownPanel Shown;
    auto* Lower = new Flood(&Shown.Panel, clRed);
    Lower->SetParent(&Shown.Panel);
    Lower->SetBounds(10, 10, 50, 50);
    auto* Upper = new Flood(&Shown.Panel, clYellow);
    Upper->SetParent(&Shown.Panel);
    Upper->SetBounds(40, 40, 50, 50);

    const QImage Image = Shown.Panel.Widget()->grab().toImage();

    EXPECT_EQ(ColorAt(Image, 9, 9), clWhite);
    EXPECT_EQ(ColorAt(Image, 10, 10), clRed);
    // Column 39 is the last one left of Upper, and row 59 the last of Lower, which covers 10 to 59
    // both ways.
    EXPECT_EQ(ColorAt(Image, 39, 59), clRed);
    EXPECT_EQ(ColorAt(Image, 40, 40), clYellow);  // created later, so drawn over
    EXPECT_EQ(ColorAt(Image, 89, 89), clYellow);
    EXPECT_EQ(ColorAt(Image, 90, 90), clWhite);
    EXPECT_EQ(ColorAt(Image, 60, 20), clWhite);
}

TEST(WidgetControl, WindowedChildSitsInItsParentsWidget) {
    TPanel Outer(nullptr);
    auto* Inner = new TPanel(&Outer);
    Inner->SetParent(&Outer);
    Inner->SetBounds(5, 6, 70, 80);

    EXPECT_EQ(Inner->Widget()->parentWidget(), Outer.Widget());
    EXPECT_EQ(Inner->Widget()->geometry(), QRect(5, 6, 70, 80));

    Inner->SetParent(nullptr);
    EXPECT_EQ(Inner->Widget()->parentWidget(), nullptr);
}

TEST(WidgetControl, ChildOutlivesAParentDestroyedFirst) {
    auto Outer = std::make_unique<TPanel>(nullptr);
    TPanel Inner(nullptr);
    TPaintBox Box(nullptr);
    Inner.SetParent(Outer.get());
    Box.SetParent(Outer.get());

    // The children have a parent but no owner. Without this reset they would go first, being
    // declared after Outer.
    Outer.reset();

    EXPECT_EQ(Inner.Parent(), nullptr);
    EXPECT_EQ(Inner.Widget()->parentWidget(), nullptr);
    Inner.SetBounds(1, 2, 3, 4);
    EXPECT_EQ(Inner.Widget()->geometry(), QRect(1, 2, 3, 4));
    // AddressSanitizer is the check here: the box must not reach for the parent that is gone.
    Box.Invalidate();
}

}  // namespace
