#pragma once

#include <functional>
#include <string>

#include "ComponentSettings.h"

// A class that a form description may name for its objects: how to make one, and its settings.
struct TComponentClass {
    std::function<TComponent*(TComponent* Owner)> Create;
    TSettings Settings;
};

// The class of that name, or none.
const TComponentClass* FindComponentClass(const std::string& Name);
