/*
 * Moves owning references into and out of a keeper's array, while each held node remembers its
 * keeper and slot. Both fields must change together with the array, since detach and suicide find
 * the reference through them without a search. Empty slots preserve adoption order until they
 * outnumber the rest.
 */
#include "framework/suicider.h"

#include <utility>

namespace rothmel::suicider {

std::shared_ptr<node_t> node_t::detach()
{
    if (owner == nullptr) return nullptr;
    keeper_t* const keeper = std::exchange(owner, nullptr);
    return keeper->take(slot_);
}

bool node_t::suicide()
{
    if (owner == nullptr) return false;
    std::shared_ptr<node_t> self = detach();
    if (!self) return false;
    // The local reference keeps the node alive through the callback; no member is read after the
    // reset.
    if (told_ != nullptr) told_->on_suicide(false);
    self.reset();
    return true;
}

void keeper_t::adopt_node(std::shared_ptr<node_t> node, has_on_suicide* told)
{
    if (!node || node->owner == this) return;
    if (node->owner != nullptr) node->detach();
    node->owner = this;
    node->told_ = told;
    node->slot_ = nodes_.size();
    nodes_.push_back(std::move(node));
}

std::shared_ptr<node_t> keeper_t::take(std::size_t slot)
{
    if (slot >= nodes_.size()) return nullptr;
    std::shared_ptr<node_t> reference = std::move(nodes_[slot]);
    if (slot + 1 < nodes_.size()) {
        ++holes_;
        if (holes_ * 2 > nodes_.size()) close_holes();
        return reference;
    }
    nodes_.pop_back();
    // is_last reads the back entry, so that must be a held node or the array empty.
    while (!nodes_.empty() && !nodes_.back()) {
        nodes_.pop_back();
        --holes_;
    }
    return reference;
}

void keeper_t::close_holes()
{
    std::size_t kept = 0;
    for (std::size_t at = 0; at < nodes_.size(); ++at) {
        if (!nodes_[at]) continue;
        nodes_[at]->slot_ = kept;
        if (at != kept) nodes_[kept] = std::move(nodes_[at]);
        ++kept;
    }
    nodes_.resize(kept);
    holes_ = 0;
}

void keeper_t::clear()
{
    while (!nodes_.empty()) {
        // Leaves the array before the callback, which may adopt nodes here and reallocate it.
        std::shared_ptr<node_t> node = std::move(nodes_.back());
        nodes_.pop_back();
        if (!node) {
            --holes_;
            continue;
        }
        node->owner = nullptr;
        if (node->told_ != nullptr) node->told_->on_suicide(true);
        node.reset();
    }
}

}  // namespace rothmel::suicider
