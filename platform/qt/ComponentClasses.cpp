/*
 * Turns the JSON values of a form description into calls on components. A table gives each class
 * name a factory and a map from setting names to functions; FindComponentClass looks a class up
 * there, and FormSettings holds the settings of the form itself. The tables are put together from
 * shared parts, ControlSettings and WindowedSettings, to which With adds a class's own entries. A
 * setting is applied by calling its function with the component, the value and the reading
 * context. Work that depends on other objects is queued in AfterReading, to be run once all
 * objects exist.
 */
#include "ComponentClasses.h"

#include <QJsonArray>

#include "SettingValues.h"
#include "TBevel.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TTimer.h"

namespace {

// Wraps a function on TClass as a setting on a plain TComponent. The static_cast checks nothing at
// run time, so a setting may be applied only to an object of the class whose table holds it.
template <class TClass, class TApply>
TSetting For(TApply Apply) {
    return [Apply](TComponent& Component, const QJsonValue& Value, TReadingContext& Context) {
        Apply(static_cast<TClass&>(Component), Value, Context);
    };
}

// A setting that changes a copy of the control's font.
TSetting FontSetting(std::function<void(TFont&, const QJsonValue&)> Change) {
    return For<TControl>([Change](TControl& Control, const QJsonValue& Value, TReadingContext&) {
        // Font() may refer to the parent's font, so the change is made on a copy. Each font
        // setting starts from the font in force, so they add up: Font.Height -13 followed by
        // Font.Name "Arial" gives Arial at -13.
        TFont Font = Control.Font();
        // If the value is rejected with an exception here, SetFont is not reached and the control
        // keeps the font it had.
        Change(Font, Value);
        Control.SetFont(Font);
    });
}

// Builds the whole set afresh, with each flag off until it is named. ["fsBold", "fsItalic"] gives
// bold and italic only, an empty list clears all styles, and a repeated name makes no difference.
TFontStyles FontStylesOf(const QJsonValue& Value) {
    if (!Value.isArray()) throw ESettingValue("a list of font styles", Value);
    TFontStyles Styles;
    for (const QJsonValue& Style : Value.toArray()) {
        // The name is looked up as a pointer to a member, so that one assignment below can set
        // whichever flag it stands for.
        bool TFontStyles::*Flag =
            NamedOf<bool TFontStyles::*>(Style, {{"fsBold", &TFontStyles::Bold},
                                                 {"fsItalic", &TFontStyles::Italic},
                                                 {"fsUnderline", &TFontStyles::Underline},
                                                 {"fsStrikeOut", &TFontStyles::StrikeOut}});
        Styles.*Flag = true;
    }
    return Styles;
}

// Every entry works on its own and leaves the rest of the control alone. The four place and size
// entries each pass the other three bounds on unchanged: on a control at 0, 0 with no size, Left 8
// and then Width 100 give 8, 0, 100, 0. Through the virtual SetBounds, a new size also makes a
// windowed control align its children again.
TSettings ControlSettings() {
    return {
        {"Left",
         For<TControl>([](TControl& C, const QJsonValue& V, auto&) { C.SetLeft(IntegerOf(V)); })},
        {"Top",
         For<TControl>([](TControl& C, const QJsonValue& V, auto&) { C.SetTop(IntegerOf(V)); })},
        {"Width",
         For<TControl>([](TControl& C, const QJsonValue& V, auto&) { C.SetWidth(IntegerOf(V)); })},
        {"Height",
         For<TControl>([](TControl& C, const QJsonValue& V, auto&) { C.SetHeight(IntegerOf(V)); })},
        {"Align", For<TControl>([](TControl& C, const QJsonValue& V, auto&) {
             C.SetAlign(NamedOf<TAlign>(V, {{"alNone", alNone},
                                            {"alTop", alTop},
                                            {"alBottom", alBottom},
                                            {"alLeft", alLeft},
                                            {"alRight", alRight},
                                            {"alClient", alClient}}));
         })},
        {"Color",
         For<TControl>([](TControl& C, const QJsonValue& V, auto&) { C.SetColor(ColorOf(V)); })},
        {"ParentColor", For<TControl>([](TControl& C, const QJsonValue& V, auto&) {
             C.SetParentColor(BooleanOf(V));
         })},
        {"ParentFont", For<TControl>([](TControl& C, const QJsonValue& V, auto&) {
             C.SetParentFont(BooleanOf(V));
         })},
        {"Font.Name", FontSetting([](TFont& F, const QJsonValue& V) { F.Name = TextOf(V); })},
        {"Font.Height",
         FontSetting([](TFont& F, const QJsonValue& V) { F.Height = IntegerOf(V); })},
        {"Font.Color", FontSetting([](TFont& F, const QJsonValue& V) { F.Color = ColorOf(V); })},
        {"Font.Style",
         FontSetting([](TFont& F, const QJsonValue& V) { F.Style = FontStylesOf(V); })},
        // Qt's fonts cover every script, so the character set is checked but changes nothing.
        {"Font.Charset", FontSetting([](TFont&, const QJsonValue& V) {
             // The lookup is done only for its check of the name; the number it yields is dropped.
             NamedOf<int>(V, {{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0}});
         })},
    };
}

TSettings WindowedSettings() {
    // Windowed classes must start from this table rather than ControlSettings, or a TabOrder in
    // the description would find no entry.
    TSettings Settings = ControlSettings();
    // Qt orders the focus by creation, which is the description's order too; the value is
    // checked and kept out of the way.
    Settings["TabOrder"] = [](TComponent&, const QJsonValue& V, TReadingContext&) { IntegerOf(V); };
    return Settings;
}

// Map insertion skips names that are already there, so on a clash the entry in Settings stays and
// the one in More is dropped. A class therefore cannot replace a shared setting such as Color by
// listing it again in More.
TSettings With(TSettings Settings, const TSettings& More) {
    Settings.insert(More.begin(), More.end());
    return Settings;
}

// Pairs a factory with a settings table. The factory returns a plain pointer and keeps no hold on
// the object: its lifetime is the business of the owner passed to the constructor.
template <class TClass>
TComponentClass ClassOf(TSettings Settings) {
    return {[](TComponent* Owner) -> TComponent* { return new TClass(Owner); },
            std::move(Settings)};
}

// Looks a handler up by the name in the value, so the form must have made its handlers known
// before its description is read. The handler is returned as a copy, which the component can keep
// independently of the lookup table. An unknown name throws, and the message names both the form's
// class and the handler.
TNotifyEvent HandlerOf(const QJsonValue& Value, const TReadingContext& Context) {
    const std::string Name = TextOf(Value);
    const TNotifyEvent* Handler = Context.Published.FindHandler(Name);
    if (!Handler)
        throw std::runtime_error("the form " + Context.Published.FormClass() + " has no handler " +
                                 Name);
    return *Handler;
}

// Built on the first call and not changed afterwards, which is what lets FindComponentClass hand
// out pointers into it. A new class needs an entry here under the exact name that descriptions
// use.
const std::map<std::string, TComponentClass>& Classes() {
    static const std::map<std::string, TComponentClass> Known = {
        {"TPanel", ClassOf<TPanel>(With(
                       WindowedSettings(),
                       {
                           {"BevelOuter", For<TPanel>([](TPanel& P, const QJsonValue& V, auto&) {
                                P.SetBevelOuter(NamedOf<TPanelBevel>(V, {{"bvNone", bvNone},
                                                                         {"bvLowered", bvLowered},
                                                                         {"bvRaised", bvRaised}}));
                            })},
                           {"BorderWidth", For<TPanel>([](TPanel& P, const QJsonValue& V, auto&) {
                                P.SetBorderWidth(IntegerOf(V));
                            })},
                       }))},
        {"TImage", ClassOf<TImage>(
                       With(ControlSettings(),
                            {
                                {"Picture", For<TImage>([](TImage& I, const QJsonValue& V, auto&) {
                                     // The value is the name of a file to load, not the image
                                     // itself.
                                     I.Picture().LoadFromFile(TextOf(V));
                                 })},
                            }))},
        {"TLabel", ClassOf<TLabel>(
                       With(ControlSettings(),
                            {
                                {"Caption", For<TLabel>([](TLabel& L, const QJsonValue& V, auto&) {
                                     L.SetCaption(TextOf(V));
                                 })},
                                {"AutoSize", For<TLabel>([](TLabel& L, const QJsonValue& V, auto&) {
                                     L.SetAutoSize(BooleanOf(V));
                                 })},
                                {"WordWrap", For<TLabel>([](TLabel& L, const QJsonValue& V, auto&) {
                                     L.SetWordWrap(BooleanOf(V));
                                 })},
                            }))},
        {"TPageControl",
         ClassOf<TPageControl>(With(
             WindowedSettings(),
             {
                 {"ActivePage",
                  For<TPageControl>([](TPageControl& P, const QJsonValue& V, TReadingContext& C) {
                      // The name is read at once, so a value that is no text fails while this
                      // setting is being read. The queued function keeps its own copy of the name
                      // but only references to the page control and the context, so both must
                      // outlive the run of AfterReading.
                      const std::string Name = TextOf(V);
                      // The page may come later in the description.
                      C.AfterReading.push_back([&P, &C, Name] {
                          // The cast yields null both for a name that is not found and for a
                          // component that is no page. The second test below refuses a page that
                          // belongs to another page control.
                          auto* Page = dynamic_cast<TTabSheet*>(C.Form.FindComponent(Name));
                          if (!Page || Page->PageControl() != &P)
                              throw std::runtime_error(Name + " is not a page of " + P.Name());
                          P.SetActivePage(Page);
                      });
                  })},
             }))},
        {"TTabSheet", ClassOf<TTabSheet>(With(
                          WindowedSettings(),
                          {
                              {"Caption", For<TTabSheet>([](TTabSheet& S, const QJsonValue& V,
                                                            auto&) { S.SetCaption(TextOf(V)); })},
                          }))},
        {"TBevel", ClassOf<TBevel>(ControlSettings())},
        {"TTimer",
         ClassOf<TTimer>({
             {"Interval", For<TTimer>([](TTimer& T, const QJsonValue& V, auto&) {
                  // A timer's table holds just these three settings, without ControlSettings, so
                  // names such as Left or Color have no entry.
                  T.SetInterval(IntegerOf(V));
              })},
             {"Enabled", For<TTimer>([](TTimer& T, const QJsonValue& V, auto&) {
                  T.SetEnabled(BooleanOf(V));
              })},
             {"OnTimer", For<TTimer>([](TTimer& T, const QJsonValue& V, TReadingContext& C) {
                  T.SetOnTimer(HandlerOf(V, C));
              })},
         })},
    };
    return Known;
}

}  // namespace

// Names are compared exactly, including case. The pointer stays valid until the program's static
// objects are destroyed, and the caller must test it for null before creating anything.
const TComponentClass* FindComponentClass(const std::string& Name) {
    const auto Found = Classes().find(Name);
    return Found == Classes().end() ? nullptr : &Found->second;
}

const TSettings& FormSettings() {
    // The form has a settings table but no factory, as it already exists when its description is
    // read. It starts from ControlSettings, so it has no TabOrder entry.
    static const TSettings Settings = With(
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
                 // This only stores the handler; reading the setting does not call it.
                 F.SetOnCreate(HandlerOf(V, C));
             })},
            // OnCreate always runs once the whole description has been read.
            {"OldCreateOrder",
             [](TComponent&, const QJsonValue& V, TReadingContext&) {
                 // A value of false passes without effect, while true stops the reading with an
                 // error rather than being silently ignored.
                 if (BooleanOf(V)) throw std::runtime_error("only false is supported");
             }},
            // The screen the form was laid out on. Qt scales whole windows for other screens, so
            // these are checked and change nothing.
            {"PixelsPerInch",
             [](TComponent&, const QJsonValue& V, TReadingContext&) { IntegerOf(V); }},
            {"TextHeight",
             [](TComponent&, const QJsonValue& V, TReadingContext&) { IntegerOf(V); }},
        });
    return Settings;
}
