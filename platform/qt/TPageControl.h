#pragma once

#include <string>

#include "TWidgetControl.h"

class QTabWidget;
class TTabSheet;

// A stack of pages with a tab for each, on Qt's tab widget: the user switches pages with the
// tabs, or with Ctrl+Tab and Ctrl+Shift+Tab while the focus is in it. Its pages are the tab
// sheets whose parent it is.
class TPageControl : public TWidgetControl {
  public:
    explicit TPageControl(TComponent* AOwner);
    // Its pages outlive it as pages of none.
    ~TPageControl() override;

    // What a form description may set of it.
    static TSettings Settings();

    // The page showing, or none while there are no pages.
    TTabSheet* ActivePage() const;
    // Shows the page; throws std::invalid_argument for a page of another control.
    void SetActivePage(TTabSheet* Page);

  protected:
    // The tabs show the control's font.
    void FontChanged() override;

  private:
    friend class TTabSheet;
    friend class PageSizer;
    void InsertPage(TTabSheet& Page);
    void RemovePage(TTabSheet& Page);
    void PageCaptionChanged(TTabSheet& Page);
    // Gives every page the size of the page area; Qt sizes only the page that shows.
    void FitPages();

    QTabWidget& Tabs() const;
};

// One page of a page control, with the caption of its tab.
class TTabSheet : public TWidgetControl {
  public:
    explicit TTabSheet(TComponent* AOwner);

    // What a form description may set of it.
    static TSettings Settings();

    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string Value);

    TPageControl* PageControl() const { return FPageControl; }

  protected:
    void PlaceWidget(TWidgetControl* WindowedParent) override;

  private:
    friend class TPageControl;
    void FitTo(int AWidth, int AHeight);

    std::string FCaption;
    TPageControl* FPageControl = nullptr;
};
