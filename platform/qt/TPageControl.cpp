/*
 * Shows tab sheets as the pages of a Qt tab widget and keeps the controls and the tabs in step. A
 * sheet that gets a new parent leaves its old page control's tabs and joins the new one's through
 * PlaceWidget. The active page is not stored: it is found by comparing the sheets' widgets with
 * the one Qt shows. A resize of the page area comes back through an event filter to FitPages,
 * which sizes the hidden pages too.
 */
#include "TPageControl.h"

#include <QEvent>
#include <QJsonValue>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <stdexcept>
#include <utility>

#include "ControlWidget.h"
#include "QtFonts.h"
#include "SettingValues.h"

// Watches the page area of a page control for changes of its size.
class PageSizer final : public QObject {
  public:
    // As a child of the widget it watches, the filter is deleted along with it, so nobody needs to
    // keep a pointer to it.
    PageSizer(TPageControl& Pages, QWidget& Area) : QObject(&Area), FPages(Pages) {
        Area.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Resize) FPages.FitPages();
        // The area must still get the event, or it would not lay out the page it shows.
        return false;
    }

  private:
    TPageControl& FPages;
};

// Keeps the mouse wheel from turning the pages: they turn by their tabs and the keyboard only.
class WheelStop final : public QObject {
  public:
    explicit WheelStop(QWidget& Watched) : QObject(&Watched) { Watched.installEventFilter(this); }

  protected:
    // True ends the event here, before the tab bar can act on it; other events pass.
    bool eventFilter(QObject*, QEvent* Event) override { return Event->type() == QEvent::Wheel; }
};

TPageControl::TPageControl(TComponent* AOwner) : TWidgetControl(AOwner, new QTabWidget) {
    new PageSizer(*this, *Tabs().findChild<QStackedWidget*>());
    new WheelStop(*Tabs().tabBar());
    // The base constructor cannot reach this class's override, so the tabs are given their first
    // font here.
    FontChanged();
}

void TPageControl::FontChanged() {
    TWidgetControl::FontChanged();
    Tabs().setFont(ToQFont(Font()));
}

TPageControl::~TPageControl() {
    // A sheet left with the old pointer would call into a destroyed control at its next caption
    // change or move. The base destructor then takes the pages' widgets out before it deletes the
    // tab widget.
    for (int Index = 0; Index < ControlCount(); ++Index)
        if (auto* Page = dynamic_cast<TTabSheet*>(Controls(Index))) Page->FPageControl = nullptr;
}

TSettings TPageControl::Settings() {
    return With(TWidgetControl::Settings(),
                {
                    {"ActivePage", For<TPageControl>([](TPageControl& P, const QJsonValue& V,
                                                        TReadingContext& C) {
                         // Copied into the closure, which runs after this setter has returned; the
                         // control and the context are held by reference and must still exist
                         // then.
                         const std::string Name = TextOf(V);
                         // The page may come later in the description.
                         C.AfterReading.push_back([&P, &C, Name] {
                             auto* Page = dynamic_cast<TTabSheet*>(C.Root.FindComponent(Name));
                             // Covers an unknown name, a component of another class and a sheet of
                             // another page control alike.
                             if (!Page || Page->PageControl() != &P)
                                 throw std::runtime_error(Name + " is not a page of " + P.Name());
                             P.SetActivePage(Page);
                         });
                     })},
                });
}

QTabWidget& TPageControl::Tabs() const {
    return static_cast<QTabWidget&>(*Widget());
}

TTabSheet* TPageControl::ActivePage() const {
    for (int Index = 0; Index < ControlCount(); ++Index) {
        auto* Page = dynamic_cast<TTabSheet*>(Controls(Index));
        if (Page && Page->Widget() == Tabs().currentWidget()) return Page;
    }
    return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* Page) {
    if (!Page || Page->PageControl() != this)
        throw std::invalid_argument("the active page must be a page of " + Name());
    Tabs().setCurrentWidget(Page->Widget());
}

// The tab goes to the end, with the caption set so far; later captions arrive through
// PageCaptionChanged.
void TPageControl::InsertPage(TTabSheet& Page) {
    Tabs().addTab(Page.Widget(), QString::fromStdString(Page.Caption()));
    FitPages();
}

void TPageControl::FitPages() {
    const QSize Area = Tabs().findChild<QStackedWidget*>()->size();
    for (int Index = 0; Index < ControlCount(); ++Index)
        if (auto* Page = dynamic_cast<TTabSheet*>(Controls(Index)))
            Page->FitTo(Area.width(), Area.height());
}

// Qt's removeTab does not delete the page's widget, which stays the sheet's.
void TPageControl::RemovePage(TTabSheet& Page) {
    const int Index = Tabs().indexOf(Page.Widget());
    if (Index >= 0) Tabs().removeTab(Index);
}

void TPageControl::PageCaptionChanged(TTabSheet& Page) {
    const int Index = Tabs().indexOf(Page.Widget());
    if (Index >= 0) Tabs().setTabText(Index, QString::fromStdString(Page.Caption()));
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWidgetControl(AOwner, new ControlWidget(*this)) {}

TSettings TTabSheet::Settings() {
    return With(TWidgetControl::Settings(),
                {
                    {"Caption", For<TTabSheet>([](TTabSheet& S, const QJsonValue& V, auto&) {
                         S.SetCaption(TextOf(V));
                     })},
                });
}

void TTabSheet::SetCaption(std::string Value) {
    FCaption = std::move(Value);
    if (FPageControl) FPageControl->PageCaptionChanged(*this);
}

// Qt holds back the resize event of a hidden widget until it shows, so the control is told its new
// size directly.
void TTabSheet::FitTo(int AWidth, int AHeight) {
    Widget()->resize(AWidth, AHeight);
    WidgetResized();
}

// The old page control is left first, while FPageControl still points to it. Placing a sheet into
// the same control again therefore moves its tab to the end. Under a parent of another kind the
// sheet is an ordinary windowed control.
void TTabSheet::PlaceWidget(TWidgetControl* WindowedParent) {
    if (FPageControl) FPageControl->RemovePage(*this);
    FPageControl = dynamic_cast<TPageControl*>(WindowedParent);
    if (FPageControl)
        FPageControl->InsertPage(*this);
    else
        TWidgetControl::PlaceWidget(WindowedParent);
}
