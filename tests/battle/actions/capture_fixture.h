// Test support for the captures and the companion entries: the skill-use harness with a capture
// row for the goblins, the battle texts the captures and entries log ("#<id> <unit>"), and
// readers of the order's log lines and down kinds.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "battle/actions/skill_use_harness.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/support/seed_roles.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kCaptureSkill = 0x22000400;
inline constexpr std::uint8_t kCaptureHitTest = 0x10;

// (timing, text) of every log line of the order, in order.
inline std::vector<std::pair<std::int32_t, std::u16string>> log_lines(const act::action_t& order)
{
    std::vector<std::pair<std::int32_t, std::u16string>> lines;
    for (const auto& suborder : order.suborders)
        if (const auto* line = dynamic_cast<const act::show_log_t<0>*>(suborder.get()))
            lines.emplace_back(line->timing, std::u16string(line->text.view()));
    return lines;
}

// (timing, message id) of every log line, the id read from the test texts' "#<id>" start.
inline std::vector<std::pair<std::int32_t, std::int32_t>> logged_ids(const act::action_t& order)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> ids;
    for (const auto& [timing, text] : log_lines(order)) {
        std::int32_t id = 0;
        for (std::size_t i = 1; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            id = id * 10 + (text[i] - u'0');
        ids.emplace_back(timing, id);
    }
    return ids;
}

inline info::captureinf_t capture_row(std::int32_t base, std::int32_t valet, std::int32_t attempts, float first,
                                      float last, float auto_chance = 0.0f)
{
    auto row = rothmel::test::blank<info::captureinf_t>();
    row.id = base;
    row.valet_id = valet;
    row.attempts = attempts;
    row.rates[0] = first;
    row.rates[1] = last;
    row.rates[2] = 1.0f;  // the HP factors: the chance does not shrink with HP
    row.rates[3] = 1.0f;
    fields::write_at<float>(row, logic::kAutoChanceOffset, auto_chance);
    return row;
}

class capture_fixture : public skill_use_harness {
protected:
    void write_tables() override
    {
        folder_.write("btText", text_document(R"({"1": {"570426368": "Bite", "553648130": "Imp", "553648131": "Wisp",
                  "553648132": "Ghoul", "553648385": "Goblin"},
            "2": {"88": "#88 <unit>", "90": "#90 <unit>", "93": "#93 <unit>", "178": "#178 <unit>",
                  "215": "#215 <unit>", "233": "#233 <unit>", "234": "#234 <unit>", "235": "#235 <skill>",
                  "236": "#236 <unit>", "237": "#237 <unit>", "238": "#238 <unit> <str>",
                  "243": "#243 <unit> <str>", "250": "#250 <unit>", "251": "#251 <unit>"}})"));
        use_capture_rows({capture_row(kGoblin, kSecondCompanion, 3, 0.0f, 0.0f)});
    }

    void use_capture_rows(std::vector<info::captureinf_t> rows)
    {
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        folder_.write("btCapture", rothmel::test::fld1_of(rows));
        tables::btCapture.invalidate();
    }

    // A capture skill of one hit-tested row, or of as many rows as asked.
    void use_capture_skill(std::size_t rows = 1)
    {
        std::vector<info::skillinf_t> skill{effect_row(kCaptureSkill, 11, kCaptureHitTest)};
        for (std::size_t i = 1; i < rows; ++i)
            skill.push_back(effect_row(kCaptureSkill | 0x00800000, 11, kCaptureHitTest));
        use_skill_rows(skill);
    }

    static std::uint32_t seed_word(seed_role_t role) { return dungeon_instance().get().words[seed_position(role)]; }

    static std::int32_t attempts_on(std::int32_t kind)
    {
        const auto& counts = store_sections().cvalet.get();
        const auto found = counts.find(kind);
        return found != counts.end() ? found->second : 0;
    }

    battle_text_scope_t texts_;
};

}  // namespace rothmel::battle::test
