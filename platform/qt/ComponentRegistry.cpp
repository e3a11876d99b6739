/*
 * Maps the class names a form description may use to a factory and a settings table. Most classes
 * supply their table through a static Settings(), so adding a class takes an include and one entry
 * here. FindComponentClass returns a pointer into the table, which stays valid because the table
 * is built once and then left unchanged.
 */
#include "ComponentRegistry.h"

#include <map>

#include "TBevel.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TTimer.h"

namespace {

// The object is created with its owner, which is answerable for its lifetime; the caller gets a
// plain pointer.
template <class TClass>
TComponentClass ClassOf(TSettings Settings) {
    return {[](TComponent* Owner) -> TComponent* { return new TClass(Owner); },
            std::move(Settings)};
}

const std::map<std::string, TComponentClass>& Classes() {
    static const std::map<std::string, TComponentClass> Known = {
        {"TPanel", ClassOf<TPanel>(TPanel::Settings())},
        {"TImage", ClassOf<TImage>(TImage::Settings())},
        {"TLabel", ClassOf<TLabel>(TLabel::Settings())},
        {"TPageControl", ClassOf<TPageControl>(TPageControl::Settings())},
        {"TTabSheet", ClassOf<TTabSheet>(TTabSheet::Settings())},
        // A bevel, free of any window system, has only what every control has.
        {"TBevel", ClassOf<TBevel>(ControlSettings())},
        {"TTimer", ClassOf<TTimer>(TTimer::Settings())},
    };
    return Known;
}

}  // namespace

const TComponentClass* FindComponentClass(const std::string& Name) {
    // The name must match exactly, including case; an unknown one gives null.
    const auto Found = Classes().find(Name);
    return Found == Classes().end() ? nullptr : &Found->second;
}
