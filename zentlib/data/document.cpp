#include "zentlib/data/document.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace rothmel {

document_value_t::document_value_t(document_value_t&& other) noexcept
    : payload_(other.payload_), kind_(other.kind_), strings_(std::move(other.strings_))
{
    other.payload_.tag = nullptr;
    other.kind_ = kind_empty;
}

document_value_t& document_value_t::operator=(document_value_t&& other) noexcept
{
    if (this != &other) {
        release();
        payload_ = other.payload_;
        kind_ = other.kind_;
        strings_ = std::move(other.strings_);
        other.payload_.tag = nullptr;
        other.kind_ = kind_empty;
    }
    return *this;
}

document_value_t::~document_value_t() { release(); }

void document_value_t::release()
{
    if (kind_ == kind_array)
        delete payload_.array;
    else if (kind_ == kind_object)
        delete payload_.object;
    payload_.tag = nullptr;
    kind_ = kind_empty;
}

void document_value_t::clear()
{
    release();
    strings_.reset();
}

document_value_t document_value_t::make_array(string_table_ptr strings)
{
    document_value_t node;
    node.payload_.array = new array_t();
    node.kind_ = kind_array;
    node.strings_ = std::move(strings);
    return node;
}

document_value_t document_value_t::make_object(string_table_ptr strings)
{
    document_value_t node;
    node.payload_.object = new document_object_t();
    node.kind_ = kind_object;
    node.strings_ = std::move(strings);
    return node;
}

document_value_t document_value_t::make_scalar(const std::uint8_t* tag, const std::uint8_t* end,
                                               string_table_ptr strings)
{
    document_value_t node;
    node.payload_.tag = tag;
    node.kind_ = reinterpret_cast<std::uintptr_t>(end);
    node.strings_ = std::move(strings);
    return node;
}

document_value_t document_value_t::copy() const
{
    if (is_array()) {
        document_value_t node = make_array(strings_);
        node.payload_.array->reserve(payload_.array->size());
        for (const document_value_t& element : *payload_.array)
            node.payload_.array->push_back(element.copy());
        return node;
    }
    if (is_object()) {
        document_value_t node = make_object(strings_);
        for (const auto& [key, member] : *payload_.object)
            node.payload_.object->insert(key, member.copy());
        return node;
    }
    document_value_t node;
    node.payload_ = payload_;
    node.kind_ = kind_;
    node.strings_ = strings_;
    return node;
}

unsigned document_value_t::scalar_type() const
{
    const std::uint8_t* t = tag();
    return t != nullptr && t < buffer_end() ? tagged_type_of(*t) : unsigned{tagged_unknown};
}

bool document_value_t::is_string() const
{
    const unsigned type = scalar_type();
    return type == tagged_string || type == tagged_string_ref;
}

byte_range_t document_value_t::as_binary() const
{
    const auto range = tagged_value_binary_range(tag(), buffer_end(), strings_.get());
    return range.converted ? range.value : byte_range_t{};
}

document_value_t& document_object_t::insert(std::string key, document_value_t value)
{
    if (const std::size_t found = position_of(key); found != std::string::npos)
        return members_[found].second;
    members_.emplace_back(std::move(key), std::move(value));
    index_last();
    return members_.back().second;
}

const document_value_t* document_object_t::find(std::string_view key) const
{
    const std::size_t found = position_of(key);
    return found == std::string::npos ? nullptr : &members_[found].second;
}

document_value_t* document_object_t::find(std::string_view key)
{
    const std::size_t found = position_of(key);
    return found == std::string::npos ? nullptr : &members_[found].second;
}

std::size_t document_object_t::position_of(std::string_view key) const
{
    if (slots_.empty()) {
        for (std::size_t at = 0; at < members_.size(); ++at)
            if (members_[at].first == key)
                return at;
        return std::string::npos;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>{}(key) & mask; slots_[at] != 0; at = (at + 1) & mask)
        if (members_[slots_[at] - 1].first == key)
            return slots_[at] - 1;
    return std::string::npos;
}

void document_object_t::index_last()
{
    const std::size_t count = members_.size();
    if (count <= kScanned)
        return;
    if (slots_.size() >= 2 * count) {
        place(count - 1);
        return;
    }
    slots_.assign(std::bit_ceil(4 * count), 0);
    for (std::size_t position = 0; position < count; ++position)
        place(position);
}

void document_object_t::place(std::size_t position)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = std::hash<std::string_view>{}(members_[position].first) & mask;
    while (slots_[at] != 0)
        at = (at + 1) & mask;
    slots_[at] = static_cast<std::uint32_t>(position + 1);
}

namespace {

// The entries of the string table that starts at cursor: each entry's length, then its bytes,
// up to a length of 0 or to the first entry that runs past the end.
template <class Entry>
const std::uint8_t* walk_string_table(const std::uint8_t* cursor, const std::uint8_t* end, Entry entry)
{
    while (cursor < end) {
        const std::size_t length = *cursor++;
        if (length == 0)
            return cursor;
        if (length > static_cast<std::size_t>(end - cursor))
            return end;
        entry(std::string_view(reinterpret_cast<const char*>(cursor), length));
        cursor += length;
    }
    return cursor;
}

// The optional string table at the start of a document, viewing the document's bytes. An entry
// that runs past the end ends the table there, and the cursor with it.
std::shared_ptr<tagged_string_table_t> read_string_table(const std::uint8_t*& cursor, const std::uint8_t* end)
{
    if (cursor == nullptr || cursor >= end || *cursor != 0x00)
        return nullptr;
    auto table = std::make_shared<tagged_string_table_t>();
    ++cursor;
    std::size_t entries = 0;
    walk_string_table(cursor, end, [&](std::string_view) { ++entries; });
    table->reserve(entries);
    cursor = walk_string_table(cursor, end, [&](std::string_view text) { table->push_back(text); });
    return table;
}

void lower_ascii(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

// The parse state: the open containers, innermost last.
class document_parser_t {
public:
    // Deeper nesting than any data uses ends the reading, so that the tree's recursive
    // walks (copy, dump, destruction) stay within the stack.
    static constexpr std::size_t max_depth = 1024;

    document_parser_t(document_value_t& root, const std::uint8_t*& cursor, const std::uint8_t* end,
                      bool lowercase_keys, document_value_t::string_table_ptr strings, std::size_t node_limit)
        : root_(root), cursor_(cursor), end_(end), lowercase_keys_(lowercase_keys), strings_(std::move(strings)),
          nodes_left_(node_limit)
    {
    }

    // False when the reading stopped at the node limit.
    bool run()
    {
        while (cursor_ < end_ && step()) {
        }
        return !cut_;
    }

private:
    document_value_t* current() const
    {
        if (stack_.empty())
            return nullptr;
        document_value_t* top = stack_.back();
        return top->is_array() || top->is_object() ? top : nullptr;
    }

    // Handles one element or member; false stops the reading.
    bool step()
    {
        std::uint8_t tag = *cursor_;
        if (tag & tagged_close_mark) {
            if (stack_.empty())
                return false;
            stack_.pop_back();
            if (stack_.empty()) {
                cursor_ = skip_tagged_value(cursor_, end_);
                return false;
            }
            if (tagged_type_of(tag) == tagged_unknown) {
                cursor_ = skip_tagged_value(cursor_, end_);
                return true;
            }
        }
        document_value_t* container = current();
        std::string key;
        if (container != nullptr && container->is_object()) {
            key = tagged_value_to_text(cursor_, end_, strings_.get()).value;
            if (lowercase_keys_)
                lower_ascii(key);
            cursor_ = skip_tagged_value(cursor_, end_);
            if (cursor_ >= end_)
                return false;
            tag = *cursor_;
        }
        const unsigned type = tagged_type_of(tag);
        if (type == tagged_array || type == tagged_object) {
            document_value_t node = type == tagged_array ? document_value_t::make_array(strings_)
                                                         : document_value_t::make_object(strings_);
            document_value_t* placed = place(container, std::move(key), std::move(node));
            if (placed == nullptr || stack_.size() >= max_depth)
                return false;
            stack_.push_back(placed);
        } else {
            document_value_t node = document_value_t::make_scalar(cursor_, end_, strings_);
            if (place(container, std::move(key), std::move(node)) == nullptr)
                return false;
        }
        cursor_ = skip_tagged_value(cursor_, end_);
        return true;
    }

    // Stores a node in the current container, or as the root; null when there is no place or
    // the node limit is reached.
    document_value_t* place(document_value_t* container, std::string key, document_value_t node)
    {
        if (nodes_left_ == 0) {
            cut_ = true;
            return nullptr;
        }
        --nodes_left_;
        if (container == nullptr) {
            if (!root_.empty() || node.is_scalar())
                return nullptr;
            root_ = std::move(node);
            return &root_;
        }
        if (container->is_object())
            return &container->as_object()->insert(std::move(key), std::move(node));
        container->as_array()->push_back(std::move(node));
        return &container->as_array()->back();
    }

    document_value_t& root_;
    const std::uint8_t*& cursor_;
    const std::uint8_t* end_;
    bool lowercase_keys_;
    document_value_t::string_table_ptr strings_;
    std::vector<document_value_t*> stack_;
    std::size_t nodes_left_;
    bool cut_ = false;
};

void dump_scalar(const document_value_t& node, std::string& out)
{
    const std::uint8_t* tag = node.tag();
    const std::uint8_t* end = node.buffer_end();
    const tagged_string_table_t* strings = node.strings().get();
    char number[64];
    switch (node.scalar_type()) {
    case tagged_null:
        out += "null";
        return;
    case tagged_false:
        out += "false";
        return;
    case tagged_true:
        out += "true";
        return;
    case tagged_int:
        std::snprintf(number, sizeof number, "%lld",
                      static_cast<long long>(read_tagged_int64(tag, end, strings).value));
        out += number;
        return;
    case tagged_uint:
        std::snprintf(number, sizeof number, "%llu",
                      static_cast<unsigned long long>(read_tagged_uint64(tag, end, strings).value));
        out += number;
        return;
    case tagged_real:
        std::snprintf(number, sizeof number, "%g", read_tagged_double(tag, end, strings).value);
        out += number;
        return;
    case tagged_string:
    case tagged_string_ref:
        out += '"';
        out += tagged_string_bytes(tag, end, strings).value;
        out += '"';
        return;
    case tagged_array:
        out += "(array?)";
        return;
    case tagged_object:
        out += "(object?)";
        return;
    case tagged_binary:
        out += "(binary:" + std::to_string(read_tagged_uint(tag, end, strings, true).value) + ")";
        return;
    case tagged_unknown:
        out += "(unknown)";
        return;
    default:
        out += "(error)";
        return;
    }
}

}  // namespace

document_value_t& parse_tagged_document(document_value_t& root, const std::uint8_t*& cursor,
                                        const std::uint8_t* end, bool lowercase_keys)
{
    parse_tagged_document_within(root, cursor, end, lowercase_keys, SIZE_MAX);
    return root;
}

bool parse_tagged_document_within(document_value_t& root, const std::uint8_t*& cursor, const std::uint8_t* end,
                                  bool lowercase_keys, std::size_t node_limit)
{
    root.clear();
    auto strings = read_string_table(cursor, end);
    if (cursor == nullptr || cursor >= end)
        return true;
    return document_parser_t(root, cursor, end, lowercase_keys, std::move(strings), node_limit).run();
}

std::uint32_t tagged_value_to_uint(const document_value_t& node, std::uint32_t fallback)
{
    if (!node.is_scalar())
        return fallback;
    const auto result = read_tagged_uint(node.tag(), node.buffer_end(), node.strings().get());
    return result.converted ? result.value : fallback;
}

std::uint64_t tagged_value_to_uint64(const document_value_t& node, std::uint64_t fallback)
{
    if (!node.is_scalar())
        return fallback;
    const auto result = read_tagged_uint64(node.tag(), node.buffer_end(), node.strings().get());
    return result.converted ? result.value : fallback;
}

void dump_document_value(const document_value_t& node, std::string& out)
{
    if (node.empty()) {
        out += "(empty)";
    } else if (const auto* array = node.as_array()) {
        out += '[';
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i != 0)
                out += ',';
            dump_document_value((*array)[i], out);
        }
        out += ']';
    } else if (const auto* object = node.as_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : *object) {
            if (!first)
                out += ',';
            first = false;
            out += '"';
            out += key;
            out += "\":";
            dump_document_value(member, out);
        }
        out += '}';
    } else {
        dump_scalar(node, out);
    }
}

std::string dump_document_value(const document_value_t& node)
{
    std::string out;
    dump_document_value(node, out);
    return out;
}

StoredValueView stored_view(const document_value_t& node)
{
    if (!node.is_scalar())
        return {};
    return {node.tag(), node.buffer_end(), node.strings().get()};
}

}  // namespace rothmel
