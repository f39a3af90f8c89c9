// The tree a tagged-value document parses into. Containers are owned by the tree; scalars are
// not copied but point at their tag inside the source buffer and are decoded on access, and the
// string table views the buffer too, so the buffer must outlive the tree and every copy of its
// nodes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/stored_values.h"
#include "zentlib/data/tagged_value.h"

namespace rothmel {

class document_object_t;

class document_value_t {
public:
    enum kind_t : std::uintptr_t { kind_empty = 0, kind_array = 1, kind_object = 2 };
    using array_t = std::vector<document_value_t>;
    using string_table_ptr = std::shared_ptr<const tagged_string_table_t>;

    document_value_t() = default;
    document_value_t(document_value_t&& other) noexcept;
    document_value_t& operator=(document_value_t&& other) noexcept;
    document_value_t(const document_value_t&) = delete;
    document_value_t& operator=(const document_value_t&) = delete;
    ~document_value_t();

    static document_value_t make_array(string_table_ptr strings);
    static document_value_t make_object(string_table_ptr strings);
    static document_value_t make_scalar(const std::uint8_t* tag, const std::uint8_t* end, string_table_ptr strings);

    // A deep copy: new containers, scalars pointing into the same buffer.
    document_value_t copy() const;
    void clear();

    bool empty() const { return kind_ == kind_empty; }
    bool is_array() const { return kind_ == kind_array; }
    bool is_object() const { return kind_ == kind_object; }
    bool is_scalar() const { return kind_ > kind_object; }
    // The tagged type of a scalar (tagged_unknown for containers, an empty node, or a tag
    // at the end of its buffer).
    unsigned scalar_type() const;
    bool is_string() const;

    array_t* as_array() { return is_array() ? payload_.array : nullptr; }
    const array_t* as_array() const { return is_array() ? payload_.array : nullptr; }
    document_object_t* as_object() { return is_object() ? payload_.object : nullptr; }
    const document_object_t* as_object() const { return is_object() ? payload_.object : nullptr; }

    // Scalar address: the tag and the end of its buffer (null for other nodes).
    const std::uint8_t* tag() const { return is_scalar() ? payload_.tag : nullptr; }
    const std::uint8_t* buffer_end() const
    {
        return is_scalar() ? reinterpret_cast<const std::uint8_t*>(kind_) : nullptr;
    }
    const string_table_ptr& strings() const { return strings_; }

    // The bytes of a binary scalar, or an empty range.
    byte_range_t as_binary() const;

private:
    union payload_t {
        array_t* array;
        document_object_t* object;
        const std::uint8_t* tag;
    };

    void release();

    payload_t payload_{nullptr};
    std::uintptr_t kind_ = kind_empty;  // a scalar holds the end address of its buffer here
    string_table_ptr strings_;
};

// An object's members in document order; a key that occurs twice keeps its first value.
class document_object_t {
public:
    using member_t = std::pair<std::string, document_value_t>;

    // Inserts unless the key is present; gives the member stored under the key either way.
    document_value_t& insert(std::string key, document_value_t value);
    const document_value_t* find(std::string_view key) const;
    document_value_t* find(std::string_view key);

    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }
    auto begin() { return members_.begin(); }
    auto end() { return members_.end(); }

private:
    // Objects up to this size find their keys by a scan.
    static constexpr std::size_t kScanned = 8;

    // The position of the member stored under the key, or npos.
    std::size_t position_of(std::string_view key) const;
    // Puts the last member into the slots, made or widened when the object outgrows them.
    void index_last();
    void place(std::size_t position);

    std::vector<member_t> members_;
    // Open addressing over the members' positions, each stored plus one (0: a free slot), at most
    // half full; none while the object is scanned.
    std::vector<std::uint32_t> slots_;
};

// Parses the document at cursor (an optional string table, then one root container) and
// advances cursor past what was read. Never fails: bad or truncated input gives what was read.
document_value_t& parse_tagged_document(document_value_t& root, const std::uint8_t*& cursor,
                                        const std::uint8_t* end, bool lowercase_keys);
// The same reading at most node_limit nodes (containers and scalars): a file a few kilobytes
// long may hold millions of one-byte values, each a node. False when the document holds more;
// the root then holds what was read.
// The nodes a saved document may hold: many times a real save's.
inline constexpr std::size_t kSavedNodeLimit = std::size_t{1} << 19;
bool parse_tagged_document_within(document_value_t& root, const std::uint8_t*& cursor, const std::uint8_t* end,
                                  bool lowercase_keys, std::size_t node_limit);

// The value of a scalar node, or the default when the node is no scalar or does not convert.
std::uint32_t tagged_value_to_uint(const document_value_t& node, std::uint32_t fallback);
std::uint64_t tagged_value_to_uint64(const document_value_t& node, std::uint64_t fallback);

// The debug form of a node and everything under it (UTF-8 where the data is).
void dump_document_value(const document_value_t& node, std::string& out);
std::string dump_document_value(const document_value_t& node);

// Stored-value readers take document elements directly.
StoredValueView stored_view(const document_value_t& node);

}  // namespace rothmel
