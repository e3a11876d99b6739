#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "TComponent.h"

// Asks of components what dynamic_cast asks: is it a TClass, or derived from one? It remembers
// the answer for each class it has met, so that asking again costs a look at the component's
// type and a comparison of pointers, where dynamic_cast walks the class's ancestry each time.
template <class TClass>
class TClassTest {
  public:
    TClass* Cast(TComponent* Component) {
        if (!Component) return nullptr;
        const std::type_info* Type = &typeid(*Component);
        for (const auto& [Known, IsOne] : FKnown)
            if (Known == Type) return IsOne ? static_cast<TClass*>(Component) : nullptr;
        TClass* Result = dynamic_cast<TClass*>(Component);
        FKnown.emplace_back(Type, Result != nullptr);
        return Result;
    }

  private:
    std::vector<std::pair<const std::type_info*, bool>> FKnown;
};
