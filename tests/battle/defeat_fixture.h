// Test support for defeats: the unit tables with experience values, a boss, an object and a
// companion kind; the battle texts of rewards and levels, each naming its own number ("#20
// <unit> <num>"); a difficulty record; and fakes of the battle's floor placement and the action
// code's condition calls that record what they were asked.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/act/down_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/act/order.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/lower.h"
#include "tests/battle/condition_fixture.h"
#include "tests/battle/unit_fixture.h"
#include "zentlib/data/tables.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kBoss = 0x21000105;       // hostile boss kind, base experience 40
// Byte 70 bit 0x02 and byte 69 bit 0x40 are the places in the record; as a flag word starting at
// byte 68 the second one reads 0x00004000, the value given in the unit table below.
inline constexpr std::int32_t kObjectKind = 0x21000106;  // breaks rather than dies (byte 70 bit 0x02)
inline constexpr std::int32_t kNoDpKind = 0x21000107;    // byte 69 bit 0x40: no DP, no object drop
inline constexpr std::int32_t kCurser = 0x21000108;      // lays conditions on goblins as it dies
inline constexpr std::int32_t kGoblinExp = 10;           // the goblin's base experience

// Builds the text document as two groups: "1" holds names by unit, item or skill id, and "2" the
// battle texts by number. Since each text repeats its own number, a test can tell from a log line
// which text was chosen and what was filled in.
inline std::string defeat_texts_json()
{
    std::string group2;
    // Every entry ends with a comma, so the fixed entries after the loop must stay last to keep
    // the JSON valid.
    for (const int id : {3, 4, 20, 106, 141, 177, 198, 219, 229, 233, 234})
        group2 += "\"" + std::to_string(id) + "\": \"#" + std::to_string(id) + " <unit> <num>\", ";
    group2 += "\"5\": \"#5 <unit> <skill>\", \"140\": \"#140 <skill>\", \"9\": \"#9 <item>\", \"109\": \"#109 <item>\"";
    auto name = [](std::int32_t id, const char* text) { return "\"" + std::to_string(id) + "\": \"" + text + "\""; };
    return "{\"1\": {" + name(kGoblin, "Goblin") + ", " + name(kHero, "Hero") + ", " + name(kCompanion, "Pal") + ", " +
           name(kBoss, "Ogre") + ", " + name(kHerb, "Herb") + ", " + name(kDagger, "Dagger") + ", " + name(kMasterSkill, "Spark") + ", " +
           name(kOverrideSkill, "Flare") + ", " + name(kWeaponArtSkill, "Blade") + "}, \"2\": {" + group2 + "}}";
}

// A unit record with the experience its defeat is worth, which unit_record does not take as an
// argument.
inline info::unitinf_t exp_record(std::int32_t id, float base_exp, std::uint32_t flags = 0)
{
    info::unitinf_t record = unit_record(id, 0, 100.0f, flags);
    record.base_exp = base_exp;
    return record;
}

// btConfig from typed values (ints, doubles), others empty.
inline rothmel::test::bytes_t typed_config(const std::map<std::uint32_t, std::variant<std::int32_t, double>>& values)
{
    // The values are written as one array in which the position is the id, so each id without a
    // value needs a null to keep the later ones in place.
    auto root = tagged_writer_t::begin_root_array();
    for (std::uint32_t id = 0; id < bt_config_check_first_id + bt_config_check_count; ++id) {
        const auto found = values.find(id);
        // The check range comes first on purpose: these ids get the marker even if the map names
        // one of them.
        if (id >= bt_config_check_first_id)
            root.put_uint(bt_config_check_marker);
        else if (found == values.end())
            root.put_null();
        else if (const auto* whole = std::get_if<std::int32_t>(&found->second))
            root.put_int(*whole);
        else
            root.put_double(std::get<double>(found->second));
    }
    rothmel::test::bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

// What the battle was asked to put on the floor.
struct placed_item_t {
    // One call of the placement hook. The item is kept by id, so a test can compare it without
    // holding the item itself.
    std::int32_t id = 0;
    stratum::horizontal_t cell;
    std::int32_t mode = 0;
};

class defeat_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The deviltry skills of another test's tables must not set this one's DP cap.
        unit::drop_deviltry_collection();
        write_unit_table({});
        folder_.write("btText", text_document(defeat_texts_json()));
        // The record starts blank and gets a factor of 1 at index 2, so rewards multiplied by it
        // keep their base value. The system holds its address, so it is a member and not a local.
        difficulty_ = rothmel::test::blank<info::difficultyinf_t>();
        difficulty_.factor_12[2] = 1.0f;
        system_.difficulty = &difficulty_;
        lay_two_rooms();
        // The hook captures the fixture and writes into its vectors, so it must not be called once
        // the fixture is gone.
        system_.hooks.add_floor_item.set([this](const item_t& item, stratum::horizontal_t cell, std::int32_t mode,
                                                const std::shared_ptr<void>& token) {
            placed.push_back({item.id, cell, mode});
            // Keeping the token keeps whatever it owns alive until the end of the test, so a test
            // can also look at it after the call.
            tokens.push_back(token);
            // The item also goes among the floor objects with a serial of its own, so code that
            // looks at the floor after a drop finds it there.
            auto floor_item = std::make_shared<unit::litem_t>(
                unit::object_init_t{&system_, system_.take_serial(), item.info, cell.x, cell.z}, item);
            system_.lowers.add(floor_item);
            return floor_item_placement_t{floor_item, nullptr};
        });
    }

    void TearDown() override
    {
        // Done again here because the collection built from this test's tables would otherwise
        // reach the next test. It comes before the base class takes its own parts down.
        unit::drop_deviltry_collection();
        unit_fixture::TearDown();
    }

    // The fixture's kinds (sorted by id), then the test's own.
    void write_unit_table(const std::vector<info::unitinf_t>& more)
    {
        std::vector<info::unitinf_t> records{
            unit_record(kHero, 0, 150.0f, 0),
            unit_record(kCompanion, 1, 60.0f, 0),
            unit_record(kSecondCompanion, 1, 60.0f, 0),
            exp_record(kGoblin, static_cast<float>(kGoblinExp)),
            exp_record(kBoss, 40.0f),
            exp_record(kObjectKind, 10.0f, unit::kFlagObject),
            exp_record(kNoDpKind, 10.0f, 0x00004000u),
            exp_record(kCurser, 10.0f),
            unit_record(kDagger, 7, 0.0f, 0),
            unit_record(kHerb, 6, 0.0f, 0),
        };
        // The test's own kinds are added at the end and then sorted in, so callers may pass them
        // in any order. An id that is already in the list gives two records whose order is not
        // fixed, because std::sort is not stable.
        records.insert(records.end(), more.begin(), more.end());
        std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        folder_.write("btUnit", rothmel::test::fld1_of(records));
        // Must follow the write: it makes the next lookup read the new file instead of the table
        // already loaded.
        tables::btUnit.invalidate();
    }

    // Replaces the whole config, so ids left out of the map become empty even if an earlier call
    // had set them. The loaded config is a shared instance and has to be unloaded to take up the
    // file.
    void use_typed_config(const std::map<std::uint32_t, std::variant<std::int32_t, double>>& values)
    {
        folder_.write("btConfig", typed_config(values));
        bt_config_t::instance().unload();
    }

    // Rows 0 to 20: level n begins at n x 100 experience and adds n to a defeat's experience.
    void use_levels_with_defeat_exp()
    {
        // The position of a row is its level. Row 5, for example, begins at 500 experience and
        // adds 5 to a defeat, so a goblin's base of 10 and the level's share are easy to tell
        // apart.
        std::vector<info::levelinf_t> levels;
        for (std::int32_t level = 0; level <= 20; ++level) {
            auto row = rothmel::test::blank<info::levelinf_t>();
            row.exp = level * 100;
            row.defeat_exp = level;
            levels.push_back(row);
        }
        folder_.write("btLevel", rothmel::test::fld1_of(levels));
        tables::btLevel.invalidate();
    }

    // A goblin on (2,2) with money and one herb, for defeats that drop what the enemy carried. The
    // herb is looked up and dereferenced unchecked, so a test that writes its own unit table must
    // keep that record.
    std::shared_ptr<unit::enemy_unit_t> make_carrier(std::int32_t money)
    {
        auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
        enemy->add_money(money);
        enemy->give_item(unit::make_carried_item(*find_unitinf(kHerb)));
        return enemy;
    }

    info::difficultyinf_t difficulty_{};
    std::vector<placed_item_t> placed;
    std::vector<std::shared_ptr<void>> tokens;
    battle_text_scope_t texts_;
};

using order_names_t = std::map<std::int32_t, std::string>;

// Ids without a name come out as numbers, so an unexpected unit shows up in the compared text
// instead of being lost.
inline std::string label(const order_names_t& names, std::int32_t id)
{
    const auto found = names.find(id);
    return found != names.end() ? found->second : std::to_string(id);
}

// How an order is addressed: "@unit" alone (flag bytes 0 1), "@unit!" with flag bytes 0 0,
// "@a+b" a pair, "@-" nobody.
inline std::string address(const act::toppable_t& order, const order_names_t& names)
{
    // A list of targets goes before the single unit: with both set, the pair is written and the
    // unit is not.
    if (!order.targets.empty()) {
        std::string pair = "@";
        for (std::size_t i = 0; i < order.targets.size(); ++i)
            pair += (i ? "+" : "") + label(names, order.targets[i]);
        return pair;
    }
    if (order.unit == 0)
        return "@-";
    // With 7 named "hero", an order that waits for its unit reads "@hero" and one that does not
    // reads "@hero!".
    return "@" + label(names, order.unit) + (order.wait_units ? "" : "!");
}

// One line per order: its kind, its address and the fields the defeats fill.
inline std::vector<std::string> order_lines(const act::order_list_t& orders, const order_names_t& names)
{
    std::vector<std::string> lines;
    for (const auto& order : orders) {
        // An order outside the toppable family gives a null pointer here and is written without an
        // address.
        const auto* top = dynamic_cast<const act::toppable_t*>(order.get());
        const std::string at = top != nullptr ? " " + address(*top, names) : "";
        // The first cast that fits decides the line, so a new order type derived from one of these
        // has to be tested before its base. Types not listed fall through to "other", which keeps
        // the number and order of the lines equal to those of the orders.
        if (const auto* line = dynamic_cast<const act::log_t*>(order.get()))
            lines.push_back("log" + at + " " + narrow(line->text.view()));
        else if (const auto* level = dynamic_cast<const act::change_lv_t*>(order.get()))
            lines.push_back("level" + at + " " + label(names, level->target) + " " + std::to_string(level->pops));
        else if (const auto* sparkle = dynamic_cast<const act::singly_od*>(order.get()))
            lines.push_back("singly" + at + " " + std::to_string(sparkle->id) + " " + label(names, sparkle->actor_unit));
        else if (const auto* dp = dynamic_cast<const act::change_dp_t*>(order.get()))
            lines.push_back("dp" + at + " " + std::to_string(dp->dp));
        else if (const auto* flash = dynamic_cast<const act::flash_unit_t*>(order.get()))
            lines.push_back("flash" + at + " " + label(names, flash->target));
        else if (dynamic_cast<const act::discard_t*>(order.get()) != nullptr)
            lines.push_back("discard" + at);
        else if (const auto* hide = dynamic_cast<const act::dead_to_hide_t*>(order.get()))
            lines.push_back("hide" + at + " " + label(names, hide->target) + " " + std::to_string(hide->kind));
        else if (const auto* display = dynamic_cast<const act::actor_condition_t*>(order.get()))
            lines.push_back("display" + at + " " + label(names, display->target));
        else if (const auto* pop = dynamic_cast<const act::pop_item_t*>(order.get()))
            lines.push_back("pop" + at + " " + std::to_string(pop->item));
        else if (const auto* removal = dynamic_cast<const act::del_unit_actor_t*>(order.get()))
            lines.push_back("del" + at + " " + label(names, removal->target));
        else if (const auto* hug = dynamic_cast<const act::end_hug_t*>(order.get()))
            lines.push_back("release" + at + " " + label(names, hug->target));
        else if (const auto* face = dynamic_cast<const act::change_face_t*>(order.get()))
            lines.push_back("face" + at + " " + label(names, face->target));
        else if (const auto* sound = dynamic_cast<const act::se_speak_t*>(order.get()))
            lines.push_back("sound" + at + " " + narrow(sound->sound));
        else
            lines.push_back("other" + at);
    }
    return lines;
}

}  // namespace rothmel::battle::test
