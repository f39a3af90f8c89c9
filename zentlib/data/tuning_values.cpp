/*
 * Forwards lookups to the reader installed last, and returns the caller's fallback while there is
 * none.
 */
#include "zentlib/data/tuning_values.h"

#include <atomic>

namespace rothmel::config {

namespace {
constinit std::atomic<const tuning_reader_t*> installed_reader{nullptr};
}

// Stores the pointer alone, so the reader must outlive later lookups.
void install_tuning_reader(const tuning_reader_t* reader) { installed_reader.store(reader); }

std::int32_t tuning_int(std::uint32_t id, std::int32_t fallback)
{
    // Loaded once, so the null test and the call use the same reader.
    const tuning_reader_t* reader = installed_reader.load();
    return reader != nullptr ? reader->as_int(id, fallback) : fallback;
}

float tuning_float(std::uint32_t id, float fallback)
{
    const tuning_reader_t* reader = installed_reader.load();
    return reader != nullptr ? reader->as_float(id, fallback) : fallback;
}

}  // namespace rothmel::config
