/*
 * Supplies the parts from which component classes build their settings tables: the entries common
 * to all controls, With to add more entries, and HandlerOf to resolve event handlers by name. Each
 * entry converts a JSON value first and then calls one setter, so a value that fails to convert
 * leaves the component untouched. For casts without a check, so these entries may be applied only
 * to controls.
 */
#include "ComponentSettings.h"

#include <QJsonArray>
#include <QJsonValue>
#include <stdexcept>

#include "SettingValues.h"
#include "TControl.h"
#include "TPublished.h"

namespace {

// A setting that changes a copy of the control's font.
TSetting FontSetting(std::function<void(TFont&, const QJsonValue&)> Change) {
    return For<TControl>([Change](TControl& Control, const QJsonValue& Value, TReadingContext&) {
        // Starting from the font in force lets separate font settings build on one another:
        // Font.Name and then Font.Color keep both changes.
        TFont Font = Control.Font();
        Change(Font, Value);
        Control.SetFont(Font);
    });
}

// The result replaces the control's former styles as a whole: ["fsUnderline"] leaves underline on
// and the other three off, and an empty list turns all four off.
TFontStyles FontStylesOf(const QJsonValue& Value) {
    if (!Value.isArray()) throw ESettingValue("a list of font styles", Value);
    TFontStyles Styles;
    for (const QJsonValue& Style : Value.toArray()) {
        bool TFontStyles::*Flag =
            NamedOf<bool TFontStyles::*>(Style, {{"fsBold", &TFontStyles::Bold},
                                                 {"fsItalic", &TFontStyles::Italic},
                                                 {"fsUnderline", &TFontStyles::Underline},
                                                 {"fsStrikeOut", &TFontStyles::StrikeOut}});
        Styles.*Flag = true;
    }
    return Styles;
}

}  // namespace

// Where both maps hold a name, the entry in Settings wins, because insertion leaves existing keys
// alone. Settings is taken by value, so the caller's map is not changed.
TSettings With(TSettings Settings, const TSettings& More) {
    Settings.insert(More.begin(), More.end());
    return Settings;
}

// Event settings call this while the description is read, so handlers must be registered by then.
// A missing one is reported at once with the form's class and the name, instead of leaving an
// event that does nothing.
TNotifyEvent HandlerOf(const QJsonValue& Value, const TReadingContext& Context) {
    const std::string Name = TextOf(Value);
    const TNotifyEvent* Handler = Context.Published.FindHandler(Name);
    if (!Handler)
        throw std::runtime_error("the form " + Context.Published.FormClass() + " has no handler " +
                                 Name);
    return *Handler;
}

// Returns a new map on each call, which a class can extend for itself without affecting the
// others.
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
             // Only these two names are listed, and the number found is not used.
             NamedOf<int>(V, {{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0}});
         })},
    };
}
