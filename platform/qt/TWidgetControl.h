#pragma once

#include "ComponentSettings.h"
#include "TCanvas.h"
#include "TWinControl.h"

class QWidget;

// A windowed control: it has a Qt widget of its own, which windowed children sit in and on which
// its lightweight children are painted. Destroying the control destroys its widget; the widgets
// of windowed children are taken out first, since their controls live on until their owner
// destroys them.
class TWidgetControl : public TWinControl {
  public:
    ~TWidgetControl() override;

    QWidget* Widget() const { return FWidget; }
    // The windowed control whose widget is Widget or holds it, within Widget's window; or none.
    static TWidgetControl* Owning(const QWidget& Widget);

    // What a form description may set of it.
    static TSettings Settings();

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* AParent) override;
    void Invalidate() override;
    void InvalidateRect(const TRect& Rect) override;

  protected:
    // Takes over the widget: a ControlWidget, which paints the control's colour and its
    // lightweight children, or a widget of another kind.
    TWidgetControl(TComponent* AOwner, QWidget* AWidget);

    // Puts the widget into the parent's, or makes it a window of its own without a parent.
    virtual void PlaceWidget(TWidgetControl* WindowedParent);
    // Draws over the control's colour, under its lightweight children.
    virtual void PaintWindow(TCanvas&) {}

    // Takes up the size Qt gave the widget, as a window the user resized or a page its tab
    // control laid out.
    void WidgetResized();

  private:
    friend class ControlWidget;

    QWidget* FWidget;
};
