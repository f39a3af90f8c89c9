/*
 * Decides whether an actor's marker shows, and keeps the record of units whose markers are
 * revealed for good. Control runs through update(), which weighs kind, latch, mark, hide tokens
 * and category mask in that order. A marked marker that has to wait gets a watcher, which calls
 * update() again once the tokens are gone. Revealed units collect in implement.shown_markers,
 * which save_markers writes out. load_markers empties that record and only returns the ids, so the
 * units have to be marked again for their markers to come back.
 */
#include "presentation/interface/marker.h"

#include <optional>

#include "base/stored_values.h"
#include "dungeon/rogue_map.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/suicider.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"
#include "zentlib/store/game_store.h"

namespace rothmel::Interface {

bool marker_blind = false;

namespace {

constexpr std::uint8_t kNameFlag = 0x10;
// The radar cell mark that shows a cell as known while the markers show.
constexpr std::int32_t kRadarCellMarked = 0x04;
constexpr std::int32_t kNameMarker = 3;
constexpr std::int32_t kLastLatchingKind = 6;

// Trims from the back only, so an expired token below a live one stays until those above it go.
// That is enough for the answer: a non-empty list afterwards ends in a live token.
bool drop_expired_tail(std::vector<std::weak_ptr<const void>>& tokens)
{
    while (!tokens.empty() && tokens.back().expired())
        tokens.pop_back();
    return !tokens.empty();
}

// The ids of an id-set image: one root array of scalars closed by its end mark, nothing after.
// Integers in the int range other than 0 are ids; other scalars are skipped. Nothing for an
// image that is cut short, nests containers or carries bytes after its end.
std::optional<std::set<std::int32_t>> read_marker_image(const std::uint8_t* begin, const std::uint8_t* end)
{
    std::set<std::int32_t> ids;
    if (begin == end)
        return ids;
    if (tagged_type_of(*begin) != tagged_array || (*begin & tagged_close_mark) != 0)
        return std::nullopt;
    const std::uint8_t* cursor = skip_tagged_value(begin, end);
    while (cursor < end) {
        const std::uint8_t tag = *cursor;
        // The end mark has to be the last thing in the image, so skipping it must land exactly on
        // the end.
        if ((tag & tagged_close_mark) != 0)
            return tagged_type_of(tag) == tagged_unknown && skip_tagged_value(cursor, end) == end
                       ? std::optional(std::move(ids))
                       : std::nullopt;
        const unsigned type = tagged_type_of(tag);
        if (type == tagged_array || type == tagged_object)
            return std::nullopt;
        const auto number = read_tagged_number(cursor, end);
        // The range is tested before the cast, since a wide value would otherwise wrap into some
        // other unit's id: 4294967297 would become 1.
        if (number.converted && number.value.type == tagged_int && number.value.sint != 0 &&
            number.value.sint >= INT32_MIN && number.value.sint <= INT32_MAX)
            ids.insert(static_cast<std::int32_t>(number.value.sint));
        if (number.converted && number.value.type == tagged_uint && number.value.uint != 0 &&
            number.value.uint <= INT32_MAX)
            ids.insert(static_cast<std::int32_t>(number.value.uint));
        cursor = skip_tagged_value(cursor, end);
    }
    return std::nullopt;
}

}  // namespace

// Waits frame by frame until the hide tokens have expired, updates the marker once and removes
// itself. It refers to the actor weakly, so it does not prolong the actor's life and also ends
// when the actor is gone.
class marker_t::watcher_t final : public suicider::node_t, public advancer::node_t {
public:
    watcher_t(const std::shared_ptr<actor_t>& actor, implement_t& implement) : actor_(actor), implement_(implement) {}

    void advance(core::frame_t&) override
    {
        const std::shared_ptr<actor_t> held = actor_.lock();
        if (held && drop_expired_tail(held->marker.hide_tokens))
            return;
        if (held) {
            // Blindness is lifted for this one update, so a marked marker takes the reveal branch.
            // Left on, update() would fall through to the category test, and this watcher is about
            // to end and would not try again.
            const bool blind = marker_blind;
            marker_blind = false;
            held->marker.update(implement_);
            marker_blind = blind;
        }
        suicide();
    }

private:
    std::weak_ptr<actor_t> actor_;
    implement_t& implement_;
};

// Kinds 5 and 6 share bit 64 and kinds 7 to 12 share bit 2. Kinds 0 and 13 get 0, which does not
// matter to update(), as it settles both before it looks at the mask.
std::int32_t marker_category_bit(std::int32_t kind)
{
    switch (kind) {
    case 1: return 1 << 2;
    case 2: return 1 << 5;
    case 3: return 1 << 4;
    case 4: return 1 << 3;
    case 5:
    case 6: return 1 << 6;
    default: return kind >= 7 && kind <= 12 ? 1 << 1 : 0;
    }
}

// The flag wins over the request: a requested 13 with flag 0x10 becomes kind 3 and is not latched.
// The visible field keeps its old value until the next update().
void marker_t::set_kind(std::int32_t requested, std::uint8_t record_flags)
{
    requested_kind = requested;
    kind = (record_flags & kNameFlag) ? kNameMarker : requested;
    latched = kind == kMarkerAlways;
}

bool marker_t::hide_tokens_live()
{
    return drop_expired_tail(hide_tokens);
}

// One watcher at a time: while the weak pointer is live, a further call does nothing. The
// advancers give the watcher its frames and the keeper holds it.
void marker_t::watch(implement_t& implement)
{
    const std::shared_ptr<actor_t> held = actor.lock();
    if (!held || !watcher.expired())
        return;
    auto made = std::make_shared<watcher_t>(held, implement);
    implement.core.advancers.add(std::shared_ptr<advancer::node_t>(made));
    implement.core.keeper.adopt(std::shared_ptr<suicider::node_t>(made));
    watcher = made;
}

void marker_t::update(implement_t& implement)
{
    if (kind == kMarkerNone) {
        visible = false;
        return;
    }
    // A latched marker returns before the hide tokens are looked at, so tokens added after the
    // reveal no longer hide it.
    if (kind == kMarkerAlways || latched) {
        visible = true;
        return;
    }
    if (marked) {
        if (!marker_blind && !hide_tokens_live()) {
            visible = true;
            // Kinds 7 to 12 show here without latching, so a later hide token can make them wait
            // again.
            if (kind <= kLastLatchingKind) {
                latched = true;
                implement.shown_markers.for_update().insert(unit);
            }
            return;
        }
        watch(implement);
    }
    // A waiting marker also gets here, so it still shows if its category is enabled. Kind 3, for
    // example, needs bit 16 in the mask.
    visible = (implement.category_mask & marker_category_bit(kind)) != 0;
}

// Hides the marker until the next update(). Kind 13 keeps its latch and will show again then;
// other kinds lose it and must earn it anew.
void marker_t::reset(implement_t& implement)
{
    visible = false;
    if (kind == kMarkerAlways)
        latched = true;
    else
        unlatch(implement);
}

void marker_t::unlatch(implement_t& implement)
{
    if (!latched)
        return;
    latched = false;
    implement.shown_markers.for_update().erase(unit);
}

void actor_t::add_marker_hide_token(const std::weak_ptr<const void>& token)
{
    // A token that is already dead would hide nothing. A live one takes effect at once through the
    // update below, which also starts the watcher of a marked marker.
    if (token.expired())
        return;
    drop_expired_tail(marker.hide_tokens);
    marker.hide_tokens.push_back(token);
    marker.update(implement);
}

void set_marks(implement_t& implement, const std::set<std::int32_t>& ids)
{
    for (auto& [id, actor] : implement.actors) {
        // The set holds unit numbers, so the actor's unit is compared and not its key in the map.
        // Losing the mark does not undo a latch.
        actor->marker.marked = ids.contains(actor->unit);
        actor->marker.update(implement);
    }
}

void refresh_marks(implement_t& implement, const std::set<std::int32_t>& ids)
{
    for (auto& [id, actor] : implement.actors)
        if (ids.contains(actor->unit))
            actor->marker.update(implement);
}

void implement_t::update_marker_state(bool radar_flag)
{
    for (auto& [id, actor] : actors)
        actor->marker.update(*this);
    const bool shown = (marker_value & 1) != 0;
    // The radar cells are rewritten when bit 0 of marker_value flips; a change of radar_flag alone
    // leaves them as they are.
    if (shown == shown_marker_state)
        return;
    shown_marker_state = shown;
    if (minimap == nullptr)
        return;
    const bool mark = shown || radar_flag;
    for (ROGUE::floor_cell_t& cell : minimap->cells)
        cell.marks = mark ? (cell.marks | kRadarCellMarked) : (cell.marks & ~kRadarCellMarked);
    minimap->RedrawMask();
}

void mark_units(implement_t& implement, const std::set<std::int32_t>& ids)
{
    // Cleared before the marking, because the updates in set_marks insert the units they reveal
    // into this same record.
    implement.shown_markers.for_update().clear();
    set_marks(implement, ids);
}

void save_markers(implement_t& implement, tagged_writer_t& writer)
{
    const std::vector<std::uint8_t>& bytes = implement.shown_markers.serialized();
    writer.put_string("marker");
    writer.put_binary(bytes.data(), bytes.data() + bytes.size());
}

std::set<std::int32_t> load_markers(implement_t& implement, const document_value_t& document)
{
    implement.shown_markers.clear();
    const document_object_t* members = document.as_object();
    const document_value_t* value = members != nullptr ? members->find("marker") : nullptr;
    if (value == nullptr)
        return {};
    const byte_range_t bytes = value->as_binary();
    std::optional<std::set<std::int32_t>> ids = read_marker_image(bytes.first, bytes.second);
    if (!ids) {
        log_store_error(u"saved battle", "the \"marker\" block is broken; no markers are restored");
        return {};
    }
    return std::move(*ids);
}

}  // namespace rothmel::Interface
