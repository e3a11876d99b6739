#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TObject.h"

class QJsonValue;
class TComponent;
class TPublished;

// What a setting of a form description may use while it is read: the form that owns every
// object, what its class makes known, and work that must wait until every object exists.
struct TReadingContext {
    TComponent& Root;
    const TPublished& Published;
    std::vector<std::function<void()>>& AfterReading;
};

// Applies one setting's value to a component; throws ESettingValue or std::runtime_error.
using TSetting = std::function<void(TComponent&, const QJsonValue&, TReadingContext&)>;
// The settings a class of component takes, by name.
using TSettings = std::map<std::string, TSetting>;

// A setting of components of TClass, which is what the settings of TClass are applied to.
template <class TClass, class TApply>
TSetting For(TApply Apply) {
    return [Apply](TComponent& Component, const QJsonValue& Value, TReadingContext& Context) {
        Apply(static_cast<TClass&>(Component), Value, Context);
    };
}

// Settings together with more of them.
TSettings With(TSettings Settings, const TSettings& More);

// The form's handler that a setting names; throws std::runtime_error when there is none.
TNotifyEvent HandlerOf(const QJsonValue& Value, const TReadingContext& Context);

// The settings every control takes: place, size, alignment, colour and font.
TSettings ControlSettings();
