/*
 * Tests one command's binding against the keyboard and the pad and moves its shared-key records
 * between idle, armed and used. An entry without shared records on a device answers by a plain
 * press; one with them answers when an armed key is released. The held and pressed tests act on
 * the key directly and, when they fail, mark the records of keys still down as used. The field and
 * menu entries hold the same record objects, so a mark made through one entry stops the release
 * from firing through the other.
 */
#include "battle/keys/binding_queries.h"

#include "framework/input_info.h"

namespace rothmel::battle {

namespace {

shared_keys_t& records_of(binding_entry_t& entry, std::int32_t kind)
{
    return kind == kPadDevice ? entry.pad_shared : entry.keyboard_shared;
}

// Pad codes count from 1, so 0 and negative codes mean no button; for the keyboard just 0 means no
// key.
bool valid_code(std::int32_t kind, std::int32_t code)
{
    return kind == kPadDevice ? code >= 1 && code <= kPadButtonCount : code != 0;
}

bool record_down(std::int32_t kind, const shared_key_t& record)
{
    return valid_code(kind, record.code) && down_by_kind(kind, record.code);
}

bool record_released(std::int32_t kind, const shared_key_t& record)
{
    if (!valid_code(kind, record.code))
        return false;
    // The pad query takes a button counted from 0: code 1 asks for button 0.
    if (kind == kPadDevice)
        return pad_button_released(record.code - 1);
    return key_or_twin_released(static_cast<std::uint32_t>(static_cast<std::uint16_t>(record.code)));
}

bool entry_down(const binding_entry_t& entry, std::int32_t kind)
{
    return kind == kPadDevice ? pair_pad_down(entry.binding) : pair_key_down(entry.binding);
}

void set_all(shared_keys_t& records, std::int16_t state)
{
    for (const auto& record : records)
        record->state = state;
}

// Idle records whose key is down become armed; records whose key is up, or whose device is
// not allowed, become idle.
void track_records(shared_keys_t& records, std::int32_t kind, bool allowed)
{
    // A used record whose key is still down stays used, so letting go of that key fires nothing.
    // It has to be seen up once before it can be armed again.
    for (const auto& record : records) {
        if (!allowed || !record_down(kind, *record))
            record->state = shared_idle;
        else if (record->state == shared_idle)
            record->state = shared_armed;
    }
}

bool allowed_for(const device_permissions_t& permissions, std::int32_t kind)
{
    return kind == kPadDevice ? permissions.pad : permissions.keyboard;
}

// After a held or pressed test: a negative keyboard answer marks its down records used, and
// a negative answer overall marks the pad's down records used.
void after_test(binding_entry_t& entry, bool result)
{
    consume_down_shared(entry, kKeyboardDevice, result);
    consume_down_shared(entry, kPadDevice, result);
}

}  // namespace

device_permissions_t device_permissions(bool flag)
{
    return {flag, flag && input_info::get_cursor_state() == 0};
}

// The second value of the answer is 1 when shared records decided it and 0 when the binding itself
// was tested.
press_t press_by_kind(const binding_entry_t& entry, std::int32_t kind, bool allowed)
{
    if (!allowed)
        return {};
    const shared_keys_t& records = kind == kPadDevice ? entry.pad_shared : entry.keyboard_shared;
    if (records.empty())
        return {pair_pressed_by_kind(entry.binding, kind), 0};
    // link_shared_keys gives all records of one entry and device the same code, so the first one's
    // key stands for them all.
    const shared_key_t& first = *records.front();
    if (first.state != shared_armed || record_down(kind, first))
        return {false, 1};
    return {record_released(kind, first), 1};
}

// Call this after press_by_kind in a frame. Tracking first would turn an armed record idle on the
// very frame its key goes up, and the release would be lost. After a press all records go idle, so
// one release fires once.
void track_shared_by_kind(binding_entry_t& entry, std::int32_t kind, bool allowed, const press_t& press)
{
    if (press.pressed)
        set_all(records_of(entry, kind), shared_idle);
    else
        track_records(records_of(entry, kind), kind, allowed);
}

press_t query_binding(binding_entry_t& entry, const device_permissions_t& permissions, bool force)
{
    // A forced query counts as a press without looking at a device, and clears pending records so
    // that a later release does not fire as well.
    if (force) {
        set_shared_states(entry, kBothDeviceKinds, shared_idle);
        return {true, 0};
    }
    press_t result = press_by_kind(entry, kKeyboardDevice, permissions.keyboard);
    // The pad is asked only when the keyboard gave no press, so a press on both in one frame
    // counts once.
    if (!result.pressed && permissions.pad) {
        if (entry.pad_shared.empty()) {
            result.pressed = pair_pad_pressed(entry.binding);
        } else {
            const shared_key_t& first = *entry.pad_shared.front();
            if (first.state == shared_armed && !record_down(kPadDevice, first) && record_released(kPadDevice, first))
                result = {true, 1};
        }
    }
    if (result.pressed) {
        // A press on one device also drops what was armed on the other.
        set_shared_states(entry, kBothDeviceKinds, shared_idle);
        return result;
    }
    // Tracking comes last because the tests above need the states left by the previous frame.
    track_records(entry.keyboard_shared, kKeyboardDevice, permissions.keyboard);
    track_records(entry.pad_shared, kPadDevice, permissions.pad);
    return result;
}

bool binding_pressed(binding_entry_t& entry, const device_permissions_t& permissions)
{
    const bool result = (permissions.keyboard && pair_key_pressed(entry.binding)) ||
                        (permissions.pad && pair_pad_pressed(entry.binding));
    // On the frame a shared key goes down the test succeeds and marks nothing. On the next frame
    // the key is still down but no longer newly pressed, the test fails, and the record becomes
    // used.
    after_test(entry, result);
    return result;
}

bool binding_held(binding_entry_t& entry, const device_permissions_t& permissions, bool force)
{
    const bool result = force || (permissions.keyboard && pair_key_down(entry.binding)) ||
                        (permissions.pad && pair_pad_down(entry.binding));
    after_test(entry, result);
    return result;
}

bool binding_down_by_kind(binding_entry_t& entry, std::int32_t kind, const device_permissions_t& permissions, bool force)
{
    // Both kinds must be handled before this point, since records_of and entry_down treat every
    // kind but the pad as the keyboard.
    if (kind == kBothDeviceKinds)
        return binding_held(entry, permissions, force);
    const bool result = force || (allowed_for(permissions, kind) && entry_down(entry, kind));
    consume_down_shared(entry, kind, result);
    return result;
}

void consume_down_shared(binding_entry_t& entry, std::int32_t kind, bool result)
{
    if (result)
        return;
    // Permissions play no part here: a key that is down on a device not allowed is marked used
    // too.
    for (const auto& record : records_of(entry, kind))
        if (record->state != shared_used && record_down(kind, *record))
            record->state = shared_used;
}

void mark_used_by_kind(binding_entry_t& entry, std::int32_t kind, const device_permissions_t& permissions)
{
    const bool allowed = allowed_for(permissions, kind);
    // A record already used is left as it is even when its key is up; track_records is what
    // returns it to idle.
    for (const auto& record : records_of(entry, kind))
        if (record->state != shared_used)
            record->state = allowed && record_down(kind, *record) ? shared_used : shared_idle;
}

void mark_press_used(binding_entry_t& entry, const device_permissions_t& permissions)
{
    mark_used_by_kind(entry, kKeyboardDevice, permissions);
    mark_used_by_kind(entry, kPadDevice, permissions);
}

void set_shared_states(binding_entry_t& entry, std::int32_t kind, std::int16_t state)
{
    if (kind == kKeyboardDevice || kind == kBothDeviceKinds)
        set_all(entry.keyboard_shared, state);
    if (kind == kPadDevice || kind == kBothDeviceKinds)
        set_all(entry.pad_shared, state);
}

}  // namespace rothmel::battle
