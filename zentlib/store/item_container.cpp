/*
 * Decodes item records from a section's tagged bytes, encodes them back, and checks, merges,
 * splits and moves pieces between containers. Bytes and records are two forms of the same content:
 * view() builds the records once, view_and_detach() also marks the bytes stale before a change,
 * and serialized() rebuilds them from the records. Checks such as check_item and can_transfer
 * return a state code, and the changing calls add, insert and erase_one rely on the caller having
 * asked first. The three containers and the current selection are process-wide statics, and the
 * selection points into a container by index, so it has to be set again when records move.
 */
#include "zentlib/store/item_container.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "zentlib/data/document.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/game_store.h"

namespace rothmel {

namespace {

constexpr std::uint32_t item_limit_config_id = 0;
constexpr std::int32_t default_item_limit = 15;
// A section of thousands of broken items logs this many lines per fault, then their count.
constexpr std::size_t item_lines_per_reason = 8;
// Null until a reader is installed; clear_view then leaves the "strage" limit at unlimited.
constinit std::atomic<storage_limit_reader_t> storage_limit_reader{nullptr};

// Reads the elements of one item array in order; missing or unconvertible elements read as 0.
class element_reader_t {
public:
    // Keeps a reference, so the array has to outlive the reader.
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
        // Short arrays are legal: serialize_item leaves out trailing zero values, and they come
        // back here as 0.
        if (!more())
            return T{};
        // The position advances even when the element turns out to be unusable, so one bad element
        // reads as 0 and the fields after it stay aligned.
        const document_value_t& node = elements_[next_++];
        if (!node.is_scalar())
            return T{};
        const auto result = read(node.tag(), node.buffer_end(), node.strings().get());
        return result.converted ? static_cast<T>(result.value) : T{};
    }

    const document_value_t::array_t& elements_;
    std::size_t next_ = 0;
};

// An absent word takes no element from the array, so the flags decide which field the next element
// belongs to.
std::int32_t word_if(element_reader_t& reader, bool present) { return present && reader.more() ? reader.next_int() : 0; }

// A saved count below 0 would overflow the rules' room arithmetic (limit - count), and one past
// the item's stack limit would have moves take it a piece at a time for up to 2^31 rounds, each
// piece a record of its own: it reads as the nearest of the two bounds. An item the tables do not
// know stacks as one piece in every rule.
std::int32_t clamped_stack_count(std::int32_t count, const item_t& record)
{
    // With a limit of 20, a count of 25 reads as 20 and a count of -3 reads as 0; both are logged.
    const std::int32_t most = record.stack_limit();
    if (count >= 0 && count <= most)
        return count;
    const std::int32_t read = count < 0 ? 0 : most;
    log_store_error(u"game data", "item " + std::to_string(record.id) + " has a stack count of " +
                                      std::to_string(count) + ", read as " + std::to_string(read));
    return read;
}

}  // namespace

// The element order mirrors serialize_item: id, flags, then either the words announced by the
// flags or count and rotation. For example id, 0x15, 3 is an individual item with plus 3: bit 0x04
// announces the plus, no owner or slots are read, and the flags end as 0x11.
item_t deserialize_item(const document_value_t::array_t& elements)
{
    element_reader_t reader(elements);
    item_t record;
    record.id = reader.next_int();
    std::uint32_t flags = reader.next_uint();
    // Has to be set before the count is read, because clamped_stack_count asks the record for its
    // stack limit.
    record.info = find_unitinf(record.id);
    if (flags & 0x1) {
        record.words[0] = word_if(reader, flags & 0x2);
        record.words[1] = word_if(reader, flags & 0x4);
        // One bit covers both attribute slots, so they are stored together even when one of them
        // is 0.
        record.words[2] = word_if(reader, flags & 0x40);
        record.words[3] = word_if(reader, flags & 0x40);
        // These bits only describe which words were saved. They are dropped here and worked out
        // again from the words when the item is written.
        flags &= ~std::uint32_t{0x46};
    } else {
        record.stack.count = clamped_stack_count(reader.next_int(), record);
        record.stack.extra = reader.next_float();
    }
    record.flags = flags;
    return record;
}

void install_storage_limit_reader(storage_limit_reader_t reader) { storage_limit_reader.store(reader); }

void item_container_t::clear_view()
{
    // "delivery" keeps this value; the other two sections may replace it below.
    limit = unlimited;
    records.clear();
    if (section == section_t::items) {
        limit = static_cast<std::uint32_t>(config::tuning_int(item_limit_config_id, default_item_limit));
    } else if (section == section_t::strage) {
        // Loaded once into a local, so the null test and the call use the same pointer.
        if (const storage_limit_reader_t reader = storage_limit_reader.load())
            limit = reader();
    }
}

item_container_t& item_container_t::view()
{
    // A built view is returned as it is, which keeps changes that have not been serialised yet.
    if (view_built)
        return *this;
    // Runs before decoding, so missing, empty or unreadable bytes leave no records and the
    // section's starting limit.
    clear_view();
    if (bytes_valid) {
        // Lives to the end of this block and so spans both the parse and the decoding of the
        // items.
        const log_line_cap_t cap(item_lines_per_reason);
        document_value_t root;
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
        // Points into root, which therefore has to stay alive until the loop below is done.
        const document_value_t::array_t* elements = root.as_array();
        if (elements != nullptr && !elements->empty()) {
            auto it = elements->begin();
            if (!it->is_array()) {
                limit = tagged_value_to_uint(*it, 0);
                ++it;
            } else {
                // An array that starts with an item carries no limit and gets 0. check_item then
                // refuses new records and lets pieces in only where they fit existing identified
                // stacks.
                limit = 0;
            }
            // Skips further non-array elements between the limit and the first item.
            it = std::find_if(it, elements->end(), [](const document_value_t& e) { return e.is_array(); });
            records.reserve(static_cast<std::size_t>(elements->end() - it));
            for (; it != elements->end(); ++it) {
                const document_value_t::array_t* item = it->as_array();
                if (item != nullptr && !item->empty())
                    records.push_back(deserialize_item(*item));
            }
        }
    }
    // Overrides whatever limit the bytes held, so "delivery" can take records without end.
    if (section == section_t::delivery)
        limit = unlimited;
    view_built = true;
    return *this;
}

item_container_t& item_container_t::view_and_detach()
{
    // The records have to be built while the bytes still count as valid; with the two steps
    // swapped, view() would skip the decoding and the content would be lost.
    view();
    bytes_valid = false;
    return *this;
}

namespace {

bool has_record_flag(const item_t& item, std::uint8_t bit) { return item.info != nullptr && (item.info->flags & bit); }

bool is_equipment_kind(std::int32_t kind) { return kind >= 7 && kind <= 9; }

}  // namespace

// An explicit mark on the item wins over the table, and only an item with neither mark falls back
// to bit 0x01 of its unit record. Id 0 is never identified.
bool item_t::is_identified() const
{
    if (id == 0)
        return false;
    if (flags & item_flags::identified)
        return true;
    if (flags & item_flags::unidentified)
        return false;
    return has_record_flag(*this, 0x01);
}

std::uint32_t item_t::normalized_flags() const
{
    // Example: flags 0x03 without the table bit become 0x0B by adding the unidentified mark, then
    // 0x09 once the saved-only bits are cleared. A marked and an unmarked record of equal standing
    // thus compare as equal.
    std::uint32_t f = flags;
    if (!(f & (item_flags::unidentified | item_flags::identified)))
        f |= has_record_flag(*this, 0x01) ? item_flags::identified : item_flags::unidentified;
    return f & ~item_flags::saved_only;
}

bool item_t::same_kind(const item_t& other) const
{
    if (id != other.id || normalized_flags() != other.normalized_flags() || individual() != other.individual())
        return false;
    // The owner in words[0] is left out, so a worn and an unworn item can be of one kind; for
    // stacks, count and rotation do not matter either.
    return !individual() || (words[1] == other.words[1] && words[2] == other.words[2] && words[3] == other.words[3]);
}

bool item_t::same_entry(const item_t& other) const
{
    if (!same_kind(other))
        return false;
    return individual() ? words[0] == other.words[0]
                        : stack.count == other.stack.count && stack.extra == other.stack.extra;
}

bool item_t::less(const item_t& other) const
{
    if (id != other.id)
        return id < other.id;
    if (normalized_flags() != other.normalized_flags())
        return normalized_flags() < other.normalized_flags();
    if (individual() != other.individual())
        return !individual();
    if (!individual()) {
        if (stack.count != other.stack.count)
            return stack.count < other.stack.count;
        return stack.extra < other.stack.extra;
    }
    // Plus and slots come before the owner, so items of one kind sort next to each other whoever
    // wears them.
    for (int i : {1, 2, 3, 0})
        if (words[i] != other.words[i])
            return words[i] < other.words[i];
    return false;
}

// A record without a table entry stacks as a single piece, and a table value of 0 or less is
// raised to 1.
std::int32_t item_t::stack_limit() const { return info != nullptr ? std::max(info->stack_limit, 1) : 1; }

std::int32_t item_t::equip_state(std::int32_t unit) const
{
    if (unit == 0)
        return item_no_wearer;
    if (id == 0 || info == nullptr || !individual())
        return item_unsuitable;
    // These two types fit any nonzero unit; the unit is not even looked up.
    if (info->type == 8 || info->type == 9)
        return item_allowed;
    if (info->type != 7)
        return item_cannot_wear;
    const info::unitinf_t* wearer = find_unitinf(unit);
    if (wearer == nullptr)
        return item_no_wearer;
    // For this type the stack_limit fields of both records serve as bit masks, and one shared bit
    // is enough: 6 and 2 share bit 1 and match, 4 and 2 do not.
    return (wearer->stack_limit & info->stack_limit) != 0 ? item_allowed : item_cannot_wear;
}

// The words start at zero, so an individual item has no owner, plus or slots, and a stack gets one
// piece with rotation 0. An id the table does not know becomes a stack, and id 0 gets no mark in
// any mode.
item_t make_item_ref(std::int32_t id, std::int32_t mode)
{
    item_t item;
    item.id = id;
    item.info = find_unitinf(id);
    if (item.info != nullptr && is_equipment_kind(item.info->type))
        item.flags |= item_flags::individual;
    if (id != 0 && mode == 1)
        item.flags |= item_flags::unidentified;
    else if (id != 0 && mode >= 2)
        item.flags |= item_flags::identified;
    if (!item.individual())
        item.stack.count = 1;
    return item;
}

void serialize_item(tagged_writer_t& writer, const item_t& item)
{
    writer.put_int(item.id);
    if (!item.individual()) {
        writer.put_uint(item.flags);
        writer.put_int(item.stack.count);
        // Left out when 0, since a missing element reads back as 0.
        if (item.stack.extra != 0.0f)
            writer.put_real(item.stack.extra);
        return;
    }
    // The presence bits are rebuilt from the words, so they match the elements that follow. With
    // flags 0x11, no owner, plus 3 and slots 0 and 5 the item is written as id, 0x55, 3, 0, 5.
    std::uint32_t flags = item.flags & ~item_flags::saved_only;
    const bool slots = item.words[2] != 0 || item.words[3] != 0;
    flags |= (item.words[0] != 0 ? item_flags::has_owner : 0) | (item.words[1] != 0 ? item_flags::has_plus : 0) |
             (slots ? item_flags::has_slots : 0);
    writer.put_uint(flags);
    if (item.words[0] != 0)
        writer.put_int(item.words[0]);
    if (item.words[1] != 0)
        writer.put_int(item.words[1]);
    if (slots) {
        writer.put_int(item.words[2]);
        writer.put_int(item.words[3]);
    }
}

void item_container_t::clear()
{
    clear_view();
    // Marked as built so that view() does not decode again; with the bytes stale, serialized()
    // writes an empty list that holds just the limit.
    view_built = true;
    bytes.clear();
    bytes_valid = false;
}

// The old records stay in place until the next view(), so references into them must not be used
// after this call. The range must not lie inside bytes itself.
void item_container_t::assign_bytes(const std::uint8_t* begin, const std::uint8_t* end)
{
    bytes.assign(begin, end);
    bytes_valid = true;
    view_built = false;
}

const std::vector<std::uint8_t>& item_container_t::serialized()
{
    // Valid bytes are returned unchanged, without decoding them. A change made to the records
    // without view_for_update would therefore not be written.
    if (bytes_valid)
        return bytes;
    view();
    tagged_writer_t writer = tagged_writer_t::begin_root_array();
    // The limit goes first because view() takes a leading non-array element as the limit.
    writer.put_uint(limit);
    for (const item_t& item : records) {
        // Empty records are not saved, so indices can shift after a reload.
        if (item.id == 0)
            continue;
        tagged_writer_t nested = writer.begin_array();
        serialize_item(nested, item);
    }
    writer.finish(bytes);
    bytes_valid = true;
    return bytes;
}

std::int32_t item_container_t::check_item(const item_t& item) const
{
    if (item.id == 0)
        return item_unsuitable;
    // An id without a unit record skips the type checks and is judged by count and room alone.
    if (item.info != nullptr) {
        if (item.info->id != item.id)
            return item_unsuitable;
        const bool equipment = is_equipment_kind(item.info->type);
        // Individual items must be of type 7 to 9, stacks of type 6, 10 or 11.
        if (item.individual() ? !equipment : (equipment || item.info->type < 6 || item.info->type > 11))
            return item_unsuitable;
    }
    if (!item.individual() && item.stack.count <= 0)
        return item_unsuitable;
    // One free record is enough for the whole item, whatever its count.
    if (records.size() < limit)
        return item_allowed;
    // The list is full, so the pieces must all fit into existing stacks. With a limit of 20, 5
    // pieces fit stacks of 18 and 17: the first takes 2, the second 3. Unidentified stacks do not
    // merge.
    if (!item.individual() && item.is_identified()) {
        std::int32_t pieces = item.stack.count;
        for (const item_t& record : records) {
            if (!record.same_kind(item))
                continue;
            const std::int32_t room = item.stack_limit() - record.stack.count;
            if (room > 0)
                pieces -= std::min(room, pieces);
            if (pieces == 0)
                return item_allowed;
        }
    }
    return item_no_room;
}

// Does not look at the container's limit; that is check_item's task. With a stack limit of 20,
// adding 5 pieces to a stack of 18 fills it to 20 and appends a new record of 3, whose index is
// returned.
std::size_t item_container_t::add(const item_t& item)
{
    item_t rest = item;
    if (!item.individual() && item.id != 0 && item.is_identified()) {
        const std::int32_t most = item.stack_limit();
        for (std::size_t i = 0; i < records.size(); ++i) {
            item_t& record = records[i];
            if (!record.same_kind(rest))
                continue;
            const std::int32_t take = std::min(most - record.stack.count, rest.stack.count);
            // A stack at or above the limit gives 0 or less here and is passed over.
            if (take <= 0)
                continue;
            record.stack.count += take;
            rest.stack.count -= take;
            if (rest.stack.count == 0)
                return i;
        }
    }
    records.push_back(rest);
    bump_state_revision();
    return records.size() - 1;
}

std::int32_t item_container_t::can_erase(std::size_t index) const
{
    if (index >= records.size())
        return item_not_here;
    return records[index].locked_and_worn() ? item_locked : item_allowed;
}

// The index is not checked, so can_erase has to be asked first. With whole set, a stack goes at
// once instead of losing one piece.
std::int32_t item_container_t::erase_one(std::size_t index, bool whole)
{
    item_t& record = records[index];
    if (!whole && !record.individual() && record.stack.count > 1) {
        --record.stack.count;
        return 1;
    }
    if (record.individual() && record.words[0] != 0 && !(record.flags & item_flags::locked)) {
        // Removing a worn item changes its wearer's equipment, so the state revision goes up.
        record.words[0] = 0;
        bump_state_revision();
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    return 0;
}

// Each round moves one piece from the last matching record to the first stack with room, then
// starts over. With a limit of 10, stacks of 7 and 5 end as 10 and 2.
void item_container_t::compact_stacks()
{
    // Ids for which no donor was left; without them each restart would search again in vain.
    std::set<std::int32_t> finished;
    std::size_t i = 0;
    while (i < records.size()) {
        item_t& treated = records[i];
        if (treated.individual() || treated.id == 0 || !treated.is_identified() ||
            treated.stack.count >= treated.stack_limit() || finished.count(treated.id)) {
            ++i;
            continue;
        }
        bool moved = false;
        for (std::size_t j = records.size() - 1; j > i; --j) {
            item_t& donor = records[j];
            if (!donor.same_kind(treated) || donor.locked_and_worn())
                continue;
            ++treated.stack.count;
            if (donor.stack.count < 2)
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(j));
            else
                --donor.stack.count;
            moved = true;
            break;
        }
        if (moved) {
            i = 0;
        } else {
            finished.insert(treated.id);
            ++i;
        }
    }
}

std::size_t item_container_t::find_item(std::int32_t id) const
{
    std::size_t best = npos;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const item_t& r = records[i];
        if (r.id == id && r.is_identified() && (best == npos || r.pieces() < records[best].pieces()))
            best = i;
    }
    return best;
}

std::int32_t item_container_t::can_transfer(const item_container_t& source, std::size_t index) const
{
    if (&source == this)
        return item_same_container;
    if (index >= source.records.size())
        return item_not_here;
    if (source.records[index].locked_and_worn())
        return item_locked;
    if (const std::int32_t state = source.can_erase(index))
        return state;
    item_t one = source.records[index];
    // Tests a single piece. A count of 0 or less is kept, so check_item refuses it as unsuitable.
    if (!one.individual())
        one.stack.count = std::min(one.stack.count, 1);
    return check_item(one);
}

// Expects two different containers and an index that can_transfer has allowed; the first piece
// moves without another check.
item_container_t::insert_result_t item_container_t::insert(item_container_t& source, std::size_t index, bool repeat)
{
    // A copy, because the source record may be erased before the piece is added here.
    item_t descriptor = source.records[index];
    if (descriptor.individual()) {
        if (descriptor.words[0] != 0) {
            // The item arrives unworn, and its wearer's equipment changes with it.
            descriptor.words[0] = 0;
            bump_state_revision();
        }
    } else {
        descriptor.stack.count = std::min(descriptor.stack.count, 1);
    }
    insert_result_t result;
    for (;;) {
        item_t& from = source.records[index];
        if (!from.individual() && from.stack.count > 1) {
            --from.stack.count;
            result.source_left = true;
        } else {
            source.records.erase(source.records.begin() + static_cast<std::ptrdiff_t>(index));
            result.source_left = false;
        }
        result.record = add(descriptor);
        const bool movable = !descriptor.individual() || descriptor.words[0] == 0;
        // The next piece moves only while the source stack lasts and this container still takes
        // one. With repeat, a stack of 5 and room for 3, two pieces stay and source_left is true.
        if (!result.source_left || !repeat || !movable || check_item(descriptor) != item_allowed)
            return result;
    }
}

bool item_container_t::move_all_transferable(item_container_t& source, std::int32_t& count)
{
    count = 0;
    std::size_t position = 0;
    while (position < source.records.size()) {
        if (can_transfer(source, position) == item_allowed) {
            // The position stays put: either the record is gone and the next one has moved up, or
            // its rest is refused in the next round and skipped. Count therefore counts records,
            // not pieces.
            insert(source, position, true);
            ++count;
        } else {
            ++position;
        }
    }
    return source.records.empty();
}

bool item_container_t::can_move_all(const item_container_t& source, std::int32_t& count) const
{
    // Only records and limit are copied, as the move functions use neither the bytes nor the view
    // state.
    item_container_t target_copy(section);
    target_copy.records = records;
    target_copy.limit = limit;
    item_container_t source_copy(source.section);
    source_copy.records = source.records;
    source_copy.limit = source.limit;
    return target_copy.move_all_transferable(source_copy, count);
}

item_selection_t& item_selection()
{
    static item_selection_t selection;
    return selection;
}

void select_item_into(item_selection_t& selection, item_container_t* container, std::uint32_t index)
{
    // The private copy takes precedence in selected_item, so it has to go even when the new
    // selection is empty.
    selection.copy.reset();
    if (container != nullptr && index < container->records.size()) {
        selection.container = container;
        selection.index = index;
    } else {
        selection.container = nullptr;
        selection.index = 0;
    }
}

void select_item(item_container_t* container, std::uint32_t index) { select_item_into(item_selection(), container, index); }

void clear_item_selection() { select_item_into(item_selection(), nullptr, 0); }

item_t* selected_item()
{
    item_selection_t& s = item_selection();
    if (s.copy)
        return s.copy.get();
    // The index is tested again, as the container may have shrunk since the selection was made.
    // The pointer returned is good only until the records or the selection change.
    if (s.container != nullptr && s.index < s.container->records.size())
        return &s.container->records[s.index];
    return nullptr;
}

item_container_t& items_container()
{
    static item_container_t container(item_container_t::section_t::items);
    return container;
}

item_container_t& strage_container()
{
    static item_container_t container(item_container_t::section_t::strage);
    return container;
}

item_container_t& delivery_container()
{
    static item_container_t container(item_container_t::section_t::delivery);
    return container;
}

}  // namespace rothmel
