#pragma once

#include <vector>

#include "TControl.h"

// A control that can hold other controls. How its surface is repainted is up to the kind of
// windowed control, so InvalidateRect is left to it.
class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);
    // Children outlive their parent as parentless controls: only their owner destroys them.
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // Throws std::out_of_range for an index outside 0 .. ControlCount() - 1.
    TControl* Controls(int Index) const;

    // The topmost lightweight child whose rectangle holds the point, given in this control's
    // coordinates, or none. Windowed children take their pointer events themselves.
    TControl* ControlAtPos(int X, int Y) const;

    // Asks for a rectangle of this control, in its own coordinates, to be repainted.
    virtual void InvalidateRect(const TRect& Rect) = 0;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Places the aligned children: those along the top edge first, then the bottom, left and
    // right ones, each group in creation order, then those that take the room left over.
    void AlignControls();

  protected:
    void FontChanged() override;
    // The room that aligned children share, in this control's coordinates.
    virtual TRect AlignRect() const { return {0, 0, Width(), Height()}; }

  private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    std::vector<TControl*> FControls;
    bool FAligning = false;
};
