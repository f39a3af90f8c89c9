/*
 * Draws one value in proportion to the weights and keeps the last value and its run length in the
 * caller's memory. A draw becomes a point below the total weight, and a walk down the sorted list
 * finds the alternative it lands in. When the memory refuses that pick, a second draw runs over
 * what is left.
 */
#include "battle/support/skill_choice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/random.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle {

namespace {

double total_weight(const std::vector<choice_t>& alternatives)
{
    double total = 0.0;
    for (const choice_t& choice : alternatives)
        total += choice.weight;
    return total;
}

// The first alternative whose weight exceeds what is left of r; null when r runs past them all.
const choice_t* walk(const std::vector<choice_t>& alternatives, double r)
{
    // With weights 5, 3, 2 and r = 6, the first is passed, r becomes 1, and 1 < 3 picks the
    // second.
    for (const choice_t& choice : alternatives) {
        if (r < choice.weight)
            return &choice;
        r -= choice.weight;
    }
    return nullptr;
}

// Rounding in the subtractions can carry r past the end, so the last alternative stands in. The
// list must not be empty.
std::uint8_t walked_value(const std::vector<choice_t>& alternatives, double r)
{
    const choice_t* chosen = walk(alternatives, r);
    return chosen != nullptr ? chosen->value : alternatives.back().value;
}

// Scaling by the next double below the total keeps the point under the total even when the
// canonical draw is 1.
double draw_below(Xorshift::xorshift_t<64>& engine, double total)
{
    return canonical_double(engine) * std::nextafter(total, -std::numeric_limits<double>::infinity());
}

bool repeat_refused(const logic::choice_memory_t& memory, std::uint8_t value, double share)
{
    // A share of exactly 0.5 or more is never refused, nor is a value that differs from the last
    // one.
    if (memory.streak == 0 || !(share < 0.5) || value != memory.last)
        return false;
    return curve_band_reached(share, static_cast<std::uint32_t>(memory.streak));
}

}  // namespace

std::uint8_t record_choice(logic::choice_memory_t& memory, std::uint8_t value)
{
    // A streak of 0 means nothing is recorded yet, so `last` is not compared. The count stops at
    // its maximum instead of overflowing.
    if (memory.streak != 0 && value == memory.last) {
        if (memory.streak < std::numeric_limits<std::int32_t>::max())
            ++memory.streak;
    } else {
        memory.last = value;
        memory.streak = 1;
    }
    return value;
}

std::uint8_t choose_with_memory(Xorshift::xorshift_t<64>& engine, std::vector<choice_t>& alternatives,
                                std::uint8_t fallback, logic::choice_memory_t& memory)
{
    std::erase_if(alternatives, [](const choice_t& choice) { return !(choice.weight > 0.0); });
    if (alternatives.empty())
        return fallback;
    if (alternatives.size() == 1)
        return record_choice(memory, alternatives.front().value);
    // The copy is taken before the step, so the stored engine advances by one whether one or two
    // draws follow.
    Xorshift::xorshift_t<64> local = engine;
    engine.next();
    // Sorting comes before summing and walking, so the order in which the caller listed the
    // alternatives does not affect the pick.
    std::sort(alternatives.begin(), alternatives.end(), [](const choice_t& a, const choice_t& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.value > b.value;
    });
    double total = total_weight(alternatives);
    const choice_t* chosen = walk(alternatives, draw_below(local, total));
    if (chosen == nullptr)
        return record_choice(memory, alternatives.back().value);
    const std::uint8_t value = chosen->value;
    if (!repeat_refused(memory, value, chosen->weight / total))
        return record_choice(memory, value);
    // Duplicates of the refused value go too, and the caller's list loses them. The second pick is
    // final: it is not tested for refusal again.
    std::erase_if(alternatives, [&](const choice_t& choice) { return choice.value == value; });
    // Every alternative had the refused value: it stays the pick.
    if (alternatives.empty())
        return record_choice(memory, value);
    total = total_weight(alternatives);
    return record_choice(memory, walked_value(alternatives, draw_below(local, total)));
}

}  // namespace rothmel::battle
