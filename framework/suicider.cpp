#include "framework/suicider.h"

#include <algorithm>

namespace rothmel::suicider {

std::shared_ptr<node_t> node_t::detach()
{
    if (owner == nullptr) return nullptr;
    auto& nodes = owner->nodes_;
    std::shared_ptr<node_t> reference;
    auto found = std::find_if(nodes.rbegin(), nodes.rend(), [this](const auto& entry) { return entry.get() == this; });
    if (found != nodes.rend()) {
        reference = std::move(*found);
        nodes.erase(std::next(found).base());
    }
    owner = nullptr;
    return reference;
}

bool node_t::suicide()
{
    if (owner == nullptr) return false;
    std::shared_ptr<node_t> self = detach();
    if (!self) return false;
    if (auto* told = dynamic_cast<has_on_suicide*>(self.get())) told->on_suicide(false);
    self.reset();
    return true;
}

void keeper_t::adopt_node(std::shared_ptr<node_t> node)
{
    if (!node || node->owner == this) return;
    if (node->owner != nullptr) node->detach();
    node->owner = this;
    nodes_.push_back(std::move(node));
}

void keeper_t::clear()
{
    while (!nodes_.empty()) {
        std::shared_ptr<node_t> node = std::move(nodes_.back());
        nodes_.pop_back();
        if (!node) continue;
        node->owner = nullptr;
        if (auto* told = dynamic_cast<has_on_suicide*>(node.get())) told->on_suicide(true);
        node.reset();
    }
}

}  // namespace rothmel::suicider
