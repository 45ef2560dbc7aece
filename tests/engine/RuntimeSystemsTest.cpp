#include <gtest/gtest.h>

#include <memory>

#include "engine/Core/Runtime.h"

using namespace Engine;

namespace {

class Probe : public RuntimeSystem {
  public:
    explicit Probe(Runtime& r) : owner(&r) {}
    Runtime* owner;
};

// Systems are kept at hand per type; each runtime must still get its own, also when a new
// runtime takes the place of one that is gone or two are alive at once.
TEST(RuntimeSystems, EachRuntimeGetsItsOwnSystem) {
    auto first = std::make_unique<Runtime>();
    Probe& a = first->Get<Probe>();
    EXPECT_EQ(a.owner, first.get());
    EXPECT_EQ(&first->Get<Probe>(), &a);
    EXPECT_EQ(first->Find<Probe>(), &a);
    first.reset();

    Runtime second;
    EXPECT_EQ(second.Find<Probe>(), nullptr);
    EXPECT_EQ(second.Get<Probe>().owner, &second);
    {
        Runtime third;
        EXPECT_EQ(third.Get<Probe>().owner, &third);
        EXPECT_EQ(second.Get<Probe>().owner, &second);
        EXPECT_EQ(third.Get<Probe>().owner, &third);
    }
    EXPECT_EQ(second.Get<Probe>().owner, &second);
}

}  // namespace
