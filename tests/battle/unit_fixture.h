// Test support for battle units: a data folder with a small unit, level and passive table, a
// battle system, and enemies built from it. No core, actor or device.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "dungeon/hand_made_floor.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {

// Every unit id here has a row in the btUnit table that SetUp writes. A new one needs a row there
// too, since the make functions hand the looked-up record straight to the unit.
inline constexpr std::int32_t kHero = 0x21000001;      // the player, 150 HP
inline constexpr std::int32_t kCompanion = 0x21000002;  // companions, 60 HP
inline constexpr std::int32_t kSecondCompanion = 0x21000003;
inline constexpr std::int32_t kThirdCompanion = 0x21000004;
inline constexpr std::int32_t kGoblin = 0x21000101;    // 200 HP, no growth
inline constexpr std::int32_t kSpeaker = 0x21000102;   // speaks, 80 HP
inline constexpr std::int32_t kBossSpeaker = 0x21000F01;  // a boss kind (flag 0x20) that speaks
inline constexpr std::int32_t kCrate = 0x21000301;    // a free-target unit
inline constexpr std::int32_t kClimber = 0x21000302;  // may stand on free-target units
inline constexpr std::int32_t kToucher = 0x21000303;  // touches contact objects (byte 74)
inline constexpr std::int32_t kContact = 0x21000304;  // a contact object (flag 0x4000)
inline constexpr std::int32_t kDagger = 0x21000201;    // an equippable item (type 7)
inline constexpr std::int32_t kHerb = 0x21000202;      // a stack item (type 6)
// The passive ids are sources. What each one does is in its btPassive rows in SetUp, where a
// source may have more than one row.
inline constexpr std::int32_t kWeakening = 0x24000030;  // kind 1: statistic 0 minus 1000
inline constexpr std::int32_t kCountDown = 0x24000015;  // kind 7
inline constexpr std::int32_t kTwoKinds = 0x24000040;   // kinds 5 and 6
inline constexpr std::int32_t kMarked = 0x24000041;     // kind 8, removed by drop_marked_entries
inline constexpr std::int32_t kAlternate28 = 0x24000042;  // kind 28 with parameter 3
inline constexpr std::int32_t kAlternate27 = 0x24000043;  // kind 27 with parameter 0
inline constexpr std::int32_t kAttackOverride = 0x24000044;  // kind 94: attack with skill 0x22000010
inline constexpr std::int32_t kPairs = 0x24000045;  // kinds 119, 95 and 32
inline constexpr std::int32_t kAlternate28Zero = 0x24000046;  // kind 28 with parameter 0
inline constexpr std::int32_t kMorePairs = 0x24000047;  // kind 119
inline constexpr std::int32_t kBlinding = 0x24000048;    // kind 29
inline constexpr std::int32_t kFarSight = 0x24000049;    // kind 65: sight 5
inline constexpr std::int32_t kHiding = 0x2400004A;      // kind 91: hide rate 0.3
inline constexpr std::int32_t kHidingMore = 0x2400004E;  // kind 91: hide rate 0.7
// In numeric order this range also takes in kSpeaker and kDagger, while kCrate at 0x21000301 lies
// above it.
inline constexpr std::int32_t kDisguise = 0x2400004B;    // kind 84: ids kGoblin to kHerb
inline constexpr std::int32_t kMasks = 0x2400004C;       // kind 16: 1
inline constexpr std::int32_t kMoreMasks = 0x2400004F;   // kind 16: 4
inline constexpr std::int32_t kWeaponArt = 0x2400004D;   // kind 58: with kDagger worn, skill 0x22000030
// Its row has kind 999, unlike the other step passives, which are of kinds 157 and 158.
inline constexpr std::int32_t kBackStepBar = 0x24000004;    // bars its carrier's back step
inline constexpr std::int32_t kSideStepSure = 0x24000050;   // kind 157, rate 1
inline constexpr std::int32_t kSideStepNever = 0x24000051;  // kind 157, rate 0
inline constexpr std::int32_t kSideStepEven = 0x24000052;   // kind 157, rate 0.5
inline constexpr std::int32_t kBackStepSure = 0x24000053;   // kind 158, rate 1
inline constexpr std::int32_t kSideStepAlmost = 0x24000054;  // kind 157, the largest rate below 1
inline constexpr std::int32_t kStandingAuraPassive = 0x24000055;  // kind 79
inline constexpr std::int32_t kUnrevealed = 0x24000056;           // kind 85
// The btSkill table has rows for kOverrideSkill and kMasterSkill but none for kWeaponArtSkill,
// which is known only as the skill named in the weapon art passive.
inline constexpr std::int32_t kOverrideSkill = 0x22000010;
inline constexpr std::int32_t kWeaponArtSkill = 0x22000030;
inline constexpr std::int32_t kMasterSkill = 0x22000020;
// The action of the first quick-command key.
inline constexpr std::int32_t kQuickSkill = 0x10000050;

// A unit's serial as the orders carry it.
inline std::int32_t id_of(const unit::object_t& object) { return static_cast<std::int32_t>(object.serial); }

// Builds one row by byte offset. The source becomes the row's id, and ids may repeat: a source
// with several kinds is several rows, such as the three of kPairs for kinds 119, 95 and 32. The
// parameters and rates left at their defaults are written as 0.
inline info::passiveinf_t passive_row(std::int32_t source, std::int32_t kind, std::int32_t p1, std::int32_t p2 = 0,
                                      float first_rate = 0.0f, float second_rate = 0.0f, std::uint8_t flags = 0)
{
    auto row = rothmel::test::blank<info::passiveinf_t>();
    row.id = source;
    // The template argument sets how many bytes are written, so offset and type must both match
    // the record's layout.
    fields::write_at<std::int32_t>(row, 12, kind);
    fields::write_at<std::int32_t>(row, 16, p1);
    fields::write_at<std::int32_t>(row, 20, p2);
    fields::write_at<float>(row, 32, first_rate);
    fields::write_at<float>(row, 36, second_rate);
    // Of the rows in SetUp only kMarked sets a flag here, 0x01, and it is the one that
    // drop_marked_entries removes.
    fields::write_at<std::uint8_t>(row, 44, flags);
    return row;
}

// The effective id and the value come back through a unit's basic attack. The row of
// kOverrideSkill has 0x22000011 and 9, and those are what attack_info_ex reports for it.
inline info::skillinf_t skill_row(std::int32_t id, std::int32_t effective, std::int32_t value, std::uint8_t byte78,
                                  std::uint8_t byte84)
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = id;
    fields::write_at<std::int32_t>(row, 12, effective);
    fields::write_at<std::int32_t>(row, 16, value);
    fields::write_at<std::uint8_t>(row, 78, byte78);
    fields::write_at<std::uint8_t>(row, 84, byte84);
    return row;
}

// A deviltry record granting the skill, its entry still to be set up.
inline info::deviltryinf_t deviltry_row(std::int32_t skill, std::uint16_t bound)
{
    auto row = rothmel::test::blank<info::deviltryinf_t>();
    row.id = skill;
    row.level_bound = bound;
    row.setup_marker = 1;
    return row;
}

// The flags fill bytes 68 to 71. Properties kept in later bytes cannot be passed through them and
// need a write of their own, as the two records below show.
inline info::unitinf_t unit_record(std::int32_t id, std::int32_t type, float hp, std::uint32_t flags)
{
    auto r = rothmel::test::blank<info::unitinf_t>();
    r.id = id;
    r.type = type;
    fields::write_at<std::int32_t>(r, 16, 1);
    fields::write_at<float>(r, 44, hp);
    fields::write_at<std::uint32_t>(r, 68, flags);
    return r;
}

inline info::unitinf_t climber_record()
{
    info::unitinf_t r = unit_record(kClimber, 0, 50.0f, 0);
    // Byte 73 lies just past the flags word, so it is set after the common fields.
    fields::write_at<std::uint8_t>(r, 73, 0x80);
    return r;
}

inline info::unitinf_t toucher_record()
{
    info::unitinf_t r = unit_record(kToucher, 0, 80.0f, 0);
    // Also outside the flags word, and one byte further than the climber's mark.
    fields::write_at<std::uint8_t>(r, 74, 0x01);
    return r;
}

inline info::passiveinf_t weapon_art_row()
{
    info::passiveinf_t row = passive_row(kWeaponArt, 58, kDagger);
    // Offset 28 lies between the second parameter and the first rate. passive_row has no argument
    // for it, so the skill is added afterwards.
    fields::write_at<std::int32_t>(row, 28, kWeaponArtSkill);
    return row;
}

// btConfig with the given values at their ids (others empty) and the integrity markers.
inline rothmel::test::bytes_t config_with(const std::map<std::uint32_t, std::int32_t>& values)
{
    // A value's position in the array is its id, so ids without a value need a null to keep the
    // later ones in place.
    auto root = tagged_writer_t::begin_root_array();
    for (std::uint32_t id = 0; id < bt_config_check_first_id + bt_config_check_count; ++id) {
        // Checked before the map, so a value given for an id in the marker range is ignored.
        if (id >= bt_config_check_first_id)
            root.put_uint(bt_config_check_marker);
        else if (const auto found = values.find(id); found != values.end())
            root.put_int(found->second);
        else
            root.put_null();
    }
    rothmel::test::bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

// Owns the data folder and the battle system, and rebuilds the global store around each test. It
// can be used directly as a test fixture or as a base; an overriding SetUp has to call this one
// before it makes units.
class unit_fixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Store and configuration are shared by the whole process, so they are reset here as well
        // as in SetUp. This runs before the members are destroyed, while the battle system still
        // exists.
        reset_store();
        bt_config_t::instance().unload();
    }

    // The store's reset, and fresh status, dungeon and floor battle records.
    static void reset_store()
    {
        // Clearing comes first, since it would otherwise remove the fresh sections installed next.
        clear_all_sections();
        install_status(std::make_unique<status_section_t>());
        install_dungeon(std::make_unique<dungeon_section_t>());
        destroy_dung2();
        reset_latest_result();
        // The function returns a reference to the counter, so the assignment sets the stored
        // version itself.
        valet_roster_version() = 0;
    }

    void use_config(const std::map<std::uint32_t, std::int32_t>& values)
    {
        // The file is written before the unload, so the next use of the configuration loads the
        // new values instead of keeping the old ones.
        folder_.write("btConfig", config_with(values));
        bt_config_t::instance().unload();
    }

    // The battle's floor: two rooms of 3 x 3 cells joined by a corridor (dungeon/hand_made_floor.h).
    void lay_two_rooms()
    {
        // The system has no hand-made floor until a test asks for one. A second call replaces the
        // first floor and destroys it.
        system_.floor_holder.floor =
            std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, rothmel::test::fill_two_rooms);
    }

    std::shared_ptr<unit::player_unit_t> make_player(stratum::horizontal_t position = {5, 5})
    {
        auto player = std::make_shared<unit::player_unit_t>(
            unit::make_unit_init(system_, find_unitinf(kHero), position, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
        // The system and the caller share the unit, so a test can still read it after it has been
        // taken out of the system.
        system_.add_unit(player);
        return player;
    }

    // A companion with a "dvalet" record at the level, joined to the chain at the position.
    std::shared_ptr<unit::valet_unit_t> make_valet(std::int32_t race, stratum::horizontal_t position,
                                                   std::uint32_t chain_position, std::int32_t level = 5)
    {
        // The level reaches the companion through this record, since the init structure is given
        // none, unlike in make_enemy. It therefore has to be written before the unit is built.
        // Companions of the same race share one record, and the later call overwrites it.
        dvalet_record_t& record = dvalet_section_for_update()[race];
        record.kind_id = race;
        record.levels = make_level_record(level);
        unit::unit_init_t init =
            unit::make_unit_init(system_, find_unitinf(race), position, 0, 0x02, {1, 2, 3, 4}, nullptr);
        // Has to be set before construction, because the finished unit is then filed in the chain
        // under its own key.
        init.chain_position = static_cast<std::int32_t>(chain_position);
        auto valet = std::make_shared<unit::valet_unit_t>(init);
        system_.add_unit(valet);
        // A second companion with the same key would take over this entry while the first stayed
        // in the system.
        system_.valet_chain[valet->chain_key()] = valet;
        return valet;
    }

    void SetUp() override
    {
        // Repeated from TearDown, because a test outside this fixture may have left the store
        // filled.
        reset_store();
        bt_config_t::instance().unload();
        // All tables are written before any unit is made; tests that need other rows write the
        // table again afterwards.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kSecondCompanion, 1, 60.0f, 0),
                                    unit_record(kThirdCompanion, 1, 60.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    unit_record(kSpeaker, 0, 80.0f, unit::kFlagSpeaks),
                                    unit_record(kBossSpeaker, 0, 80.0f, unit::kFlagSpeaks | 0x20u),
                                    unit_record(kCrate, 0, 10.0f, unit::kFlagObject),
                                    climber_record(),
                                    toucher_record(),
                                    unit_record(kContact, 0, 80.0f, 0x00004000u),
                                    unit_record(kDagger, 7, 0.0f, 0),
                                    unit_record(kHerb, 6, 0.0f, 0),
                                }));
        std::vector<info::levelinf_t> levels;
        // Gives 121 rows for levels 0 to 120. No level number is set in a row, so its position is
        // what identifies it. Each level is 100 experience further, so level 5 stands at 500.
        for (std::int32_t level = 0; level <= 120; ++level) {
            auto record = rothmel::test::blank<info::levelinf_t>();
            record.exp = level * 100;
            levels.push_back(record);
        }
        folder_.write("btLevel", rothmel::test::fld1_of(levels));
        // Rates are passed after both parameters, so a row that needs only a rate fills these with
        // 0. kWeakening is such a row, with -1000 as its first rate.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kCountDown, 7, 0),
                                       passive_row(kWeakening, 1, 0, 0, -1000.0f),
                                       passive_row(kTwoKinds, 5, 0),
                                       passive_row(kTwoKinds, 6, 0),
                                       passive_row(kMarked, 8, 0, 0, 0.0f, 0.0f, 0x01),
                                       passive_row(kAlternate28, 28, 3),
                                       passive_row(kAlternate27, 27, 0),
                                       passive_row(kAttackOverride, 94, kOverrideSkill),
                                       passive_row(kPairs, 119, 0, 0, 0.5f, 2.0f),
                                       passive_row(kPairs, 95, 7),
                                       passive_row(kPairs, 32, 3, 0),
                                       passive_row(kAlternate28Zero, 28, 0),
                                       passive_row(kMorePairs, 119, 0, 0, 1.5f, 1.0f),
                                       passive_row(kBlinding, 29, 0),
                                       passive_row(kFarSight, 65, 5),
                                       passive_row(kHiding, 91, 0, 0, 0.3f),
                                       passive_row(kDisguise, 84, kGoblin, kHerb),
                                       passive_row(kMasks, 16, 1),
                                       weapon_art_row(),
                                       passive_row(kHidingMore, 91, 0, 0, 0.7f),
                                       passive_row(kMoreMasks, 16, 4),
                                       passive_row(kBackStepBar, 999, 0),
                                       passive_row(kSideStepSure, 157, 0, 0, 1.0f),
                                       passive_row(kSideStepNever, 157, 0, 0, 0.0f),
                                       passive_row(kSideStepEven, 157, 0, 0, 0.5f),
                                       passive_row(kBackStepSure, 158, 0, 0, 1.0f),
                                       passive_row(kSideStepAlmost, 157, 0, 0, 0.99999994f),
                                       passive_row(kStandingAuraPassive, 79, 0),
                                       passive_row(kUnrevealed, 85, 0),
                                   }));
        // The quick skill has a row but no effective id or value.
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{
                                     skill_row(kQuickSkill, 0, 0, 0, 0),
                                     skill_row(kOverrideSkill, 0x22000011, 9, 0x20, 0x40),
                                     skill_row(kMasterSkill, 0x22000021, 4, 0, 0),
                                 }));
        auto master = rothmel::test::blank<info::masterinf_t>();
        master.id = kGoblin;
        // One band for the goblin alone: level 1 has this skill and level 10 no longer does. The
        // other races get no row in this table.
        master.entries[0] = {kMasterSkill, 1, 10, 0.0f};
        folder_.write("btMaster", rothmel::test::fld1_of(std::vector<info::masterinf_t>{master}));
    }

    std::shared_ptr<unit::enemy_unit_t> make_enemy(std::int32_t race, std::int32_t level, std::uint32_t sides = 0x0100,
                                                   stratum::horizontal_t position = {2, 3})
    {
        // Enemies made without a position all stand on (2, 3), so a test about distances or
        // neighbours has to pass its own.
        unit::unit_init_t init =
            unit::make_unit_init(system_, find_unitinf(race), position, 0, sides, {1, 2, 3, 4}, nullptr);
        // The constructor receives the level through the init structure, so it is set before the
        // unit is built.
        init.initial_level = level;
        auto enemy = std::make_shared<unit::enemy_unit_t>(init);
        system_.add_unit(enemy);
        return enemy;
    }

    // Members are destroyed in reverse order: the system goes first and the folder with its tables
    // last. Units held by a derived fixture are released before both.
    rothmel::test::data_folder_t folder_;
    system_t system_;
};

}  // namespace rothmel::battle::test
