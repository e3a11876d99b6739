#include "TPanel.h"

TPanel::TPanel(TComponent* AOwner) : TWidgetControl(AOwner) {
    SetColor(clBtnFace);
}
