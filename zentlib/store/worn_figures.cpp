/*
 * Works out a party member's figures by comparing two lists of pieces: those worn now and those
 * worn after a change. Set bonus and piece strength are computed afresh from the later list, while
 * the kind-1 bonuses, already summed by the caller, are only corrected by the difference between
 * the lists. The lists hold pointers to the container's records and to the candidate, so neither
 * may move or go away while a list is in use.
 */
#include "zentlib/store/worn_figures.h"

#include <algorithm>

#include "zentlib/data/record_fields.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/store/passive_map.h"

namespace rothmel {

namespace {

constexpr std::int32_t kStatBonusKind = 1;
constexpr std::int32_t kSetBonusKind = 60;

// Without the test for 0, asking for owner 0 would match pieces that nobody wears.
bool worn_by(const item_t& item, std::int32_t owner) { return item.individual() && owner != 0 && item.owner() == owner; }

// Compares addresses, not ids, so a copy of a bag record does not count as a bag entry.
bool is_bag_entry(const item_t* item, const item_container_t& items)
{
    return std::any_of(items.records.begin(), items.records.end(), [&](const item_t& entry) { return &entry == item; });
}

bool holds(const std::vector<const item_t*>& pieces, const item_t* item)
{
    return std::find(pieces.begin(), pieces.end(), item) != pieces.end();
}

// The kind-1 rows the piece grants the owner while it wears the piece, or while it does not.
passive_counts_t stat_rows(const item_t& item, std::int32_t owner, bool wearing)
{
    // The owner word is changed on a copy, so a preview leaves the real record untouched.
    item_t as_meant = item;
    if (as_meant.individual()) as_meant.words[0] = wearing ? owner : 0;
    return item_passive_counts(as_meant, owner, false, kStatBonusKind);
}

stat_block_t subtract(const stat_block_t& a, const stat_block_t& b)
{
    stat_block_t out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] - b[i];
    return out;
}

}  // namespace

std::vector<const item_t*> worn_pieces(std::int32_t owner, const item_container_t& items, const item_t* candidate,
                                       bool replace)
{
    std::vector<const item_t*> pieces;
    for (const item_t& item : items.records) {
        // The candidate is skipped here even when already worn; with replace set it is added once
        // after the loop, so it cannot count twice.
        if (!worn_by(item, owner) || &item == candidate) continue;
        if (candidate != nullptr && replace && item_kind(item) == item_kind(*candidate)) continue;
        pieces.push_back(&item);
    }
    if (candidate != nullptr && replace) pieces.push_back(candidate);
    return pieces;
}

stat_block_t set_bonus_of(const stat_block_t& base, std::int32_t owner, const std::vector<const item_t*>& pieces)
{
    // Ids of the worn pieces of kinds 7, 8 and 9, in that order. A kind not worn leaves 0, and a
    // later piece of the same kind overwrites an earlier one.
    std::array<std::int32_t, 3> slots{};
    passive_counts_t rows;
    for (const item_t* item : pieces) {
        const std::int32_t kind = item_kind(*item);
        if (kind >= 7 && kind <= 9) slots[static_cast<std::size_t>(kind - 7)] = item->id;
        for (const auto& [row, count] : item_passive_counts(*item, owner, true, kSetBonusKind)) rows[row] += count;
    }
    stat_block_t out{};
    for (const auto& [row, count] : rows) {
        const std::array<std::int32_t, 3> params{fields::passive_param(*row, 0), fields::passive_param(*row, 1),
                                                 fields::passive_param(*row, 2)};
        // Rows are tested only after all pieces are gathered, since a match depends on the three
        // slots together.
        if (matches_signed_triplet(slots, params))
            out[1] += (fields::passive_factor(*row) * base[1] + fields::passive_addend(*row)) * count;
    }
    return out;
}

stat_block_t strength_of(const std::vector<const item_t*>& pieces, const stat_block_t& scales)
{
    stat_block_t out{};
    for (const item_t* item : pieces) add_stat_slots(*item, out, scales, false);
    return out;
}

stat_block_t wearing_bonus_change(const stat_block_t& base, std::int32_t owner, const item_container_t& items,
                                  const std::vector<const item_t*>& now, const std::vector<const item_t*>& then)
{
    passive_counts_t gained;
    passive_counts_t lost;
    const auto add = [](passive_counts_t& into, const passive_counts_t& rows) {
        for (const auto& [row, count] : rows) into[row] += count;
    };
    // A piece in both lists changes nothing and is skipped. One taken off loses its worn rows but
    // gains those it grants unworn.
    for (const item_t* item : now)
        if (!holds(then, item)) {
            add(lost, stat_rows(*item, owner, true));
            add(gained, stat_rows(*item, owner, false));
        }
    for (const item_t* item : then)
        if (!holds(now, item)) {
            // The candidate may still belong to nobody or to another, so its rows are asked for as
            // if the owner wore it; the rows it loses below are read with its present owner.
            add(gained, stat_rows(*item, owner, true));
            // A piece from the bag granted its rows as it lay there; one from elsewhere granted none.
            if (is_bag_entry(item, items)) add(lost, item_passive_counts(*item, owner, false, kStatBonusKind));
        }
    // A row granted both worn and unworn is counted on both sides and cancels out.
    return subtract(stat_passive_bonuses(base, gained), stat_passive_bonuses(base, lost));
}

stat_block_t worn_adjustments(const stat_block_t& stats, std::int32_t owner, const item_container_t& items)
{
    const std::vector<const item_t*> pieces = worn_pieces(owner, items, nullptr, true);
    return add_stat_blocks(set_bonus_of(stats, owner, pieces), strength_of(pieces, stats));
}

stat_block_t worn_figures(const stat_block_t& stats, const stat_block_t& bonuses, std::int32_t owner,
                          const item_container_t& items, const item_t* candidate, bool replace)
{
    const std::vector<const item_t*> now = worn_pieces(owner, items, nullptr, true);
    // Without a candidate both lists are the same, so the wearing change below comes to zero.
    const std::vector<const item_t*> then = candidate != nullptr ? worn_pieces(owner, items, candidate, replace) : now;
    // The set bonus scales from the bare stats, not from the sum with bonuses, so the bonuses do
    // not compound.
    stat_block_t out = add_stat_blocks(add_stat_blocks(stats, bonuses), set_bonus_of(stats, owner, then));
    out = add_stat_blocks(out, strength_of(then, stats));
    // The bonuses passed in must already include the kind-1 rows for the pieces worn now, because
    // only the change from them is added.
    return add_stat_blocks(out, wearing_bonus_change(stats, owner, items, now, then));
}

}  // namespace rothmel
