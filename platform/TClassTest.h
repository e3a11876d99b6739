#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "TComponent.h"

// Asks of components what dynamic_cast asks: is it a TClass, or derived from one? It remembers
// the answer for each class it has met, in a small hash table keyed by the class's type_info,
// so that asking again costs a look at the component's type and one or two comparisons of
// pointers, where dynamic_cast walks the class's ancestry each time.
template <class TClass>
class TClassTest {
  public:
    TClass* Cast(TComponent* Component) {
        if (!Component) return nullptr;
        const std::type_info* Type = &typeid(*Component);
        std::size_t Slot = SlotOf(Type);
        while (FSlots[Slot].Type != Type) {
            if (!FSlots[Slot].Type) return Learn(Type, Component);
            Slot = (Slot + 1) & (FSlots.size() - 1);
        }
        return FSlots[Slot].IsOne ? static_cast<TClass*>(Component) : nullptr;
    }

  private:
    struct TSlot {
        const std::type_info* Type = nullptr;
        bool IsOne = false;
    };

    std::size_t SlotOf(const std::type_info* Type) const {
        // Fibonacci hashing of the address: neighbouring type_infos land apart.
        const auto Key = reinterpret_cast<std::uintptr_t>(Type) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(Key >> 40) & (FSlots.size() - 1);
    }

    TClass* Learn(const std::type_info* Type, TComponent* Component) {
        TClass* Result = dynamic_cast<TClass*>(Component);
        // Kept at most half full, so that an empty slot always ends a search.
        if (2 * (FCount + 1) > FSlots.size()) {
            std::vector<TSlot> Old(FSlots.size() * 2);
            Old.swap(FSlots);
            for (const TSlot& Known : Old)
                if (Known.Type) Insert(Known);
        }
        Insert({Type, Result != nullptr});
        ++FCount;
        return Result;
    }

    void Insert(const TSlot& Known) {
        std::size_t Slot = SlotOf(Known.Type);
        while (FSlots[Slot].Type) Slot = (Slot + 1) & (FSlots.size() - 1);
        FSlots[Slot] = Known;
    }

    std::vector<TSlot> FSlots = std::vector<TSlot>(16);
    std::size_t FCount = 0;
};
