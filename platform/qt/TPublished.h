#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TComponent.h"
#include "TObject.h"

// What a form class makes known by name to its description: its class name, the fields that
// the components of the description are bound to, and the handlers their events may name.
class TPublished {
  public:
    void SetFormClass(std::string Name) { FFormClass = std::move(Name); }

    template <class TFieldClass>
    void Field(const std::string& Name, TFieldClass*& Reference) {
        FFields.push_back({Name, [&Reference](TComponent* Component) {
                               Reference = dynamic_cast<TFieldClass*>(Component);
                               return Reference != nullptr;
                           }});
    }
    void Handler(const std::string& Name, TNotifyEvent Event) {
        FHandlers[Name] = std::move(Event);
    }

    struct TField {
        std::string Name;
        // Binds the component to the field; false when it is not of the field's class.
        std::function<bool(TComponent*)> Bind;
    };

    const std::string& FormClass() const { return FFormClass; }
    const std::vector<TField>& Fields() const { return FFields; }
    // The handler of that name, or none.
    const TNotifyEvent* FindHandler(const std::string& Name) const {
        const auto Found = FHandlers.find(Name);
        return Found == FHandlers.end() ? nullptr : &Found->second;
    }

  private:
    std::string FFormClass;
    std::vector<TField> FFields;
    std::map<std::string, TNotifyEvent> FHandlers;
};
