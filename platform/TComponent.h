#pragma once

#include <vector>

// The root of every component: an owner and the ordered list of what it owns. Destroying an
// owner destroys what it owns, last created first, so nothing is ever freed by hand.
class TComponent {
  public:
    explicit TComponent(TComponent* AOwner);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Throws std::out_of_range for an index outside 0 .. ComponentCount() - 1.
    TComponent* Components(int Index) const;

  private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
};
