// The battle tuning values: typed numbers by id, read from the data document "btConfig" on
// first use and kept for the life of the program. Every reader pairs a lookup with its own
// fallback, so a missing or malformed document never stops the game.
#pragma once
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zentlib/data/data_document.h"

namespace rothmel {

namespace config {

// Reading an id whose element could not be converted.
struct monostate_exception : std::exception {
    const char* what() const noexcept override { return "btConfig irregular value"; }
};

// empty, int, unsigned, float, double, bool
using value_t = std::variant<std::monostate, std::int32_t, std::uint32_t, float, double, bool>;

}  // namespace config

class bt_config_t {
public:
    // The one table of the program, over "btConfig".
    static bt_config_t& instance();

    explicit bt_config_t(const data_document_source_t& source) : source_(source) {}
    bt_config_t(const bt_config_t&) = delete;
    bt_config_t& operator=(const bt_config_t&) = delete;

    // The value of id, or null past the table; loads and checks the table on the first call.
    const config::value_t* find(std::uint32_t id);
    // Forgets the loaded values: the next read loads the table again (another data folder).
    void unload() { values_.reset(); }

    // The value converted; the fallback when it is empty (each such read is reported).
    static std::int32_t as_int(const config::value_t& value, const std::int32_t& fallback);
    static float as_float(const config::value_t& value, const float& fallback);
    static double as_double(const config::value_t& value, const double& fallback);

private:
    void ensure_loaded();
    void check_integrity();

    data_document_source_t source_;
    std::optional<std::vector<config::value_t>> values_;
};

std::int32_t bt_config_int(std::uint32_t id, std::int32_t fallback);
double bt_config_double(std::uint32_t id, double fallback);

// Hands this table to the data layer's tuning readers (zentlib/tuning_values.h); start-up calls
// it, as nothing else installs it.
void install_battle_tuning_reader();

// The ids of the integrity check and the marker each of them holds as an unsigned value.
inline constexpr std::uint32_t bt_config_check_first_id = 240;
inline constexpr std::uint32_t bt_config_check_count = 17;
inline constexpr std::uint32_t bt_config_check_marker = 0x32524E42u;

}  // namespace rothmel
