// Test support for condition changes: units with condition display flags, form records and
// resize rows, battle texts that name their own number ("#24 <unit>"), and callbacks that record
// every report as a line.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "battle/unit/condition_core.h"
#include "battle/unit/unit_entries.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "tests/battle/unit_fixture.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kLarge = 0x21000401;       // a size-2 unit, 40.7 HP
inline constexpr std::int32_t kSmallBoss = 0x21000402;   // a size-1 unit, 40.2 HP
inline constexpr std::int32_t kAllFaces = 0x21000403;    // shows the display flags of every condition
inline constexpr std::int32_t kFlagged = 0x24000013;     // display bit 23
inline constexpr std::int32_t kSmiling = 0x24000014;     // display bit 19
inline constexpr std::int32_t kMarkedFace = 0x24000004;  // display bits 22 and 20
// Passive rows of this condition with kind 159 carry the sizes that use_resize_rows writes.
inline constexpr std::int32_t kResize = 0x24000035;

// Cuts each UTF-16 unit down to one char, which is exact for ASCII only; the texts of this fixture
// keep to that.
inline std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Group 2: "#<id> <unit>" for the log lines the changes use (245: "#245 <str>"; 278, the end of
// 0x24000036, missing); group 1: the units' names.
inline std::string condition_texts_json()
{
    // Each entry made in the loop ends with a comma, so one more entry has to follow it to keep
    // the JSON valid.
    std::string group2;
    for (const int id : {3, 4, 24, 27, 30, 33, 36, 39, 42, 47, 50, 53, 56, 65, 68, 76, 79, 154, 155, 171, 189, 192,
                         227, 269, 275})
        group2 += "\"" + std::to_string(id) + "\": \"#" + std::to_string(id) + " <unit>\", ";
    // Stands last and without a comma, which closes the list.
    group2 += "\"245\": \"#245 <str>\"";
    auto name = [](std::int32_t id, const char* text) {
        return "\"" + std::to_string(id) + "\": \"" + text + "\"";
    };
    // kAllFaces is named Goblin as well, so its log lines can't be told from a goblin's by name.
    return "{\"1\": {" + name(kGoblin, "Goblin") + ", " + name(kAllFaces, "Goblin") + ", " + name(kHero, "Hero") +
           ", " + name(kCompanion, "Pal") + ", " + name(kLarge, "Large") + ", " + name(kHerb, "Herb") +
           "}, \"2\": {" + group2 + "}}";
}

inline info::unitinf_t sized_record(std::int32_t id, std::int32_t size, float hp)
{
    info::unitinf_t record = unit_record(id, 0, hp, 0);
    // Set after unit_record has filled the rest, since that helper is given no size here.
    record.size = size;
    record.race_id = 0x21FFFFFF;  // shaped as itself
    return record;
}

inline info::conditioninf_t condition_record(std::int32_t id, std::uint32_t display_flags)
{
    auto record = rothmel::test::blank<info::conditioninf_t>();
    record.id = id;
    // The flags go in by offset, and the other fields apart from the id stay blank.
    fields::write_at<std::uint32_t>(record, 50, display_flags);
    return record;
}

// Every report of the core as one line, in order.
struct report_recorder_t {
    // The lambdas hold a pointer to this recorder, so it must outlive the callbacks and stay where
    // it is. Calling this again gives another set that adds to the same lines.
    unit::condition_callbacks_t callbacks()
    {
        return unit::condition_callbacks_t(
            [this] {
                lines.push_back("death");
                // Read when the death is reported, so the flag may be set after the callbacks were
                // made.
                return death_removes;
            },
            [this](std::int32_t shape, float side, float size, bool scaled, bool quiet, std::int32_t marker,
                   const act::footer_value_t& footer) {
                char line[200];
                // The format %g drops trailing zeros, so a side of 1.0 is written as "side 1" and
                // a scale of 0.5 would be "0.5".
                std::snprintf(line, sizeof line, "marker 0x%x side %g size %g scaled %d quiet %d marker %d", shape,
                              side, size, scaled, quiet, marker);
                lines.push_back(line);
                // HP, maximum and name are not part of the marker line. They are kept here, one
                // footer for each marker, in the same order.
                footers.push_back(footer);
            },
            [this](bool on) { lines.push_back(on ? "aura on" : "aura off"); },
            [this](bool blind) { lines.push_back(blind ? "sight blind" : "sight clear"); },
            [this](const level_change_t& change, const basic_string_t<char16_t>& text) {
                // Kind first, then the level reached: "level 2 6" is kind 2 going to level 6.
                lines.push_back("level " + std::to_string(change.kind) + " " + std::to_string(change.to) + " " +
                                narrow(text.view()));
            },
            [this](unit::unit_t& held, bool ended) {
                // The serial is that of the unit being held, not of its holder.
                lines.push_back((ended ? "hold ended " : "hold began ") + std::to_string(held.serial));
            },
            [this](std::int32_t face) { lines.push_back("face " + std::to_string(face)); },
            [this](std::int32_t kind, bool on) {
                lines.push_back("passive " + std::to_string(kind) + (on ? " on" : " off"));
            },
            [this](const basic_string_t<char16_t>& text, std::int32_t timing, bool flag) {
                // The flag prints as 0 or 1 after the timing, so "0 1" at the end of a line means
                // timing 0 with the flag set.
                lines.push_back("log " + narrow(text.view()) + " " + std::to_string(timing) + " " +
                                std::to_string(flag));
            });
    }

    // By default a doom death leaves the unit in the battle.
    bool death_removes = false;
    std::vector<std::string> lines;
    std::vector<act::footer_value_t> footers;
};

class condition_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The transformation markers name two of the sized records: 0x122 for the size-2 player
        // with side bits 0x01, and 0x124 for the one with 0x05.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    unit_record(kHerb, 6, 0.0f, 0),
                                    sized_record(0x122, 1, 52.2f),
                                    sized_record(0x123, 1, 40.9f),
                                    sized_record(0x124, 2, 52.2f),
                                    sized_record(0x125, 3, 60.0f),
                                    sized_record(kLarge, 2, 40.7f),
                                    sized_record(kSmallBoss, 1, 40.2f),
                                    all_faces_record(),
                                }));
        // 0x24000016 has bit 21 alone and is the condition that gives face 2 in the core tests.
        folder_.write("btCondition", rothmel::test::fld1_of(std::vector<info::conditioninf_t>{
                                         condition_record(kMarkedFace, 0x00400000u | 0x00100000u),
                                         condition_record(kFlagged, 0x00800000u),
                                         condition_record(kSmiling, 0x00080000u),
                                         condition_record(0x24000016, 0x00200000u),
                                     }));
        // Even with no sizes this writes the row of the other kind and the disguise row, so
        // btPassive exists for every test.
        use_resize_rows({});
        folder_.write("btText", text_document(condition_texts_json()));
    }

    static info::unitinf_t all_faces_record()
    {
        info::unitinf_t record = unit_record(kAllFaces, 0, 50.0f, 0);
        // This byte lets the unit show the flags of all conditions. Under kFlagged and kSmiling it
        // reports face 7 and passive 4, where a goblin reports face -1 and no passive.
        fields::write_at<std::uint8_t>(record, 75, 0x01);
        return record;
    }

    // A size row of the resize condition for each value, then the disguise row of the resize condition for each value.
    void use_resize_rows(const std::vector<float>& sizes)
    {
        std::vector<info::passiveinf_t> rows;
        for (const float size : sizes)
            rows.push_back(passive_row(kResize, 159, 0, 0, size));
        // At 0.25 it is smaller than every size the tests use, so if it were wrongly taken for a
        // size it would win and change each expected scale.
        rows.push_back(passive_row(kResize, 160, 0, 0, 0.25f));  // another kind: not a size
        // Both values are kHerb, so the drawn disguise can be nothing else and the tests can name
        // it.
        rows.push_back(passive_row(kDisguise, 84, kHerb, kHerb));
        folder_.write("btPassive", rothmel::test::fld1_of(rows));
        // Drops the rows already loaded. Without this, a test that writes new sizes partway
        // through would go on reading the earlier ones.
        tables::btPassive.invalidate();
    }

    battle_text_scope_t texts_;
};

}  // namespace rothmel::battle::test
