// The battle's queries of one binding entry on the frame's device states, with the shared-key
// bookkeeping: a key shared by a field command and a menu command acts at once for the field
// command, and fires the menu command on its release only while nothing marked the press used.
#pragma once
#include <cstdint>

#include "battle/keys/key_bindings.h"

namespace rothmel::battle {

// Keyboard allowed when the flag is set; the pad too while no input cursor is active.
device_permissions_t device_permissions(bool flag);

press_t press_by_kind(const binding_entry_t& entry, std::int32_t kind, bool allowed);
void track_shared_by_kind(binding_entry_t& entry, std::int32_t kind, bool allowed, const press_t& press);
press_t query_binding(binding_entry_t& entry, const device_permissions_t& permissions, bool force);
bool binding_pressed(binding_entry_t& entry, const device_permissions_t& permissions);
bool binding_held(binding_entry_t& entry, const device_permissions_t& permissions, bool force);
// Kind -1 is binding_held.
bool binding_down_by_kind(binding_entry_t& entry, std::int32_t kind, const device_permissions_t& permissions, bool force);
// After a negative test, marks the kind's shared keys that are down used.
void consume_down_shared(binding_entry_t& entry, std::int32_t kind, bool result);
void mark_used_by_kind(binding_entry_t& entry, std::int32_t kind, const device_permissions_t& permissions);
void mark_press_used(binding_entry_t& entry, const device_permissions_t& permissions);
// Kind 1 the keyboard records, 2 the pad's, -1 both.
void set_shared_states(binding_entry_t& entry, std::int32_t kind, std::int16_t state);

}  // namespace rothmel::battle
