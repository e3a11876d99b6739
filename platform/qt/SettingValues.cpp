/*
 * Converts JSON values into the C++ values that settings take, without coercion: the text "5" is
 * not accepted as a whole number. Each converter returns a value or throws ESettingValue, whose
 * message joins what was expected with Describe's wording of what was found.
 */
#include "SettingValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

ESettingValue::ESettingValue(const std::string& Expected, const QJsonValue& Found)
    : std::runtime_error("expected " + Expected + ", found " + Describe(Found)) {}

std::string Describe(const QJsonValue& Value) {
    switch (Value.type()) {
        case QJsonValue::Null:
            return "null";
        case QJsonValue::Bool:
            return Value.toBool() ? "true" : "false";
        case QJsonValue::Double:
            // Seventeen significant digits tell any two doubles apart, so 3.0000000000000004,
            // refused as a whole number, is not reported as 3.
            return QString::number(Value.toDouble(), 'g', 17).toStdString();
        case QJsonValue::String: {
            // Piece by piece: GCC 12 warns, wrongly, of overlap in "\"" + text + "\"".
            std::string Quoted(1, '"');
            Quoted += Value.toString().toStdString();
            Quoted += '"';
            return Quoted;
        }
        case QJsonValue::Array:
            return "a list";
        case QJsonValue::Object:
            return "an object";
        default:
            return "nothing";
    }
}

int IntegerOf(const QJsonValue& Value) {
    // The range must be checked before the cast, because converting a double outside the int range
    // is undefined. So 2.0 gives 2, while 2.5 and 2147483648 throw.
    const double Number = Value.toDouble(std::nan(""));
    if (!Value.isDouble() || std::trunc(Number) != Number ||
        Number < std::numeric_limits<int>::min() || Number > std::numeric_limits<int>::max())
        throw ESettingValue("a whole number", Value);
    return static_cast<int>(Number);
}

bool BooleanOf(const QJsonValue& Value) {
    if (!Value.isBool()) throw ESettingValue("true or false", Value);
    return Value.toBool();
}

std::string TextOf(const QJsonValue& Value) {
    if (!Value.isString()) throw ESettingValue("a text", Value);
    return Value.toString().toStdString();
}

TColor ColorOf(const QJsonValue& Value) {
    if (Value.isDouble()) {
        const double Number = Value.toDouble();
        // 255 passes as pure red, the lowest byte; 1.5, -1 and 16777216 fall through to the throw
        // at the end.
        if (std::trunc(Number) == Number && Number >= 0 && Number <= 0xFFFFFF)
            return static_cast<TColor>(static_cast<std::uint32_t>(Number));
    }
    if (Value.isString()) {
        // An unknown name throws inside NamedOf, listing these names, so a string never reaches
        // the last throw.
        return NamedOf<TColor>(Value, {{"clBlack", clBlack},
                                       {"clGray", clGray},
                                       {"clRed", clRed},
                                       {"clYellow", clYellow},
                                       {"clWhite", clWhite},
                                       {"clWindowText", clWindowText},
                                       {"clBtnFace", clBtnFace},
                                       {"clBtnShadow", clBtnShadow},
                                       {"clBtnHighlight", clBtnHighlight}});
    }
    throw ESettingValue("a colour name or a number from 0 to 0xFFFFFF", Value);
}
