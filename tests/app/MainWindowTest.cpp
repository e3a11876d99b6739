/*
 * Builds the main window afresh in each test and compares its components, bounds, texts, colours
 * and paging with fixed expectations. Bounds and texts are read from the controls, while colours
 * are also read from grabbed images, where PixelAt turns a place inside a control into a place in
 * its parent's picture. MostContrasting scans a control's area that way to find the colour of its
 * text. The application's palette is the one state that outlives a window here, so DarkPalette
 * puts the former one back when its test ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "Contrast.h"
#include "MainWindowRig.h"
#include "QtColors.h"
#include "SlidersOf.h"
#include "uSlider.h"

namespace {

TEST(MainWindow, CreatesItsComponentsInOrderAllOwnedByTheWindow) {
    MainWindowRig Rig;
    // The order is part of the expectation: ten named components first, then the six sliders at
    // indexes 10 to 15, which are checked by type and not by name.
    const std::vector<std::string> Expected = {
        "Panel1", "KelveshLogo", "Label10", "PageControl1", "ExampleSheet",
        "Bevel1", "TabSheet2",   "Panel2",  "Label1",       "Timer1"};

    // An assertion that ends the test, because the loop below asks for components 0 to 15.
    ASSERT_EQ(Rig.Form->ComponentCount(), 16);
    for (int Index = 0; Index < 16; ++Index) {
        TComponent* Component = Rig.Form->Components(Index);
        EXPECT_EQ(Component->Owner(), Rig.Form.get());
        if (Index < 10)
            EXPECT_EQ(Component->Name(), Expected[static_cast<std::size_t>(Index)]);
        else
            EXPECT_NE(dynamic_cast<TSlider*>(Component), nullptr) << "component " << Index;
    }
    EXPECT_EQ(Rig.Form->Name(), "SliderExampleForm");
    EXPECT_EQ(Rig.Form->Timer1, Rig.Form->FindComponent("Timer1"));
    EXPECT_EQ(Rig.Form->Label1->Parent(), Rig.Form->Panel2);
    EXPECT_EQ(Rig.Form->Bevel1->Parent(), Rig.Form->ExampleSheet);
}

TEST(MainWindow, LaysOutEveryComponentAndFollowsAResize) {
    MainWindowRig Rig;
    TSliderExampleForm& Form = *Rig.Form;
    // A function and not a stored rectangle, so that the checks after the resize read the sheet's
    // new size.
    const auto Sheet = [&Form] { return Form.TabSheet2->BoundsRect(); };

    EXPECT_EQ(Form.BoundsRect().Width(), 481);
    EXPECT_EQ(Form.BoundsRect().Height(), 399);
    EXPECT_EQ(Form.Panel1->BoundsRect(), (TRect{0, 311, 481, 399}));
    EXPECT_EQ(Form.KelveshLogo->BoundsRect(), (TRect{225, 12, 466, 82}));
    EXPECT_EQ(Form.Label10->Left(), 8);
    EXPECT_EQ(Form.Label10->Top(), 8);
    EXPECT_EQ(Form.PageControl1->BoundsRect(), (TRect{0, 0, 481, 311}));
    EXPECT_EQ(Form.Bevel1->BoundsRect(), (TRect{8, 8, 465, 273}));
    EXPECT_EQ(Form.Panel2->BoundsRect(), (TRect{0, 0, Sheet().Width(), Sheet().Height()}));
    EXPECT_EQ(Form.Label1->BoundsRect(),
              (TRect{10, 10, Sheet().Width() - 10, Sheet().Height() - 10}));
    const std::vector<TSlider*> Sliders = SlidersOf(Form);
    ASSERT_EQ(Sliders.size(), 6u);
    for (int Index = 0; Index < 6; ++Index) {
        const TControl& Slider = *Sliders[static_cast<std::size_t>(Index)];
        EXPECT_EQ(Slider.Parent(), Form.ExampleSheet);
        // The sliders are 49 wide and 249 high, one every 75 pixels. The last, at index 5, runs
        // from 24 + 375 = 399 to 73 + 375 = 448.
        EXPECT_EQ(Slider.BoundsRect(), (TRect{24 + 75 * Index, 16, 73 + 75 * Index, 265}));
    }

    Form.Widget()->resize(640, 520);
    // Handles what the resize left in the event queue before the new bounds are read.
    QApplication::processEvents();

    // The banner keeps its height at the bottom edge, 399 - 311 = 88 before and 520 - 432 = 88
    // now, and the pages take the rest.
    EXPECT_EQ(Form.Panel1->BoundsRect(), (TRect{0, 432, 640, 520}));
    EXPECT_EQ(Form.PageControl1->BoundsRect(), (TRect{0, 0, 640, 432}));
    // The sheet's exact width is left open. More than 600 proves growth all the same, as the whole
    // window was 481 wide before.
    EXPECT_GT(Sheet().Width(), 600);
    EXPECT_EQ(Form.Label1->BoundsRect(),
              (TRect{10, 10, Sheet().Width() - 10, Sheet().Height() - 10}));
    // The bevel and the sliders do not follow the resize: these are the same numbers as before it.
    EXPECT_EQ(Form.Bevel1->BoundsRect(), (TRect{8, 8, 465, 273}));
    EXPECT_EQ(Sliders[5]->BoundsRect(), (TRect{399, 16, 448, 265}));
}

TEST(MainWindow, ShowsItsTextsExactly) {
    MainWindowRig Rig;
    const std::string Explanation =
        "This example program shows how our slider controls will work for \"touch screen\" use "
        "in a GUI for controlling an audio amplification system.  The important design "
        "attributes:\r\n\r\n"
        "1) it does not matter if you click (touch) the control on the handle or not; on a "
        "touch screen, hitting the handle is hard.\r\n\r\n"
        "2) when increasing the volume, the rate of change is limited, to make it hard to "
        "accidentally create loud \"feedback\"\r\n\r\n"
        "3) when decreasing the volume, the rate of change is much faster but still "
        "limited\r\n\r\n"
        "This example is for the movement - the real controls will be \"skinned\" to look "
        "good.";

    EXPECT_EQ(Rig.Form->Caption(), "Tarvello");
    EXPECT_EQ(Rig.Form->Widget()->windowTitle().toStdString(), "Tarvello");
    EXPECT_EQ(Rig.Form->Label1->Caption(), Explanation);
    EXPECT_EQ(Rig.Form->ExampleSheet->Caption(), "Example");
    EXPECT_EQ(Rig.Form->TabSheet2->Caption(), "Explanation");
    EXPECT_TRUE(Rig.Form->Label1->WordWrap());

    const std::string& Contact = Rig.Form->Label10->Caption();
    std::vector<std::string> Lines;
    // Splits at each line break and keeps empty pieces, so a blank line counts as one. At the last
    // piece End is npos, and substr cuts the huge count down to what is left of the text.
    for (std::size_t Start = 0;;) {
        const std::size_t End = Contact.find("\r\n", Start);
        Lines.push_back(Contact.substr(Start, End - Start));
        if (End == std::string::npos) break;
        Start = End + 2;
    }
    ASSERT_EQ(Lines.size(), 5u);
    EXPECT_NE(Lines[0].find("Kelvesh"), std::string::npos);
    EXPECT_NE(Lines[1].find(".example"), std::string::npos);
    EXPECT_EQ(Lines[2], "");
    // Searching backwards from position 0 can match there alone, which makes this a test of how
    // the line begins.
    EXPECT_EQ(Lines[3].rfind("Contact: ", 0), 0u);
    EXPECT_NE(Lines[4].find("@kelvesh.example"), std::string::npos);
    EXPECT_EQ(Contact.find('\n'), Contact.find("\r\n") + 1);  // no bare line feeds
}

// Image must be a grab of the control's parent, since Left and Top count from there: with Label10
// at (8, 8), X = 0 and Y = 0 read pixel (8, 8). Image pixels are taken as logical ones, so the
// grab must be unscaled.
TColor PixelAt(const QImage& Image, const TControl& Control, int X, int Y) {
    return FromQColor(Image.pixelColor(Control.Left() + X, Control.Top() + Y));
}

TEST(MainWindow, BannerIsWhiteAndEverythingElseTheWindowsFace) {
    MainWindowRig Rig;
    TSliderExampleForm& Form = *Rig.Form;
    const QImage Window = Form.Widget()->grab().toImage();
    const QImage Banner = Form.Panel1->Widget()->grab().toImage();

    EXPECT_EQ(Form.Panel1->Color(), clWhite);
    EXPECT_EQ(Form.Label10->Color(), clWhite);
    for (const TControl* Control : std::initializer_list<const TControl*>{
             &Form, Form.PageControl1, Form.ExampleSheet, Form.TabSheet2, Form.Panel2, Form.Label1,
             SlidersOf(Form).front()})
        EXPECT_EQ(Control->Color(), clBtnFace) << Control->Name();
    // The banner's corner beside the contact block, and a corner of the label itself.
    EXPECT_EQ(FromQColor(Banner.pixelColor(2, 2)), clWhite);
    // Columns count from 0, so Width() - 1 is the label's last one.
    EXPECT_EQ(PixelAt(Banner, *Form.Label10, Form.Label10->Width() - 1, 0), clWhite);
    EXPECT_EQ(Window.height(), 399);
}

// The colour in the control's area of the image that stands out most against Background.
TColor MostContrasting(const QImage& Image, const TControl& Control, TColor Background) {
    // A colour has the lowest possible contrast with itself, so any other colour replaces this
    // start. An area of one plain colour gives Background back.
    TColor Found = Background;
    for (int Y = 0; Y < Control.Height(); ++Y)
        for (int X = 0; X < Control.Width(); ++X) {
            const TColor Pixel = PixelAt(Image, Control, X, Y);
            // Smoothed letter edges are blends of text and background and contrast less than the
            // full text colour, so the maximum settles on the text colour itself. Of equals the
            // first one stays.
            if (ContrastRatio(Pixel, Background) > ContrastRatio(Found, Background)) Found = Pixel;
        }
    return Found;
}

// A dark desktop: light text on dark faces.
struct DarkPalette {
    DarkPalette() {
        // Saved is already filled here although it is declared last, because members are
        // initialised before the constructor's body runs.
        QPalette Dark = Saved;
        Dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
        Dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
        QApplication::setPalette(Dark);
    }
    ~DarkPalette() { QApplication::setPalette(Saved); }
    const QPalette Saved = QApplication::palette();
};

TEST(MainWindow, UnderADarkPaletteTheBannerTextStaysReadableAndTheRestFollowsThePalette) {
    // Declared before the rig, so that the window is built under the dark palette and is gone
    // again before the old palette returns.
    const DarkPalette Dark;
    MainWindowRig Rig;
    TSliderExampleForm& Form = *Rig.Form;
    const QImage Banner = Form.Panel1->Widget()->grab().toImage();
    // Label1's text is on the page that is hidden at the start, so that page is brought to the
    // front before its picture is taken.
    Form.PageControl1->SetActivePage(Form.TabSheet2);
    QApplication::processEvents();
    const QImage Explanation = Form.Panel2->Widget()->grab().toImage();

    const TColor Contact = MostContrasting(Banner, *Form.Label10, clWhite);
    // The palette's own text colour, a grey of 0xf0, would hardly show on white, so this fails if
    // the banner's label simply takes that colour over.
    EXPECT_GE(ContrastRatio(Contact, clWhite), 4.5);
    const TColor Face = RGBColor(0x2d, 0x2d, 0x2d);
    EXPECT_EQ(PixelAt(Explanation, *Form.Label1, 0, 0), Face);
    EXPECT_EQ(MostContrasting(Explanation, *Form.Label1, Face), RGBColor(0xf0, 0xf0, 0xf0));
}

TEST(MainWindow, TabsShowTheWindowsFontAndTheWheelTurnsNoPage) {
    MainWindowRig Rig;
    TSliderExampleForm& Form = *Rig.Form;
    QTabBar* Tabs = static_cast<QTabWidget*>(Form.PageControl1->Widget())->tabBar();
    EXPECT_EQ(Tabs->font().family(), "Tahoma");
    EXPECT_EQ(Tabs->font().pixelSize(), 11);

    // The pointer is over the first tab, and the negative delta below is one notch down, towards
    // the next tab. A notch up would prove nothing, as no page comes before the first.
    const QPointF At = Tabs->tabRect(0).center();
    QWheelEvent Wheel(At, Tabs->mapToGlobal(At), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Tabs, &Wheel);

    EXPECT_EQ(Form.PageControl1->ActivePage(), Form.ExampleSheet);
}

TEST(MainWindow, OpensOnTheExamplePageAndSwitchesPagesFromTheKeyboard) {
    MainWindowRig Rig;
    TSliderExampleForm& Form = *Rig.Form;
    QApplication::setActiveWindow(Form.Widget());
    // Without an active window the application has no focus widget, and the key clicks below would
    // be given a null pointer.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
    EXPECT_EQ(Form.PageControl1->ActivePage(), Form.ExampleSheet);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Form.PageControl1->ActivePage(), Form.TabSheet2);
    // Qt reports Shift+Tab as Key_Backtab. The focus widget is asked for again because the page
    // change may have moved the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form.PageControl1->ActivePage(), Form.ExampleSheet);
}

}  // namespace
