// The item containers of the game data store ("items", "strage", "delivery"): their items are
// kept as the section's tagged-value bytes and, on first access after the bytes change, as
// decoded item records. The data store owns the containers and writes the bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "zentlib/table_records.h"

namespace rothmel {

struct item_record_t {
    std::int32_t id = 0;
    const info::unitinf_t* info = nullptr;  // the id's unit record, null when there is none
    std::uint32_t flags = 0;                // bit 0: an individual item, else a stack
    union {
        std::int32_t words[4];  // individual: words of flag bits 1 and 2, two of bit 6
        struct {
            std::int32_t count;
            float extra;
        } stack;
    };

    item_record_t() : words{0, 0, 0, 0} {}
};

// The storage limit, which the data store reads once from the scripts.
using storage_limit_reader_t = std::uint32_t (*)();
void install_storage_limit_reader(storage_limit_reader_t reader);

struct item_container_t {
    enum class section_t { items, strage, delivery };

    static constexpr std::uint32_t unlimited = 0xFFFFFFFFu;

    explicit item_container_t(section_t which) : section(which) {}

    // Decodes the bytes into the records once; the store clears view_built when it replaces
    // the bytes.
    item_container_t& view();
    item_container_t& view_and_detach();
    void clear_view();

    section_t section;
    std::vector<item_record_t> records;
    std::uint32_t limit = unlimited;
    bool view_built = false;
    std::vector<std::uint8_t> bytes;
    bool bytes_valid = false;
};

}  // namespace rothmel
