// A headless battle presentation with its cockpit for the HUD tests: the presentation fixture's
// core, floor and facade, and a way to see which of the core's families hold a node.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "presentation/interface/cockpit.h"
#include "presentation/interface/interface_fixture.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::Interface::hud_test {

class HudFixture : public interface_test::InterfaceFixture {
protected:
    cockpit_t& cockpit() { return *implement_->cockpit; }
    // Plays a command chain from the second container.
    void play(const driver::node_ptr& first) { implement_->back->push(first); }

    template <class Container>
    static bool holds(Container& container, const void* node)
    {
        bool found = false;
        container.pass([&](auto& entry) { found = found || static_cast<const void*>(&entry) == node; });
        return found;
    }
    bool drawn(const draw::node_t* node) { return holds(core_->draw_nodes, node); }
    bool advanced(const advancer::node_t* node) { return holds(core_->advancers, node); }
    bool given_input(const inputter::node_t* node) { return holds(core_->inputters, node); }
};

}  // namespace rothmel::Interface::hud_test
