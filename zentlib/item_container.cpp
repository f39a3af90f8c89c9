/*
 * Decodes an item container's stored bytes into records and a capacity limit on first use. view
 * sets the section's default limit, parses the document, lets a stored limit override the default,
 * and passes each non-empty item array to decode_item. The flags view_built and bytes_valid steer
 * this: the first keeps the decoded records, the second says whether the bytes may be decoded at
 * all.
 */
#include "zentlib/item_container.h"

#include <algorithm>
#include <atomic>

#include "zentlib/document.h"
#include "zentlib/table_lookups.h"
#include "zentlib/tuning_values.h"

namespace rothmel {

namespace {

constexpr std::uint32_t item_limit_config_id = 0;
constexpr std::int32_t default_item_limit = 15;
constinit std::atomic<storage_limit_reader_t> storage_limit_reader{nullptr};

// Reads the elements of one item array in order; missing or unconvertible elements read as 0.
class element_reader_t {
public:
    explicit element_reader_t(const document_value_t::array_t& elements) : elements_(elements) {}

    bool more() const { return next_ < elements_.size(); }
    std::int32_t next_int() { return take<std::int32_t>(read_tagged_int); }
    std::uint32_t next_uint()
    {
        return take<std::uint32_t>([](const std::uint8_t* tag, const std::uint8_t* end, const tagged_string_table_t* s) {
            return read_tagged_uint(tag, end, s);
        });
    }
    float next_float() { return take<float>(read_tagged_float); }

private:
    template <class T, class Read>
    T take(Read read)
    {
        if (!more())
            return T{};
        // The position advances before the element is checked, so a bad element reads as 0 without
        // shifting those after it.
        const document_value_t& node = elements_[next_++];
        if (!node.is_scalar())
            return T{};
        const auto result = read(node.tag(), node.buffer_end(), node.strings().get());
        return result.converted ? static_cast<T>(result.value) : T{};
    }

    // Held by reference, so the array must outlive the reader.
    const document_value_t::array_t& elements_;
    std::size_t next_ = 0;
};

// An absent word consumes no element; the next read takes the element in its place.
std::int32_t word_if(element_reader_t& reader, bool present) { return present && reader.more() ? reader.next_int() : 0; }

item_record_t decode_item(const document_value_t::array_t& elements)
{
    element_reader_t reader(elements);
    item_record_t record;
    record.id = reader.next_int();
    std::uint32_t flags = reader.next_uint();
    record.info = find_unitinf(record.id);
    // Bit 0x1 selects the word form, where 0x2, 0x4 and 0x40 tell which words are stored, 0x40
    // covering two. With flags 0x43, three elements fill words 0, 2 and 3, and word 1 is 0.
    if (flags & 0x1) {
        record.words[0] = word_if(reader, flags & 0x2);
        record.words[1] = word_if(reader, flags & 0x4);
        record.words[2] = word_if(reader, flags & 0x40);
        record.words[3] = word_if(reader, flags & 0x40);
        // The presence bits describe the stored layout alone and are dropped once read: 0x43 is
        // kept as 0x1.
        flags &= ~std::uint32_t{0x46};
    } else {
        record.stack.count = reader.next_int();
        record.stack.extra = reader.next_float();
    }
    record.flags = flags;
    return record;
}

}  // namespace

void install_storage_limit_reader(storage_limit_reader_t reader) { storage_limit_reader.store(reader); }

void item_container_t::clear_view()
{
    limit = unlimited;
    records.clear();
    if (section == section_t::items) {
        limit = static_cast<std::uint32_t>(config::tuning_int(item_limit_config_id, default_item_limit));
    } else if (section == section_t::strage) {
        // Without an installed reader this section stays unlimited.
        if (const storage_limit_reader_t reader = storage_limit_reader.load())
            limit = reader();
    }
}

item_container_t& item_container_t::view()
{
    if (view_built)
        return *this;
    clear_view();
    if (bytes_valid) {
        document_value_t root;
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
        const document_value_t::array_t* elements = root.as_array();
        if (elements != nullptr && !elements->empty()) {
            // A leading non-array element is the limit: [20, [5, 0, 3, 1.5]] gives limit 20 and
            // one record with id 5, count 3 and extra 1.5. If an item comes first, the limit is 0,
            // not the section default; that default survives only when the root is no array or is
            // empty.
            auto it = elements->begin();
            if (!it->is_array()) {
                limit = tagged_value_to_uint(*it, 0);
                ++it;
            } else {
                limit = 0;
            }
            // Further non-array elements before the first item are skipped.
            it = std::find_if(it, elements->end(), [](const document_value_t& e) { return e.is_array(); });
            records.reserve(static_cast<std::size_t>(elements->end() - it));
            for (; it != elements->end(); ++it) {
                const document_value_t::array_t* item = it->as_array();
                if (item != nullptr && !item->empty())
                    records.push_back(decode_item(*item));
            }
        }
    }
    // Comes after parsing so that it also overrides a stored limit.
    if (section == section_t::delivery)
        limit = unlimited;
    view_built = true;
    return *this;
}

item_container_t& item_container_t::view_and_detach()
{
    // Decoding has to come first: with bytes_valid already false, view would build an empty list.
    // Afterwards view_built keeps the records in use.
    view();
    bytes_valid = false;
    return *this;
}

}  // namespace rothmel
