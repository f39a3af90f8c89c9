#include "camp/lists/organize_order.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace rothmel::camp {
namespace {

constexpr std::int32_t kOtherWearerBase = 0x7fff;
constexpr std::int32_t kNotWornRank = 0x7ffffffd;
constexpr std::int32_t kMissing = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kWeapon = 7;
constexpr std::int32_t kUsable = 6;
constexpr std::uint8_t kFourthWordCounts = 0x08;
constexpr std::uint32_t kGradeFlag = 0x200;

// The member's own worn items, then other wearers by id, then everything not worn.
std::int64_t wearer_rank(const item_t& entry, std::int32_t member)
{
    const std::int32_t wearer = entry.owner();
    if (wearer == 0) return kNotWornRank;
    return wearer == member ? wearer : std::int64_t{kOtherWearerBase} + wearer;
}

std::int32_t sort_key(const item_t& entry) { return entry.info != nullptr ? entry.info->file_order : kMissing; }

std::int32_t type_of(const item_t& entry) { return entry.info != nullptr ? entry.info->type : kMissing; }

// The positive attribute words (the fourth only where the record lets it count), plus the flag.
std::int32_t item_grade(const item_t& entry)
{
    std::int32_t grade = entry.words[2] > 0 ? 1 : 0;
    if (entry.info != nullptr && (entry.info->flags & kFourthWordCounts) != 0 && entry.words[3] > 0) ++grade;
    if ((entry.flags & kGradeFlag) != 0) ++grade;
    return grade;
}

// -1 when a comes first, 1 when b does, 0 when this key does not tell them apart.
template <class T>
int smaller_first(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int known_order(const item_t& a, const item_t& b)
{
    const bool a_known = a.is_identified();
    const bool b_known = b.is_identified();
    if (a_known && b_known) return 0;
    // Unknown items of different races are ordered by their keys like known ones.
    if (a.info != nullptr && b.info != nullptr && a.info->race_id != b.info->race_id) return 0;
    if (!a_known) return b_known ? 1 : 0;
    return -1;
}

// Among known items of the same key and type: non-weapons before weapons, non-usables before
// usables, stacks before individual items.
int kind_order(const item_t& a, const item_t& b)
{
    if (!a.is_identified() || !b.is_identified()) return 0;
    if (const int weapon = smaller_first(type_of(a) == kWeapon, type_of(b) == kWeapon)) return weapon;
    if (const int usable = smaller_first(type_of(a) == kUsable, type_of(b) == kUsable)) return usable;
    return smaller_first(a.individual(), b.individual());
}

int compare(const item_t& a, const item_t& b, std::int32_t member)
{
    if (const int rank = smaller_first(wearer_rank(a, member), wearer_rank(b, member))) return rank;
    if (const int known = known_order(a, b)) return known;
    if (const int key = smaller_first(sort_key(a), sort_key(b))) return key;
    if (const int type = smaller_first(type_of(a), type_of(b))) return type;
    if (type_of(a) == kWeapon && type_of(b) == kWeapon)
        if (const int limit = smaller_first(static_cast<std::uint32_t>(a.info->stack_limit),
                                            static_cast<std::uint32_t>(b.info->stack_limit)))
            return limit;
    if (a.individual() && b.individual())
        if (const int grade = smaller_first(item_grade(b), item_grade(a))) return grade;
    if (const int kind = kind_order(a, b)) return kind;
    if (!a.individual() && !b.individual()) return smaller_first(b.stack.count, a.stack.count);
    return 0;
}

// Fills each partial stack of a known item from the last stacks of the same kind, in bulk: the
// work stays bounded by the entries, whatever counts a save holds.
void merge_partial_stacks(std::vector<item_t>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        item_t& treated = records[i];
        if (treated.individual() || treated.id == 0 || !treated.is_identified()) continue;
        const std::int64_t limit = treated.stack_limit();
        for (std::size_t j = records.size() - 1; j > i && treated.stack.count < limit; --j) {
            item_t& donor = records[j];
            if (!donor.same_kind(treated) || donor.locked_and_worn() || donor.stack.count <= 0) continue;
            const std::int64_t taken = std::min<std::int64_t>(limit - treated.stack.count, donor.stack.count);
            treated.stack.count = static_cast<std::int32_t>(treated.stack.count + taken);
            donor.stack.count = static_cast<std::int32_t>(donor.stack.count - taken);
            if (donor.stack.count == 0) records.erase(records.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

}  // namespace

bool organize_comes_before(const item_t& a, const item_t& b, std::int32_t member) { return compare(a, b, member) < 0; }

void organize_items(item_container_t& container, std::int32_t member)
{
    merge_partial_stacks(container.records);
    std::stable_sort(container.records.begin(), container.records.end(),
                     [member](const item_t& a, const item_t& b) { return organize_comes_before(a, b, member); });
}

}  // namespace rothmel::camp
