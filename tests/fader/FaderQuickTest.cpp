// The fader for Qt Quick, as a panel's QML uses it: `import RateLimitedFader`, real Qt mouse
// and touch events on a window, its timer's events delivered as Qt delivers them, a clock the
// test sets, and the window's picture read back on the software renderer.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <cstdint>
#include <memory>

#include <fader/FaderItem.h>

namespace {

// A window with the QML given, on a clock of the test's own for every fader in it.
struct QuickRig {
    explicit QuickRig(const QByteArray& Faders) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        View.engine()->addImportPath(QStringLiteral(FADER_QML_DIR));
        View.setResizeMode(QQuickView::SizeRootObjectToView);
        View.resize(200, 300);
        const QByteArray Source =
            "import QtQuick\nimport RateLimitedFader\nItem {\n" + Faders + "\n}\n";
        QQmlComponent Component(View.engine());
        Component.setData(Source, QUrl());
        EXPECT_TRUE(Component.isReady()) << Component.errorString().toStdString();
        View.setContent(QUrl(), &Component, Component.create());
        View.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&View));
        for (auto* Fader : View.rootObject()->findChildren<fader::FaderItem*>())
            Fader->setClock([this] { return Now; });
    }

    fader::FaderItem& Fader(const char* Name) const {
        return *View.rootObject()->findChild<fader::FaderItem*>(Name);
    }
    // One event of each fader's motion timer, Milliseconds after the last, as Qt delivers it.
    void Tick(std::uint32_t Milliseconds = 15) {
        Now += Milliseconds;
        for (QTimer* Timer : View.rootObject()->findChildren<QTimer*>()) {
            if (!Timer->isActive()) continue;
            QTimerEvent Event(Timer->timerId());
            QApplication::sendEvent(Timer, &Event);
        }
    }
    void Ticks(int Count) {
        while (Count-- > 0) Tick();
    }
    QImage Picture() { return View.grabWindow(); }

    QQuickView View;
    std::uint32_t Now = 5000;
};

constexpr const char* OneFader =
    "Fader { objectName: \"a\"; x: 10; y: 10; width: 49; height: 249 }";

TEST(FaderQuick, AHeldPressTravelsAtTheLimitedRateAndAReleaseStopsIt) {
    QuickRig Rig(OneFader);
    fader::FaderItem& Fader = Rig.Fader("a");
    QTest::mousePress(&Rig.View, Qt::LeftButton, {}, QPoint(35, 210));
    EXPECT_EQ(Fader.handleTop(), 1);
    EXPECT_EQ(Fader.targetTop(), 193);
    EXPECT_TRUE(Fader.isPressed());
    EXPECT_TRUE(Fader.isTicking());
    Rig.Ticks(7);
    EXPECT_EQ(Fader.handleTop(), 1);
    Rig.Ticks(3);
    EXPECT_EQ(Fader.handleTop(), 46);
    QTest::mouseMove(&Rig.View, QPoint(35, 5000));
    EXPECT_EQ(Fader.targetTop(), 234);
    QTest::mouseRelease(&Rig.View, Qt::LeftButton, {}, QPoint(35, 5000));
    EXPECT_EQ(Fader.targetTop(), 46);
    EXPECT_FALSE(Fader.isTicking());
    EXPECT_NEAR(Fader.value(), -72.0 * 46 / 234, 1e-9);
}

TEST(FaderQuick, DrawsTheExamplesPictureByDefault) {
    QuickRig Rig(OneFader);
    fader::FaderItem& Fader = Rig.Fader("a");
    for (const int HandleTop : {0, 234}) {
        if (HandleTop) {
            QTest::mousePress(&Rig.View, Qt::LeftButton, {}, QPoint(35, 255));
            QTest::mouseMove(&Rig.View, QPoint(35, 1000));
            Rig.Ticks(30);
            ASSERT_EQ(Fader.handleTop(), 234);
        }
        const QImage Shot = Rig.Picture();
        const auto At = [&Shot](int X, int Y) { return Shot.pixelColor(10 + X, 10 + Y); };
        const QColor Grey(128, 128, 128), Face = QGuiApplication::palette().color(QPalette::Window);
        EXPECT_EQ(At(0, 100), Grey);
        EXPECT_EQ(At(48, 100), Grey);
        EXPECT_EQ(At(46, 248), Grey);
        EXPECT_EQ(At(30, 120), Grey);
        EXPECT_EQ(At(33, 120), Grey);
        EXPECT_EQ(At(31, 120), Face);
        EXPECT_EQ(At(20, HandleTop + 7), QColor(Qt::red));
        EXPECT_EQ(At(43, HandleTop + 7), QColor(Qt::red));
        EXPECT_EQ(At(30, HandleTop), QColor(Qt::red));
        EXPECT_EQ(At(30, HandleTop + 14), QColor(Qt::red));
        EXPECT_EQ(At(30, HandleTop + 7), QColor(Qt::yellow));
        EXPECT_EQ(At(44, HandleTop + 7), Face);
    }
}

TEST(FaderQuick, ASkinReplacesTheBackgroundAndTheHandle) {
    QuickRig Rig(
        "Fader { objectName: \"a\"; x: 10; y: 10; width: 49; height: 249\n"
        "  background: Rectangle { color: \"#202020\" }\n"
        "  handle: Rectangle { x: 5; width: 39; height: 20; color: \"#3080ff\" } }");
    QTest::mousePress(&Rig.View, Qt::LeftButton, {}, QPoint(35, 110));
    Rig.Ticks(20);
    fader::FaderItem& Fader = Rig.Fader("a");
    ASSERT_EQ(Fader.handleTop(), 93);
    const QImage Shot = Rig.Picture();
    EXPECT_EQ(Shot.pixelColor(10, 110), QColor("#202020"));            // no grey frame
    EXPECT_EQ(Shot.pixelColor(10 + 20, 10 + 100), QColor("#3080ff"));  // the handle at 93
    EXPECT_EQ(Shot.pixelColor(10 + 20, 10 + 90), QColor("#202020"));
    for (const QQuickItem* Part : Fader.childItems())
        EXPECT_EQ(qobject_cast<const QQuickPaintedItem*>(Part), nullptr);
}

TEST(FaderQuick, EachFingerDrivesTheFaderItCameDownOn) {
    QuickRig Rig(std::string(OneFader)
                     .append("\nFader { objectName: \"b\"; x: 100; y: 10; "
                             "width: 49; height: 249 }")
                     .c_str());
    const std::unique_ptr<QPointingDevice> Screen(QTest::createTouchDevice());
    QTest::touchEvent(&Rig.View, Screen.get()).press(0, QPoint(35, 210)).press(1, QPoint(125, 30));
    EXPECT_EQ(Rig.Fader("a").targetTop(), 193);
    EXPECT_EQ(Rig.Fader("b").targetTop(), 13);
    // Qt Quick holds a finger's moves back until its next frame.
    QTest::touchEvent(&Rig.View, Screen.get()).move(0, QPoint(35, 110)).stationary(1);
    EXPECT_TRUE(QTest::qWaitFor([&Rig] { return Rig.Fader("a").targetTop() != 193; }));
    EXPECT_EQ(Rig.Fader("a").targetTop(), 93);
    EXPECT_EQ(Rig.Fader("b").targetTop(), 13);
    QTest::touchEvent(&Rig.View, Screen.get()).release(0, QPoint(35, 110)).stationary(1);
    EXPECT_TRUE(QTest::qWaitFor([&Rig] { return !Rig.Fader("a").isPressed(); }));
    EXPECT_TRUE(Rig.Fader("b").isPressed());
}

TEST(FaderQuick, TheProfileAndTheRangeAreProperties) {
    QuickRig Rig(
        "Fader { objectName: \"a\"; x: 10; y: 10; width: 49; height: 249; holdOff: 0;\n"
        "  downStep: 40; from: 6; to: -60 }");
    fader::FaderItem& Fader = Rig.Fader("a");
    QTest::mousePress(&Rig.View, Qt::LeftButton, {}, QPoint(35, 210));
    Rig.Tick();
    EXPECT_EQ(Fader.handleTop(), 41);
    EXPECT_EQ(Fader.minimumValue(), -60);
    EXPECT_EQ(Fader.maximumValue(), 6);
}

TEST(FaderQuick, AssistiveTechnologyHearsASliderWithItsLevel) {
    QuickRig Rig(OneFader);
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&Rig.Fader("a"));
    ASSERT_NE(Accessible, nullptr);
    EXPECT_EQ(Accessible->role(), QAccessible::Slider);
    EXPECT_EQ(Accessible->text(QAccessible::Name), "Volume");
    ASSERT_NE(Accessible->valueInterface(), nullptr);
    QTest::mousePress(&Rig.View, Qt::LeftButton, {}, QPoint(35, 255));
    QTest::mouseMove(&Rig.View, QPoint(35, 1000));
    Rig.Ticks(30);
    EXPECT_EQ(Accessible->valueInterface()->currentValue().toDouble(), -72.0);
}

}  // namespace
