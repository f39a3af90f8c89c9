#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "interface_fixture.h"

namespace rothmel::Interface::interface_test {
namespace {

using FacadeTails = InterfaceFixture;

struct tails_case_t {
    const char* name;
    bool front;  // the tail looks into the first container
    std::function<driver::node_ptr(const interface_t&)> tail;
};

// Each tail waits for unit 1's walk in its own container only; unit 2's longer walk beside it and
// unit 1's walk in the other container hold it back not at all.
TEST_F(FacadeTails, TailsEndWithTheirUnitsWorkInTheirOwnContainer)
{
    const std::vector<tails_case_t> cases{
        {"unit front", true, [](const interface_t& f) { return f.collect_actor_commands_front(1); }},
        {"units front", true, [](const interface_t& f) { return f.collect_actors_commands_front({3, 1}); }},
        {"unit", false, [](const interface_t& f) { return f.collect_actor_commands(1); }},
        {"units", false, [](const interface_t& f) { return f.collect_actors_commands({1, 3}); }},
    };
    add_unit(1, 0, 0);
    add_unit(2, 0, 5);
    add_unit(3, 9, 9);
    bool out = true;
    for (const tails_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto own = c.front ? implement_->front : implement_->back;
        const auto other = c.front ? implement_->back : implement_->front;
        // Only weak references: a tail waits for the commands to be let go, not merely finished.
        const std::weak_ptr<driver::node_t> walk = own->push(facade_->run(1, {out ? 2 : 0, 0}, 0.25));
        auto blurring = std::make_shared<int>(0);  // unit 1's blur in the other container lasts while it lives
        const std::weak_ptr<driver::node_t> elsewhere = other->push(facade_->blur(1, blurring));
        const std::weak_ptr<driver::node_t> beside = own->push(facade_->run(2, {out ? 4 : 0, 5}, 0.5));
        out = !out;
        const driver::node_ptr tail = c.tail(*facade_);
        int frames = 0;
        while (!tail->finished && frames < 60) {
            const bool walking = !walk.expired();
            frame(1.0 / 30);
            ++frames;
            if (walking) {
                EXPECT_FALSE(tail->finished) << "frame " << frames;
            }
        }
        EXPECT_TRUE(walk.expired());
        EXPECT_FALSE(beside.expired());
        EXPECT_FALSE(elsewhere.expired());
        blurring.reset();
        while (!beside.expired() || !elsewhere.expired())
            frame(1.0 / 30);
    }
}

TEST_F(FacadeTails, TailWithoutWorkEndsAtTheNextPass)
{
    add_unit(1, 0, 0);
    implement_->front->push(facade_->run(2, {3, 3}, 1.0));
    const driver::node_ptr tail = facade_->collect_actor_commands_front(1);
    EXPECT_FALSE(tail->finished);
    frame(1.0 / 30);
    EXPECT_TRUE(tail->finished);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
