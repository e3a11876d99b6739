#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TComponent.h"

namespace {

// Records its name when destroyed, to show who destroys what and in which order.
class Witness final : public TComponent {
  public:
    Witness(TComponent* AOwner, std::string Name, std::vector<std::string>& Log)
        : TComponent(AOwner), FName(std::move(Name)), FLog(Log) {}
    ~Witness() override { FLog.push_back(FName); }

  private:
    std::string FName;
    std::vector<std::string>& FLog;
};

TEST(Component, OwnerListsWhatItOwnsInCreationOrder) {
    std::vector<std::string> Log;  // outlives the owner, whose witnesses log into it
    TComponent Owner(nullptr);
    auto* First = new Witness(&Owner, "first", Log);
    auto* Second = new Witness(&Owner, "second", Log);

    ASSERT_EQ(Owner.ComponentCount(), 2);
    EXPECT_EQ(Owner.Components(0), First);
    EXPECT_EQ(Owner.Components(1), Second);
    EXPECT_EQ(First->Owner(), &Owner);
}

TEST(Component, OwnerDestroysWhatItOwnsLastFirstAndDeeply) {
    std::vector<std::string> Log;
    {
        TComponent Owner(nullptr);
        auto* First = new Witness(&Owner, "first", Log);
        new Witness(First, "first's own", Log);
        new Witness(&Owner, "second", Log);
    }
    // A witness logs as its destruction begins, before it destroys what it owns.
    EXPECT_EQ(Log, (std::vector<std::string>{"second", "first", "first's own"}));
}

TEST(Component, ComponentDestroyedEarlyLeavesItsOwnersList) {
    std::vector<std::string> Log;  // outlives the owner, whose witnesses log into it
    TComponent Owner(nullptr);
    auto* First = new Witness(&Owner, "first", Log);
    auto* Second = new Witness(&Owner, "second", Log);

    delete First;

    ASSERT_EQ(Owner.ComponentCount(), 1);
    EXPECT_EQ(Owner.Components(0), Second);
}

TEST(Component, IndexOutsideTheListThrows) {
    TComponent Owner(nullptr);
    new TComponent(&Owner);

    EXPECT_THROW(Owner.Components(-1), std::out_of_range);
    EXPECT_THROW(Owner.Components(1), std::out_of_range);
    EXPECT_NO_THROW(Owner.Components(0));
}

}  // namespace
