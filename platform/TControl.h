#pragma once

#include <memory>

#include "TColor.h"
#include "TComponent.h"
#include "TFont.h"
#include "TMouseEvent.h"
#include "TRect.h"
#include "TShiftState.h"

class TWinControl;

// Where a control keeps itself in its parent: along an edge at full length, or over all the
// room the others leave.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A visible component: a rectangle on its parent, in the parent's pixel coordinates, that is
// painted and receives pointer events. Sizes below zero are taken as zero, and sizes that would
// put an edge past the largest int are cut to fit. Colour and font come
// from the parent while ParentColor and ParentFont are set, as they are until a colour or a
// font of the control's own is given.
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

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    TColor Color() const;
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    const TFont& Font() const;
    void SetFont(const TFont& Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    // Asks for the whole control to be repainted; without a parent there is nothing to repaint.
    virtual void Invalidate();

    // Hands a pointer event to the control's handler for it.
    void Perform(const TMouseEvent& Event);

  protected:
    // Pointer events, in coordinates relative to the control's top-left corner. A control's
    // parent delivers them.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void Paint();
    // The font the control shows changed: its own, or its parent's while it takes that one.
    virtual void FontChanged() { Invalidate(); }

  private:
    friend class TWinControl;
    friend class TControlRef;

    // The parent went before its children.
    void ParentGone();
    // Lets every reference to the control lapse.
    void Unplace();

    // What references to the control watch: it ends when the control goes or moves.
    std::shared_ptr<TControl> FPlacement;
    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TFont FFont;
    bool FParentFont = true;
};
