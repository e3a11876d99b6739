#include "TComponent.h"

#include <algorithm>
#include <stdexcept>
#include <string>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // Each owned component takes itself out of the list as it goes.
    while (!FComponents.empty()) delete FComponents.back();
    if (FOwner) std::erase(FOwner->FComponents, this);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw std::out_of_range("component index " + std::to_string(Index) + " out of range 0.." +
                                std::to_string(ComponentCount() - 1));
    return FComponents[static_cast<std::size_t>(Index)];
}
