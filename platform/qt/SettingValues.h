#pragma once

#include <QJsonValue>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "TColor.h"

// A setting's value of the wrong kind: says what was expected and what was found.
class ESettingValue : public std::runtime_error {
  public:
    ESettingValue(const std::string& Expected, const QJsonValue& Found);
};

// What a JSON value is, as a message shows it.
std::string Describe(const QJsonValue& Value);

int IntegerOf(const QJsonValue& Value);
bool BooleanOf(const QJsonValue& Value);
std::string TextOf(const QJsonValue& Value);
// A colour's name (clRed, clBtnFace, ...) or a number 0x00BBGGRR.
TColor ColorOf(const QJsonValue& Value);

// One of a set of named values, given by its name.
template <class TValue>
TValue NamedOf(const QJsonValue& Value,
               std::initializer_list<std::pair<const char*, TValue>> Names) {
    std::string Expected = "one of";
    for (const auto& [Name, Named] : Names) {
        if (Value.isString() && Value.toString() == QLatin1String(Name)) return Named;
        Expected += std::string(" ") + Name;
    }
    throw ESettingValue(Expected, Value);
}
