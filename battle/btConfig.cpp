/*
 * Serves numeric battle settings by id from a data document, where the id is the element's
 * position in the root array. The first lookup loads the document, turns each element into a typed
 * value and checks a run of marker entries; later lookups reuse the stored list. Callers reach it
 * through the free functions or the installed tuning reader, and each call brings a fallback for
 * ids beyond the list and for values that cannot be converted. Load failures are logged and leave
 * an empty list, so lookups then end in fallbacks.
 */
#include "battle/btConfig.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "base/numeric.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

constexpr std::string_view source_path = "battle/btConfig";

// Going through 64 bits lets negative values wrap instead of being undefined: -1.0 becomes -1 and
// then 4294967295.
std::uint32_t truncate_uint32(double value) { return static_cast<std::uint32_t>(truncate_to_int64(value)); }

std::string real_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The converted value; reading an empty value throws, a valueless one throws from visit.
template <class Target>
Target convert(const config::value_t& value)
{
    return std::visit(
        [](const auto& stored) -> Target {
            using stored_t = std::decay_t<decltype(stored)>;
            // The branches are chosen at compile time for each pair of stored and target type.
            // Reals headed for an integer go through the truncating helpers, since a plain cast of
            // an out-of-range real is undefined; bools and integers are cast directly, so true
            // reads as 1.
            if constexpr (std::is_same_v<stored_t, std::monostate>) {
                throw config::monostate_exception();
            } else if constexpr (std::is_same_v<Target, std::int32_t>) {
                if constexpr (std::is_floating_point_v<stored_t>)
                    return truncate_to_int32(stored);
                else
                    return static_cast<std::int32_t>(stored);
            } else if constexpr (std::is_same_v<Target, std::uint32_t>) {
                if constexpr (std::is_floating_point_v<stored_t>)
                    return truncate_uint32(stored);
                else
                    return static_cast<std::uint32_t>(stored);
            } else {
                return static_cast<Target>(stored);
            }
        },
        value);
}

// A getter's conversion: an empty or valueless value is reported and gives the fallback.
template <class Target>
Target convert_or(const config::value_t& value, const Target& fallback, int line_std, int line_other)
{
    try {
        return convert<Target>(value);
    } catch (const std::exception& e) {
        log_line_t(source_path, line_std, log_line_t::error) << e.what();
    } catch (...) {
        // Catches what does not derive from std::exception, so no failed conversion leaves the
        // getter; both handlers fall through to the fallback below.
        log_line_t(source_path, line_other, log_line_t::error) << "exception.";
    }
    return fallback;
}

std::string value_text(const config::value_t& value)
{
    // Must come before the visit, which would throw for a valueless variant. check_integrity calls
    // this outside its try block, so a throw here would escape from the load.
    if (value.valueless_by_exception())
        return "{bad variant access}";
    return std::visit(
        [](const auto& stored) -> std::string {
            using stored_t = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<stored_t, std::monostate>)
                return "(empty)";
            else if constexpr (std::is_same_v<stored_t, bool>)
                return stored ? "1" : "0";
            else if constexpr (std::is_floating_point_v<stored_t>)
                return real_text(stored);
            else
                return std::to_string(stored);
        },
        value);
}

config::value_t convert_element(const document_value_t& element, std::uint32_t index)
{
    const std::uint8_t* tag = element.tag();
    const std::uint8_t* end = element.buffer_end();
    switch (element.scalar_type()) {
    case tagged_uint:
        return tagged_value_to_uint(element, 0);
    case tagged_int: {
        const auto value = read_tagged_int(tag, end, element.strings().get());
        // An integer that cannot be converted is stored as 0, a real value, so getters return 0
        // for it and not their fallback.
        return value.converted ? value.value : 0;
    }
    case tagged_real: {
        const double d = read_tagged_double(tag, end, element.strings().get()).value;
        const std::optional<float> f = float_from_double(d);
        // A real is kept as float only when nothing is lost: 0.5 survives the round trip and is
        // stored as float, 0.1 does not and stays double. NaN never equals itself and so stays
        // double too.
        if (f && static_cast<double>(*f) == d)
            return *f;
        return d;
    }
    case tagged_false:
        return false;
    case tagged_true:
        return true;
    default:
        log_line_t(source_path, 212, log_line_t::error)
            << "unknown config type. " << index << ":" << dump_document_value(element);
        // The empty value still takes up its slot, so the ids of the elements after it do not
        // shift. Getters report it and give their fallback.
        return {};
    }
}

std::vector<config::value_t> convert_document(const data_document_source_t& source)
{
    const loaded_data_document_t document = load_data_document(source);
    const document_value_t::array_t* elements = document.root.as_array();
    if (elements == nullptr)
        throw std::runtime_error("not array");
    std::vector<config::value_t> values;
    values.reserve(elements->size());
    std::uint32_t index = 0;
    for (const document_value_t& element : *elements) {
        try {
            values.push_back(convert_element(element, index));
        } catch (const std::exception& e) {
            // Puts the element's index before the message, as in "3:" and the reason. One throwing
            // element abandons the whole document, unlike an unknown type, which costs only its
            // own slot.
            throw std::runtime_error(std::to_string(index) + ":" + e.what());
        }
        ++index;
    }
    return values;
}

const config::tuning_reader_t battle_tuning_reader{
    [](std::uint32_t id, std::int32_t fallback) {
        const config::value_t* value = bt_config_t::instance().find(id);
        return value != nullptr ? bt_config_t::as_int(*value, fallback) : fallback;
    },
    [](std::uint32_t id, float fallback) {
        const config::value_t* value = bt_config_t::instance().find(id);
        return value != nullptr ? bt_config_t::as_float(*value, fallback) : fallback;
    },
};

}  // namespace

bt_config_t& bt_config_t::instance()
{
    static bt_config_t table({u"btConfig", false, false});
    return table;
}

const config::value_t* bt_config_t::find(std::uint32_t id)
{
    ensure_loaded();
    // The pointer leads into the stored list and is valid only while that list is unchanged. With
    // 10 values, id 9 is found and id 10 gives null.
    return id < values_->size() ? &(*values_)[id] : nullptr;
}

void bt_config_t::ensure_loaded()
{
    if (values_)
        return;
    try {
        // A throw happens before the assignment, so values_ is still unset in the handlers. Their
        // emplace marks the table as loaded but empty, which stops every later lookup from trying
        // the document again.
        values_ = convert_document(source_);
    } catch (const std::exception& e) {
        log_data_document_error(source_, &e);
        values_.emplace();
    } catch (...) {
        log_data_document_error(source_, nullptr);
        values_.emplace();
    }
    // The check calls find, which calls ensure_loaded again. That ends at once only because
    // values_ is set by now on each path; running the check earlier would recurse without end.
    check_integrity();
}

// Only reports: a missing or wrong marker is logged and the loaded values stay in use. After a
// failed load the list is empty, so each checked id is logged as a mismatch.
void bt_config_t::check_integrity()
{
    for (std::uint32_t i = 0; i < bt_config_check_count; ++i) {
        const std::uint32_t id = bt_config_check_first_id + i;
        const config::value_t* value = find(id);
        if (value == nullptr) {
            log_line_t(source_path, 241, log_line_t::error) << "mismatch config id. #" << id << " checker" << i;
            continue;
        }
        bool converted = false;
        std::uint32_t stored = 0;
        try {
            stored = convert<std::uint32_t>(*value);
            converted = true;
        } catch (const std::exception& e) {
            log_line_t(source_path, 105, log_line_t::error) << e.what();
        } catch (...) {
            log_line_t(source_path, 107, log_line_t::error) << "exception.";
        }
        // A marker that failed to convert is logged twice, once with the reason above and once
        // here with its text. The flag is needed because stored would otherwise pass its initial 0
        // off as a read value.
        if (!converted || stored != bt_config_check_marker)
            log_line_t(source_path, 239, log_line_t::error)
                << "mismatch config id. #" << id << " checker" << i << " is " << value_text(*value);
    }
}

std::int32_t bt_config_t::as_int(const config::value_t& value, const std::int32_t& fallback)
{
    return convert_or<std::int32_t>(value, fallback, 120, 122);
}

float bt_config_t::as_float(const config::value_t& value, const float& fallback)
{
    return convert_or<float>(value, fallback, 120, 122);
}

double bt_config_t::as_double(const config::value_t& value, const double& fallback)
{
    return convert_or<double>(value, fallback, 120, 122);
}

// Hands over the address of a namespace-scope constant, so the pointer stays good while the
// program runs. No document is read here; that waits for the first lookup.
void install_battle_tuning_reader() { config::install_tuning_reader(&battle_tuning_reader); }

std::int32_t bt_config_int(std::uint32_t id, std::int32_t fallback)
{
    const config::value_t* value = bt_config_t::instance().find(id);
    // The fallback covers two cases: an id outside the list, decided here without a log line, and
    // an empty or unconvertible value, which as_int logs first.
    return value != nullptr ? bt_config_t::as_int(*value, fallback) : fallback;
}

double bt_config_double(std::uint32_t id, double fallback)
{
    const config::value_t* value = bt_config_t::instance().find(id);
    return value != nullptr ? bt_config_t::as_double(*value, fallback) : fallback;
}

}  // namespace rothmel
