#pragma once

#include <string>
#include <vector>

#include "TObject.h"

// The root of every component: a name, an owner and the ordered list of what it owns. Destroying
// an owner destroys what it owns, last created first, so nothing is ever freed by hand.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Throws std::out_of_range for an index outside 0 .. ComponentCount() - 1.
    TComponent* Components(int Index) const {
        // Inline: the motion timer walks the list every 15 ms.
        if (Index < 0 || Index >= ComponentCount()) ThrowIndexOutOfRange(Index);
        return FComponents[static_cast<std::size_t>(Index)];
    }
    // The owned component with this name, or none.
    TComponent* FindComponent(const std::string& AName) const;

    const std::string& Name() const { return FName; }
    void SetName(std::string AName) { FName = std::move(AName); }

    // Called once the component's settings have all been read from a description.
    virtual void Loaded() {}

  private:
    [[noreturn]] void ThrowIndexOutOfRange(int Index) const;

    std::string FName;
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
};
