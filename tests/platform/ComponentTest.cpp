#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TClassTest.h"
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

namespace {

class Base : public TComponent {
  public:
    using TComponent::TComponent;
};
class Derived final : public Base {
  public:
    using Base::Base;
};
class Unrelated final : public TComponent {
  public:
    using TComponent::TComponent;
};

TEST(ClassTest, AnswersAsDynamicCastDoesTheFirstTimeAndEveryTimeAfter) {
    Base AsBase(nullptr);
    Derived AsDerived(nullptr);
    Unrelated Other(nullptr);
    TClassTest<Base> IsBase;
    for (int Round = 0; Round < 3; ++Round) {
        EXPECT_EQ(IsBase.Cast(&AsBase), &AsBase);
        EXPECT_EQ(IsBase.Cast(&AsDerived), static_cast<Base*>(&AsDerived));
        EXPECT_EQ(IsBase.Cast(&Other), nullptr);
        EXPECT_EQ(IsBase.Cast(nullptr), nullptr);
    }
}

}  // namespace

namespace {

template <int Kind>
class OneOfMany final : public Base {
  public:
    using Base::Base;
};

template <int... Kinds>
std::vector<std::unique_ptr<TComponent>> OneOfEach(std::integer_sequence<int, Kinds...>) {
    std::vector<std::unique_ptr<TComponent>> All;
    (All.push_back(std::make_unique<OneOfMany<Kinds>>(nullptr)), ...);
    return All;
}

TEST(ClassTest, KeepsEveryAnswerAsItMeetsManyClasses) {
    const auto Many = OneOfEach(std::make_integer_sequence<int, 40>());
    Unrelated Other(nullptr);
    TClassTest<Base> IsBase;
    for (int Round = 0; Round < 2; ++Round) {
        for (const auto& Component : Many) EXPECT_NE(IsBase.Cast(Component.get()), nullptr);
        EXPECT_EQ(IsBase.Cast(&Other), nullptr);
    }
}

}  // namespace
