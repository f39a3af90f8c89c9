// A saved battle object: a flat array of key/value pairs (a key string, then its value). Saved
// records come from save files, so every read checks kind and range and falls back to a default.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle::unit {

namespace saved_keys {
inline constexpr std::string_view unit = "unit", race = "race", type = "type", x = "x", z = "z", dir = "dir",
                                  seeds = "seeds", no = "no", ext = "ext", item = "item", npc = "npc", rem = "rem",
                                  general = "general", valet = "valet", hug2 = "hug2";
}  // namespace saved_keys

class saved_record_t {
public:
    explicit saved_record_t(const document_value_t& record) : elements_(record.as_array()) {}

    // The value after the first key of that name; null when missing.
    const document_value_t* find(std::string_view key) const;
    // Any integer or real kind (reals truncated) or a decimal string.
    std::optional<std::int32_t> read_int(std::string_view key) const;
    std::optional<std::uint32_t> read_uint(std::string_view key) const;
    std::optional<std::uint64_t> read_uint64(std::string_view key) const;
    std::optional<bool> read_bool(std::string_view key) const;

private:
    const document_value_t::array_t* elements_;
};

std::optional<std::int32_t> read_int(const document_value_t& value);

// The record's "unit" (the serial it was saved with) and "race", or the fallback.
std::int32_t saved_serial_of(const saved_record_t& record, std::int32_t fallback);
std::int32_t saved_race_of(const saved_record_t& record, std::int32_t fallback);

// Writes a key and leaves the writer at its value.
inline void put_key(tagged_writer_t& writer, std::string_view key) { writer.put_string(key); }

// "x" and "z" of a low corner.
inline void put_position(tagged_writer_t& writer, std::int32_t x, std::int32_t z)
{
    put_key(writer, saved_keys::x);
    writer.put_int(x);
    put_key(writer, saved_keys::z);
    writer.put_int(z);
}

}  // namespace rothmel::battle::unit
