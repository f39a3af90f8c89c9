// FLD table images from untrusted bytes: the header checks for the record sizes of the game's
// tables, and a walk over every record they admit.
#include <vector>

#include "base/debug_log.h"
#include "zentlib/data/fld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    for (const std::size_t record_size : {4u, 8u, 12u, 36u, 54u, 76u, 80u, 196u}) {
        std::vector<std::uint8_t> image(data, data + size);
        const auto [records, count] =
            rothmel::parse_fld_image(image.data(), image.data() + image.size(), u"btFuzz", record_size);
        if (records == nullptr || count < 1)
            continue;
        volatile std::uint8_t sink = 0;
        for (std::int64_t i = 0; i < count; ++i)
            for (std::size_t b = 0; b < record_size; ++b)
                sink = sink ^ records[static_cast<std::size_t>(i) * record_size + b];
    }
    return 0;
}
