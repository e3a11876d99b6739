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

  private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    std::vector<TControl*> FControls;
};
