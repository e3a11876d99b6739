#include "TForm.h"

#include <QFile>
#include <QWidget>
#include <utility>

#include "EFormError.h"
#include "FormReader.h"

TForm::TForm(TComponent* AOwner, std::string DescriptionPath)
    : TWidgetControl(AOwner), FDescriptionPath(std::move(DescriptionPath)) {
    SetColor(clBtnFace);
}

void TForm::SetCaption(std::string Value) {
    FCaption = std::move(Value);
    Widget()->setWindowTitle(QString::fromStdString(FCaption));
}

void TForm::SetPosition(TFormPosition Value) {
    FPosition = Value;
    if (FPosition == poDesigned) Widget()->move(Left(), Top());
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A window's place is the window system's to choose, unless the form was designed for one.
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    Widget()->resize(Width(), Height());
    if (FPosition == poDesigned) Widget()->move(Left(), Top());
}

void TForm::ReadDescription() {
    QFile File(QString::fromStdString(FDescriptionPath));
    if (!File.open(QIODevice::ReadOnly))
        throw EFormError(FDescriptionPath +
                         ": cannot read the form description: " + File.errorString().toStdString());
    TPublished Published;
    DeclarePublished(Published);
    ReadFormDescription(*this, Published, File.readAll(), FDescriptionPath);
    if (FOnCreate) FOnCreate(this);
}

void TForm::Show() {
    Widget()->show();
}

void TForm::Close() {
    Widget()->close();
}
