/*
 * Checks how a control keeps its rectangle, parent, colours, font and mouse capture. A TPaintBox
 * plays the control, and a RecordingParent collects the rectangles it is asked to repaint. Setup
 * steps may ask for repaints too, so the repaint tests clear Invalidated just before the step they
 * measure. Boxes on the stack have no owner; those made with new are owned by a RecordingParent,
 * which deletes them unless the test does so first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordingParent.h"
#include "TControlRef.h"
#include "TPaintBox.h"

namespace {

TEST(Control, PaintBoxStartsAt105By105) {
    TPaintBox Box(nullptr);
    EXPECT_EQ(Box.BoundsRect(), (TRect{0, 0, 105, 105}));
}

TEST(Control, SettersChangeOnlyTheirOwnEdge) {
    TPaintBox Box(nullptr);
    Box.SetLeft(24);
    Box.SetTop(16);
    Box.SetWidth(49);
    Box.SetHeight(249);
    // TRect holds edges, not sizes: the right edge is 24 + 49 = 73 and the bottom 16 + 249 = 265.
    EXPECT_EQ(Box.BoundsRect(), (TRect{24, 16, 73, 265}));
}

TEST(Control, NegativeSizesAreTakenAsZero) {
    TPaintBox Box(nullptr);
    // The height is the smallest int, which cannot be negated without overflow.
    Box.SetBounds(-5, -6, -1, -2147483647 - 1);
    EXPECT_EQ(Box.BoundsRect(), (TRect{-5, -6, -5, -6}));
}

TEST(Control, InvalidateWithoutParentAsksNothing) {
    RecordingParent Former(nullptr);
    TPaintBox Box(nullptr);
    // Having had a parent and lost it, the box would show a leftover pointer as a rectangle
    // recorded in Former.
    Box.SetParent(&Former);
    Box.SetParent(nullptr);
    Former.Invalidated.clear();

    Box.Invalidate();

    EXPECT_TRUE(Former.Invalidated.empty());
}

TEST(Control, InvalidateAsksParentForTheControlsRectangle) {
    RecordingParent Parent(nullptr);
    TPaintBox Box(nullptr);
    Box.SetBounds(24, 16, 49, 249);
    Box.SetParent(&Parent);
    Parent.Invalidated.clear();

    Box.Invalidate();

    EXPECT_EQ(Parent.Invalidated, (std::vector<TRect>{{24, 16, 73, 265}}));
}

TEST(Control, MovingRepaintsOldAndNewRectangle) {
    RecordingParent Parent(nullptr);
    TPaintBox Box(nullptr);
    Box.SetParent(&Parent);
    Box.SetBounds(10, 10, 20, 20);
    Parent.Invalidated.clear();

    Box.SetLeft(50);
    // Setting the same value again must ask for no repaint, so just the real move counts: one
    // rectangle before it and one after.
    Box.SetLeft(50);

    EXPECT_EQ(Parent.Invalidated, (std::vector<TRect>{{10, 10, 30, 30}, {50, 10, 70, 30}}));
}

TEST(Control, ReparentingMovesTheControlBetweenChildLists) {
    RecordingParent First(nullptr);
    RecordingParent Second(nullptr);
    TPaintBox Box(nullptr);

    Box.SetParent(&First);
    ASSERT_EQ(First.ControlCount(), 1);
    EXPECT_EQ(First.Controls(0), &Box);

    Box.SetParent(&Second);
    EXPECT_EQ(Box.Parent(), &Second);
    EXPECT_EQ(First.ControlCount(), 0);
    ASSERT_EQ(Second.ControlCount(), 1);
    EXPECT_THROW(Second.Controls(1), std::out_of_range);
}

TEST(Control, DestroyedControlLeavesItsParent) {
    RecordingParent Parent(nullptr);
    auto* Box = new TPaintBox(&Parent);
    Box->SetParent(&Parent);

    // Parent is both owner and parent here, so the box has to leave both lists, or Parent would
    // delete it a second time.
    delete Box;

    EXPECT_EQ(Parent.ControlCount(), 0);
}

TEST(Control, ChildOutlivesItsParentWithoutOne) {
    TPaintBox Box(nullptr);
    {
        RecordingParent Parent(nullptr);
        Box.SetParent(&Parent);
    }
    EXPECT_EQ(Box.Parent(), nullptr);
    // AddressSanitizer is the check here: the box must not reach for the parent that is gone.
    Box.Invalidate();
}

}  // namespace

namespace {

TEST(Control, ColourAndFontComeFromTheParentUntilTheControlHasItsOwn) {
    RecordingParent Parent(nullptr);
    Parent.SetColor(clWhite);
    Parent.SetFont({"Serif", -20, clRed, {}});
    TPaintBox Box(nullptr);
    Box.SetParent(&Parent);

    EXPECT_EQ(Box.Color(), clWhite);
    EXPECT_EQ(Box.Font().Name, "Serif");

    Box.SetColor(clYellow);
    Box.SetFont({"Sans", -9, clGray, {}});
    // The parent changes after the box has colours of its own; turning ParentColor back on must
    // then give this grey, not the earlier white.
    Parent.SetColor(clGray);
    EXPECT_EQ(Box.Color(), clYellow);
    EXPECT_FALSE(Box.ParentColor());
    EXPECT_EQ(Box.Font().Name, "Sans");

    Box.SetParentColor(true);
    Box.SetParentFont(true);
    EXPECT_EQ(Box.Color(), clGray);
    EXPECT_EQ(Box.Font().Height, -20);
}

TEST(Control, EdgesStayInsideTheIntRange) {
    TPaintBox Box(nullptr);
    Box.SetBounds(2147483600, -5, 1000, 2147483647);
    // The right edge would be 2147484600, past the largest int, so it stops there; the bottom, -5
    // + 2147483647, still fits.
    EXPECT_EQ(Box.BoundsRect(), (TRect{2147483600, -5, 2147483647, 2147483642}));
}

TEST(Control, DestroyedOrMovedControlLosesTheCapture) {
    RecordingParent First(nullptr);
    RecordingParent Second(nullptr);
    auto* Box = new TPaintBox(&First);
    Box->SetParent(&First);

    TControlRef Capture(*Box);
    EXPECT_EQ(Capture.Get(), Box);
    // The box still exists, but a move to another parent must end the capture all the same.
    Box->SetParent(&Second);
    EXPECT_EQ(Capture.Get(), nullptr);

    Capture = TControlRef(*Box);
    delete Box;
    EXPECT_EQ(Capture.Get(), nullptr);
}

TEST(Control, ControlWhoseParentGoesLosesTheCapture) {
    auto Parent = std::make_unique<RecordingParent>(nullptr);
    TPaintBox Box(nullptr);
    Box.SetParent(Parent.get());
    const TControlRef Capture(Box);

    Parent.reset();

    EXPECT_EQ(Capture.Get(), nullptr);
}

TEST(Control, ControlAtPosFindsTheTopmostLightweightChild) {
    RecordingParent Parent(nullptr);
    RecordingParent Windowed(nullptr);
    Windowed.SetParent(&Parent);
    Windowed.SetBounds(0, 0, 100, 100);
    auto* Lower = new TPaintBox(&Parent);
    Lower->SetParent(&Parent);
    Lower->SetBounds(10, 10, 20, 20);
    auto* Upper = new TPaintBox(&Parent);
    Upper->SetParent(&Parent);
    Upper->SetBounds(20, 20, 20, 20);

    // Lower covers 10 to 30 and Upper 20 to 40, so both hold (25, 25) and the later child wins.
    // Right and bottom edges are exclusive: 39 is inside Upper, 40 is not.
    EXPECT_EQ(Parent.ControlAtPos(15, 15), Lower);
    EXPECT_EQ(Parent.ControlAtPos(25, 25), Upper);
    EXPECT_EQ(Parent.ControlAtPos(39, 39), Upper);
    EXPECT_EQ(Parent.ControlAtPos(40, 40), nullptr);  // only the windowed child is there
}

}  // namespace
