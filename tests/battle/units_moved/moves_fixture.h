// Test support for the kinds that move units: the skill-use harness with the move lines in
// "btText", rows of one kind with their words, and readers of the order's lines and dashes.
#pragma once
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/actions/skill_use_harness.h"
#include "battle/support/order_emission.h"
#include "tests/battle/text/battle_text_fixture.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kMoveSkill = 0x22000390;

// A row of the kind with its words P0, P1, ... from byte 32.
inline info::skillinf_t move_row(std::int32_t kind, const std::vector<std::int32_t>& words,
                                 std::uint8_t flags_85 = 0)
{
    info::skillinf_t row = effect_row(kMoveSkill, kind, flags_85);
    for (std::size_t i = 0; i < words.size(); ++i)
        fields::write_at<std::int32_t>(row, 0x20 + 4 * i, words[i]);
    return row;
}

// The lines of timing slot N, in order (only that slot: the slots' classes derive from slot 0's).
template <int N>
std::vector<std::u16string> lines_at(const act::action_t& order)
{
    std::vector<std::u16string> lines;
    for (const auto& suborder : order.suborders)
        if (typeid(*suborder) == typeid(act::show_log_t<N>))
            lines.emplace_back(static_cast<const act::show_log_t<N>&>(*suborder).text.view());
    return lines;
}

struct dash_seen_t {
    std::int32_t unit = 0;
    std::int32_t direction = 0;
    stratum::horizontal_t cell;
    bool flag = false;
    bool operator==(const dash_seen_t&) const = default;
};

inline std::vector<dash_seen_t> dashes_of(const act::action_t& order)
{
    std::vector<dash_seen_t> dashes;
    for (const auto& suborder : order.suborders)
        if (const auto* dash = dynamic_cast<const act::dash_actor_t*>(suborder.get()))
            dashes.push_back({dash->unit, dash->direction, {dash->cell_x, dash->cell_z}, dash->dash});
    return dashes;
}

class moves_fixture : public skill_use_harness {
protected:
    void SetUp() override
    {
        skill_use_harness::SetUp();
        folder_.write("btText", text_document(R"({"2": {
            "14": "#14 <unit> <num>", "138": "#138 <unit> <str>", "139": "#139 <unit>", "167": "#167",
            "199": "#199 <unit>", "200": "#200 <unit>", "201": "#201 <unit>", "202": "#202 <col>",
            "203": "#203 <unit>", "223": "#223 <unit> <skill>"}})"));
    }

    // One use of a skill made of the row alone.
    std::unique_ptr<skill_use_run_t> use_row(const info::skillinf_t& row, unit::unit_t& user,
                                             const std::vector<unit::unit_t*>& targets)
    {
        use_skill_rows({row});
        return use_skill(row.id, user, targets);
    }

    static std::int32_t number_of(const unit::unit_t& unit) { return static_cast<std::int32_t>(unit.serial); }
};

}  // namespace rothmel::battle::test
