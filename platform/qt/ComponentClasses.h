#pragma once

#include <QJsonValue>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TComponent;
class TForm;
class TPublished;

// What a setting of a form description may use while it is read: the form, what its class
// made known, and work that must wait until every object has been created.
struct TReadingContext {
    TForm& Form;
    const TPublished& Published;
    std::vector<std::function<void()>>& AfterReading;
};

// Applies one setting's value to a component; throws ESettingValue or std::runtime_error.
using TSetting = std::function<void(TComponent&, const QJsonValue&, TReadingContext&)>;
using TSettings = std::map<std::string, TSetting>;

struct TComponentClass {
    std::function<TComponent*(TComponent* Owner)> Create;
    TSettings Settings;
};

// The classes a description may name for its objects, or none.
const TComponentClass* FindComponentClass(const std::string& Name);
// The settings of the form itself.
const TSettings& FormSettings();
