#pragma once

#include "TComponent.h"
#include "TRect.h"
#include "TShiftState.h"

class TWinControl;

// A visible component: a rectangle on its parent, in the parent's pixel coordinates, that is
// painted and receives pointer events. Sizes below zero are taken as zero.
class TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }

    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* AParent);

    // Asks for the whole control to be repainted; without a parent there is nothing to repaint.
    void Invalidate();

  protected:
    // Pointer events, in coordinates relative to the control's top-left corner. A control's
    // parent delivers them.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void Paint();

  private:
    friend class TWinControl;

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
};
