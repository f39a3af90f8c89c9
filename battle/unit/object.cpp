/*
 * Holds the behaviour common to all grid objects: saving serial and race, and finding a name.
 * Subclasses extend the saved keys and override relink when they hold references.
 */
#include "battle/unit/object.h"

#include "battle/unit/saved_record.h"
#include "zentlib/data/id_names.h"

namespace rothmel::battle::unit {

object_t::object_t(system_t* owner_, serial_t serial_, const info::unitinf_t* record_)
    : owner(owner_), serial(serial_), base_record(record_), record(record_)
{
}

void object_t::save(tagged_writer_t& writer) const
{
    put_key(writer, saved_keys::unit);
    writer.put_int(static_cast<std::int32_t>(serial));
    put_key(writer, saved_keys::race);
    writer.put_int(race());
}

bool object_t::relink(const serial_map_t&) { return false; }

std::u16string object_t::base_name() const
{
    if (record == nullptr)
        return {};
    const char16_t* text = battle_text(1, record->id, 0);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

std::u16string object_t::name() const
{
    std::u16string text = base_name();
    if (!text.empty())
        return text;
    // The text comes from the current record but the number from the base record: base id 12
    // without a text yields "R(12)".
    const std::string fallback = "R(" + std::to_string(race()) + ")";
    return {fallback.begin(), fallback.end()};
}

}  // namespace rothmel::battle::unit
