/*
 * Ties a form to its top-level widget and to the description it is built from. Settings maps the
 * names in a description to setters, BindFields matches the objects created with the fields that
 * the form class declares, and DoCreate runs the OnCreate handler. Size, place and caption are
 * stored in the form and then passed on to the widget.
 */
#include "TForm.h"

#include <QJsonValue>
#include <QWidget>
#include <set>
#include <stdexcept>
#include <utility>

#include "ControlWidget.h"
#include "SettingValues.h"

TForm::TForm(TComponent* AOwner, std::string DescriptionPath)
    : TWidgetControl(AOwner, new ControlWidget(*this)),
      FDescriptionPath(std::move(DescriptionPath)) {
    SetColor(clBtnFace);
}

TForm::~TForm() = default;

TSettings TForm::Settings() {
    // Each function converts the JSON value before it calls a setter, so a value of the wrong kind
    // throws and leaves the form's property as it was.
    return With(
        ControlSettings(),
        {
            {"ClientWidth",
             For<TForm>([](TForm& F, const QJsonValue& V, auto&) { F.SetWidth(IntegerOf(V)); })},
            {"ClientHeight",
             For<TForm>([](TForm& F, const QJsonValue& V, auto&) { F.SetHeight(IntegerOf(V)); })},
            {"Caption",
             For<TForm>([](TForm& F, const QJsonValue& V, auto&) { F.SetCaption(TextOf(V)); })},
            {"Position", For<TForm>([](TForm& F, const QJsonValue& V, auto&) {
                 F.SetPosition(NamedOf<TFormPosition>(
                     V, {{"poDesigned", poDesigned}, {"poDefaultPosOnly", poDefaultPosOnly}}));
             })},
            {"OnCreate", For<TForm>([](TForm& F, const QJsonValue& V, TReadingContext& C) {
                 F.SetOnCreate(HandlerOf(V, C));
             })},
            // OnCreate always runs once the whole description has been read.
            {"OldCreateOrder",
             [](TComponent&, const QJsonValue& V, TReadingContext&) {
                 // A value that is not a boolean already throws in BooleanOf, with its own
                 // message.
                 if (BooleanOf(V)) throw std::runtime_error("only false is supported");
             }},
            // The screen the form was laid out on. Qt scales whole windows for other screens, so
            // these are checked and change nothing.
            {"PixelsPerInch",
             [](TComponent&, const QJsonValue& V, TReadingContext&) { IntegerOf(V); }},
            {"TextHeight",
             [](TComponent&, const QJsonValue& V, TReadingContext&) { IntegerOf(V); }},
        });
}

void TForm::SetCaption(std::string Value) {
    FCaption = std::move(Value);
    Widget()->setWindowTitle(QString::fromStdString(FCaption));
}

void TForm::SetPosition(TFormPosition Value) {
    FPosition = Value;
    // SetBounds stores Left and Top without moving the window under any other position, so a
    // switch to poDesigned has to apply them here.
    if (FPosition == poDesigned) Widget()->move(Left(), Top());
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A window's place is the window system's to choose, unless the form was designed for one.
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Qt's resize leaves out the window frame, so the form's width and height are those of its
    // client area; move, by contrast, places the frame's corner.
    Widget()->resize(Width(), Height());
    if (FPosition == poDesigned) Widget()->move(Left(), Top());
}

const TPublished& TForm::Published() {
    // The table is declared on the first call and kept, so every later call returns the same one.
    if (!FPublished) {
        FPublished = std::make_unique<TPublished>();
        DeclarePublished(*FPublished);
    }
    return *FPublished;
}

// Checks both ways: a declared field without an object throws, and so does a named object without
// a field. Fields bound before a throw stay bound.
void TForm::BindFields() {
    std::set<std::string> Declared;
    for (const TPublished::TField& Field : Published().Fields()) {
        Declared.insert(Field.Name);
        TComponent* Component = FindComponent(Field.Name);
        if (!Component)
            throw std::runtime_error("the form " + Name() + " declares the field " + Field.Name +
                                     ", but the description has no object of that name");
        // Bind reports false when the object's class does not fit the field's.
        if (!Field.Bind(Component))
            throw std::runtime_error("object " + Field.Name +
                                     ": the form declares its field with another class");
    }
    for (int Index = 0; Index < ComponentCount(); ++Index) {
        const std::string& Named = Components(Index)->Name();
        // Components without a name are passed over, as no field could refer to them.
        if (!Named.empty() && !Declared.count(Named))
            throw std::runtime_error("object " + Named + ": the form declares no field " + Named);
    }
}

void TForm::DoCreate() {
    if (FOnCreate) FOnCreate(this);
}

void TForm::Show() {
    Widget()->show();
}

void TForm::Close() {
    Widget()->close();
}
