#pragma once

#include <QObject>

// The first direct child of Parent that is a TClass, or none. Our QObject classes declare no
// meta-object, so Qt's findChild cannot tell them apart.
template <class TClass>
TClass* ChildOfClass(const QObject& Parent) {
    for (QObject* Child : Parent.children())
        if (auto* Found = dynamic_cast<TClass*>(Child)) return Found;
    return nullptr;
}
