// What only the Quick Fader has: parts from the skin, made by default only when none is given
// and never deleted when they are the user's; a handle's length from the skin; properties in
// any order; the grouped profile; a Flickable that leaves a held fader its drag; odd sizes.
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickPaintedItem>
#include <QSignalSpy>
#include <cmath>

#include "FaderSubjects.h"

namespace {

TEST(FaderQuick, ItsPropertiesMayComeInAnyOrderAndTheProfileIsGrouped) {
    QuickSubject Subject(
        "value: -20; from: -40; to: 6; ceiling: -3\n"
        "profile.holdOff: 0; profile.downRate: 8; tickInterval: 10");
    EXPECT_EQ(Subject.Value(), -20);
    EXPECT_EQ(Subject.Fader()->property("from").toDouble(), -40);
    EXPECT_EQ(Subject.Fader()->property("ceiling").toDouble(), -3);
    Subject.Press(QPoint(25, 248));
    Subject.Tick(10);
    // 10 ms from the press, and the tick that starts there.
    EXPECT_NEAR(Subject.Value(), -20 - 46 * 8 * 0.020, 1e-9);
}

TEST(FaderQuick, TheLawIsChosenByName) {
    QuickSubject Subject("law: Fader.MixingDesk; value: 0");
    EXPECT_EQ(Subject.Value(), 0);
    EXPECT_DOUBLE_EQ(Subject.Fader()->property("position").toDouble(), 0.75);
}

TEST(FaderQuick, ASkinnedHandleGivesItsOwnLengthAndTheDefaultsAreNeverMade) {
    QuickSubject Subject(
        "background: Rectangle { color: \"#202020\" }\n"
        "handle: Rectangle { x: 4; width: 40; height: 40; color: \"#3080ff\" }");
    QQuickItem* Handle = qvariant_cast<QQuickItem*>(Subject.Fader()->property("handle"));
    ASSERT_NE(Handle, nullptr);
    EXPECT_EQ(Handle->y(), 249 - 40);  // at the bottom, not hanging below it
    for (const QQuickItem* Part : Subject.Item()->childItems())
        EXPECT_EQ(qobject_cast<const QQuickPaintedItem*>(Part), nullptr);
    Subject.Set("value", 0);
    EXPECT_EQ(Handle->y(), 0);
    // A press on the handle's middle row keeps it where it is.
    Subject.Set("value", -36);
    Subject.Press(QPoint(25, static_cast<int>(Handle->y()) + 20));
    Subject.TickFor(1000);
    EXPECT_NEAR(Subject.Value(), -36, 72.0 / 209);
}

TEST(FaderQuick, AReplacedPartOfTheUsersIsHiddenAndLetGoNeverDeleted) {
    QuickSubject Subject(
        "property Item first: Rectangle { color: \"red\" }\n"
        "property Item second: Rectangle { color: \"blue\" }\n"
        "background: first");
    const QPointer<QQuickItem> First =
        qvariant_cast<QQuickItem*>(Subject.Fader()->property("first"));
    QQuickItem* Second = qvariant_cast<QQuickItem*>(Subject.Fader()->property("second"));
    Subject.Set("background", QVariant::fromValue(Second));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(First);
    EXPECT_FALSE(First->isVisible());
    EXPECT_EQ(First->parentItem(), nullptr);
    Subject.Set("background", QVariant::fromValue(First.data()));
    EXPECT_TRUE(First->isVisible());
    EXPECT_EQ(First->parentItem(), Subject.Item());
}

TEST(FaderQuick, InsideAFlickableAHeldPressKeepsItsDrag) {
    QuickSubject Subject;
    QQmlComponent Component(Subject.View.engine());
    Component.setData(
        "import QtQuick\nimport RateLimitedFader\n"
        "Flickable { width: 300; height: 300; contentHeight: 900\n"
        "  Fader { objectName: \"inner\"; x: 10; y: 10; width: 49; height: 249 } }",
        QUrl());
    auto* List = qobject_cast<QQuickItem*>(Component.create());
    ASSERT_NE(List, nullptr) << Component.errorString().toStdString();
    List->setParentItem(Subject.View.rootObject());
    List->setZ(10);
    auto* Inner = List->findChild<QQuickItem*>(QStringLiteral("inner"));
    new fader::TestClock(Inner, [&Subject] { return Subject.Now; });
    QTest::mousePress(&Subject.View, Qt::LeftButton, {}, QPoint(35, 200));
    for (int Y = 195; Y >= 20; Y -= 5) QTest::mouseMove(&Subject.View, QPoint(35, Y));
    EXPECT_TRUE(Inner->property("pressed").toBool());
    EXPECT_EQ(List->property("contentY").toDouble(), 0);
    QTest::mouseRelease(&Subject.View, Qt::LeftButton, {}, QPoint(35, 20));
    EXPECT_FALSE(Inner->property("pressed").toBool());
    delete List;
}

// The quietest end of a horizontal fader is on the right wherever the layout is mirrored for
// it: by its own LayoutMirroring, by one its parent passes on, or by a change after it is made.
TEST(FaderQuick, AHorizontalFaderFollowsTheMirroringItIsUnder) {
    const std::string Horizontal = "orientation: Qt.Horizontal";
    const auto HandleX = [](QuickSubject& Subject) {
        Subject.Resize(249, 49);
        return qvariant_cast<QQuickItem*>(Subject.Fader()->property("handle"))->x();
    };
    QuickSubject Own(Horizontal + "; LayoutMirroring.enabled: true");
    EXPECT_EQ(HandleX(Own), 234);
    QuickSubject Inherited(Horizontal,
                           "LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true");
    EXPECT_EQ(HandleX(Inherited), 234);
    QuickSubject Later(Horizontal, "objectName: \"parent\"; LayoutMirroring.childrenInherit: true");
    EXPECT_EQ(HandleX(Later), 0);
    QSignalSpy Visual(Later.Item(), SIGNAL(visualPositionChanged()));
    EXPECT_EQ(Later.Fader()->property("visualPosition").toDouble(), 0);
    QQmlProperty(Later.Item()->parentItem(), "LayoutMirroring.enabled", qmlContext(Later.Item()))
        .write(true);
    EXPECT_EQ(HandleX(Later), 234);
    // Mirrored, the quietest end is where the travel starts on screen, the right.
    EXPECT_EQ(Later.Fader()->property("visualPosition").toDouble(), 1);
    EXPECT_EQ(Visual.count(), 1);
    Later.Set("value", 0);
    EXPECT_EQ(Later.Fader()->property("visualPosition").toDouble(), 0);
    EXPECT_EQ(Visual.count(), 2);
}

TEST(FaderQuick, UprightTheVisualPositionCountsFromTheTop) {
    QuickSubject Subject("value: -18");
    EXPECT_DOUBLE_EQ(Subject.Fader()->property("visualPosition").toDouble(), 0.25);
    Subject.Set("orientation", Qt::Horizontal);
    EXPECT_DOUBLE_EQ(Subject.Fader()->property("visualPosition").toDouble(), 0.75);
}

TEST(FaderQuick, OddSizesStandStillWithAWarningAndNeverOverflow) {
    QuickSubject Subject("value: -30");
    for (const double Height : {10.0, 3e9, double(INFINITY), double(NAN)}) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot travel|too short"));
        Subject.Item()->setHeight(Height);
        Subject.Press(QPoint(25, 5));
        Subject.TickFor(300);
        Subject.Release(QPoint(25, 5));
        EXPECT_EQ(Subject.Value(), -30) << Height;
    }
}

}  // namespace
