// The body of an actor built from its btActor record: a sprite, model or effect puppet
// registered with the battle core and its 3D layer, with an alpha modifier when it starts
// translucent.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "presentation/puppet/holder.h"
#include "presentation/puppet/puppet.h"
#include "zentlib/data/table_records.h"

class D3DObject;

namespace rothmel::core {
class core_t;
class has_3d_t;
}  // namespace rothmel::core

namespace rothmel::Interface {

struct actor_body_t {
    puppet::puppet_t puppet;
    std::shared_ptr<double> alpha;  // set when the shape was asked to start translucent
};

// The puppet definition name of a record: "UNIT\CH%03d", "BATTLE\ITEM" or the model path;
// empty when a model path is refused.
std::string shape_name(const actorinf_t& record);

// Makes the main part of a puppet instead of the definition's own (tests and tools; unset: the
// definition's part).
using part_maker_t = std::function<std::unique_ptr<puppet::holder_t>(const actorinf_t& record)>;
part_maker_t& shape_part_maker();

// The record's model from the mesh folder, one reference the caller owns; null when its path is
// refused or the model does not load.
D3DObject* load_record_model(const actorinf_t& record);

actor_body_t make_actor_shape(core::core_t& core, core::has_3d_t* layer, const actorinf_t& record, float size,
                         float alpha, bool fast_turn);

}  // namespace rothmel::Interface
