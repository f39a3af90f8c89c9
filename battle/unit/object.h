// Anything on the battle grid: units, floor items and traps. Held by shared pointers, referred
// to weakly or by serial; a restored object gets a new serial.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "battle/battle_ids.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {

// What every object is built from: its battle, serial, record and position.
struct object_init_t {
    system_t* owner = nullptr;
    serial_t serial = 0;
    const info::unitinf_t* record = nullptr;
    std::int32_t x = 0;
    std::int32_t z = 0;
};

// Old serial to new serial, filled while a saved battle is rebuilt.
using serial_map_t = std::map<serial_t, serial_t>;

class object_t : public std::enable_shared_from_this<object_t> {
public:
    object_t(system_t* owner, serial_t serial, const info::unitinf_t* record);
    object_t(const object_t&) = delete;
    object_t& operator=(const object_t&) = delete;
    virtual ~object_t() = default;

    // Writes the object's state as key/value pairs into the battle's array for it.
    virtual void save(tagged_writer_t& writer) const;
    // Rewires references held as serials after a restore; true when one was kept.
    virtual bool relink(const serial_map_t& serials);
    // The battle-text name of the current record, empty when it has none.
    virtual std::u16string base_name() const;
    virtual std::u16string detailed_name() const { return base_name(); }
    // base_name, or "R(id)" of the base record.
    virtual std::u16string name() const;
    virtual const stratum::both_edge_t& area() const = 0;
    virtual bool is_present() const { return true; }

    // The record's id (its first word).
    std::int32_t race() const { return base_record != nullptr ? base_record->id : 0; }

    system_t* owner;
    serial_t serial;
    const info::unitinf_t* base_record;
    const info::unitinf_t* record;
    // Held while the player cannot see the object; the presentation's fades keep weak copies.
    std::shared_ptr<int> presentation;
};

}  // namespace rothmel::battle::unit
