/*
 * Keeps the ownership tree: a component joins its owner's list when constructed and leaves it when
 * destroyed. Deleting an owner empties its list from the back. A component deleted before its
 * owner is no longer listed, so it is not deleted twice.
 */
#include "TComponent.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // Each owned component takes itself out of the list as it goes.
    while (!FComponents.empty()) delete FComponents.back();
    if (FOwner) std::erase(FOwner->FComponents, this);
}

void TComponent::ThrowIndexOutOfRange(int Index) const {
    throw std::out_of_range("component index " + std::to_string(Index) + " out of range 0.." +
                            std::to_string(ComponentCount() - 1));
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    // Unnamed components have an empty name, so without this check an empty search would find one
    // of them.
    if (AName.empty()) return nullptr;
    const auto Found = std::find_if(FComponents.begin(), FComponents.end(),
                                    [&AName](const TComponent* C) { return C->Name() == AName; });
    return Found == FComponents.end() ? nullptr : *Found;
}
