// Record layouts of the game tables: each struct is the exact little-endian layout of one
// record in its FLD file, packed, so that records are used where they lie in the file image.
// Fields the table code does not read keep their places as raw bytes (reserved_<offset>).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rothmel {

// Stable orderings by the key at offset 0.
template <class Record>
struct fld_less_by_id {
    bool operator()(const Record& a, const Record& b) const { return a.id < b.id; }
};

// Writes each record's position in the file into its order field before sorting.
template <class Record>
struct fld_record_order {
    void operator()(Record* first, Record* last) const
    {
        std::int32_t position = 0;
        for (Record* r = first; r != last; ++r)
            r->file_order = position++;
    }
};

#pragma pack(push, 1)

// One 12-byte entry shape shared by master and deviltry records.
struct masterinf_entry_t {
    std::int32_t id;  // 0: unused entry
    std::int16_t low;  // 32767: a rank entry whose high bound is the rank
    std::int16_t high;
    float factor;
};

namespace Interface {

// How a unit kind looks on the battle field. Floats hold NaN where a value is not given.
struct actorinf_t {
    std::int32_t id;
    std::int32_t shape_kind;     // 'M' model, 'S' sprite, 'E' effect; also the puppet group
    std::int32_t sprite_number;  // "UNIT\CH%03d" (-1 with 'S': the item sprite); the effect number
    char model_name[32];         // not always terminated: read at most the field
    char motion_name[12];        // played above every state motion when set
    float folder_value;          // models: >= 0 the enemy folder, else the object folder
    float effect_parameter;
    float scale;
    float shadow_size;
    float vertical_offset;
    float depth_offset;
    float front_bias;
    float width;   // in cells
    float height;
    float hug_seat[5];  // x, y, second x, second y extents and the tilt in degrees
    float screen_offset_x;
    float screen_offset_y;
    float scale_factor;
    std::uint8_t reserved_124[4];
    std::uint8_t actor_flags;
    std::uint8_t second_flags;
    std::uint8_t reserved_130[2];
    using fld_less = fld_less_by_id<actorinf_t>;
};

// A one-shot effect on units: which catalogue effect, how high and how large. Floats hold NaN
// where a value is not given.
struct singlyinf_t {
    std::int32_t id;
    std::int32_t effect_no;  // 0x10000 a screen flash; 0x10001 and 0x10002 start nothing
    float height;            // added to the target's position when height_factor is unset
    float size;              // the effect's scale when size_factor is unset
    float height_factor;     // times the target's height
    float size_factor;       // times the target's size
    float lift;              // auras: distance pulled toward the camera
    std::uint8_t sound_flags;  // 0x01 muted, 0x02 half volume
    std::uint8_t reserved_29[3];
    using fld_less = fld_less_by_id<singlyinf_t>;
};

// An effect that travels from the acting unit to its targets or bursts on them. Lengths are
// in cells; times in seconds.
struct effectinf_t {
    std::int32_t id;
    std::int32_t effect_no;  // 0x10000 a screen flash, 0x10001 a flying item, 0x10002 the flying ball
    std::uint8_t flags_a;    // 0x01: time0 is seconds per cell of distance
    std::uint8_t flags_b;
    std::uint8_t flags_c;
    std::uint8_t reserved_11;
    float scale_factor;
    float lift;
    float start_angle;
    float start_radius;
    float start_height;
    std::uint8_t reserved_32[4];
    float end_angle;
    float end_radius;
    float end_height;
    std::uint8_t reserved_48[4];
    float value_a;
    float value_b;
    double time0;
    double time1;
    double time2;
    double time3;
    using fld_less = fld_less_by_id<effectinf_t>;
};

}  // namespace Interface

namespace info {

// Units and items alike; the type tells them apart (1 valet, 6-11 item kinds).
struct unitinf_t {
    std::int32_t id;
    std::int32_t record_word;
    std::int32_t race_id;  // a unit's shape: 0x21FFFFFF stands for the id itself
    std::int32_t type;
    std::int32_t size;     // side length in cells
    std::int32_t word_20;  // an item's price in tens (low 21 bits)
    // Types 6, 10, 11: how many stack; type 7: the low byte holds the class flags.
    std::int32_t stack_limit;
    std::int32_t stack_init;
    std::int8_t exp_shift;
    std::int8_t valet_min_level;
    std::uint8_t reserved_34[6];
    std::int32_t growth;  // btGrow id
    float stats[4];       // base HP and the three statistics
    float base_exp;
    std::int32_t file_order;
    std::uint8_t flags;  // types 7-9: bit 3 allows two appends; low byte of the flag word
    // The flag word's upper bytes 69-71, then the flag bytes 72-75.
    std::uint8_t reserved_69[7];

    std::uint8_t class_flags() const { return static_cast<std::uint8_t>(stack_limit & 0xFF); }
    // The price in tens: the low 21 bits of the word at offset 20, sign-extended.
    std::int32_t price_tens() const;
    // The word at offset 32 (7 marks a storage expansion item).
    std::int32_t item_use_word() const;

    // Item kinds 6-10 of one race.
    bool is_race_0x21000060() const;
    bool is_race_0x21000061() const;
    bool is_race_0x21000063() const;
    // Type 6, or type 7 without class flag bit 4.
    bool is_type6_or_type7_bit4_clear() const;

    using fld_less = fld_less_by_id<unitinf_t>;
    using recorde_order_t = fld_record_order<unitinf_t>;
};

struct growinf_t {
    std::int32_t id;
    std::uint8_t reserved_4[4];
    double rates[4];   // each level adds base statistic x rate ...
    double steps[4];   // ... plus step x level
    using fld_less = fld_less_by_id<growinf_t>;
};

// Record n describes level n.
struct levelinf_t {
    double defeat_exp;  // added by the defeat experience rule
    std::int32_t exp;  // experience at which the level begins
};

struct skillinf_t {
    std::int32_t id;
    std::uint8_t reserved_4[2];
    std::int16_t level;  // the DP requirement, 0 none
    std::uint8_t reserved_8[4];
    std::int32_t effective;  // linked skill; 0x22FFFFFF the unit's basic attack
    std::int32_t value;
    std::uint8_t reserved_20[4];
    std::int32_t file_order;
    std::int32_t kind;       // effect kind, 2 an attack
    std::int32_t params[3];  // kind 4: params[0] is a condition id
    std::uint8_t reserved_44[8];
    float probability;
    std::uint8_t reserved_56[16];
    std::uint8_t target_filter;  // the relation of the units the skill may take
    std::uint8_t reserved_73[3];
    std::uint8_t flags_76;
    std::uint8_t flags_77;
    std::uint8_t flags_78;
    std::uint8_t reserved_79[1];
    std::uint8_t flags;  // 0x20: kept apart by the deviltry collection
    std::uint8_t reserved_81[1];
    std::uint8_t flags_82;  // 0x01: a defeat with the skill gives no DP
    std::uint8_t reserved_83[1];
    std::uint8_t flags_84;
    std::uint8_t flags_85[3];  // bytes 85, 86 and 87

    // Kinds 2, 9, 11, 18, 34; kind 4 by its condition's flag bit 0; kind 8 with a negative
    // parameter.
    bool kind_test() const;

    using fld_less = fld_less_by_id<skillinf_t>;
    using recorde_order_t = fld_record_order<skillinf_t>;
};

struct masterinf_t {
    std::int32_t id;
    std::uint8_t reserved_4[4];
    masterinf_entry_t entries[10];
    using fld_less = fld_less_by_id<masterinf_t>;
};

struct shopinf_t {
    std::int32_t id;
    std::uint8_t reserved_4[16];
    using fld_less = fld_less_by_id<shopinf_t>;
};

struct exchangeinf_t {
    std::int32_t id;
    std::uint8_t reserved_4[16];
    using fld_less = fld_less_by_id<exchangeinf_t>;
};

// Several records may share one passive id.
struct passiveinf_t {
    std::int32_t id;  // the condition, item or skill that grants the row
    std::int32_t rank;
    std::int32_t skill;
    std::int32_t kind;
    std::int32_t params[4];  // 0x80000000 unset
    float rates[3];          // NaN unset
    std::uint8_t flags;
    std::uint8_t reserved_45[3];
    using fld_less = fld_less_by_id<passiveinf_t>;
};

struct conditioninf_t {
    std::int32_t id;
    std::uint8_t reserved_4[47];
    std::uint8_t flags;
    std::uint8_t reserved_52[2];
    using fld_less = fld_less_by_id<conditioninf_t>;
};

struct difficulty_step_t {
    std::int16_t threshold;
    std::int16_t value;
};

// The floor offsets of the item choice up to a floor limit, one per style column.
struct difficulty_item_band_t {
    std::int16_t floor_limit;  // 0 ends the bands
    std::int8_t offsets[4];
};

struct difficultyinf_t {
    std::int32_t id;  // the values of the script variable "Difficulty"
    std::uint8_t reserved_4[8];
    float factor_12[4];  // factor_12[2]: the experience factor
    // Level adjustments of ordinary units and of bosses; a threshold of 0 ends a table.
    difficulty_step_t level_steps[2][6];
    // The floor-record offsets of the drop tables' choices: the items' by floor band, the traps',
    // the rewards' and youriki's by style column.
    difficulty_item_band_t item_offset_bands[6];
    std::int8_t trap_offsets[4];
    std::int8_t reward_offsets[4];
    std::int8_t youriki_offsets[4];
    // Chances by style column: a reward's bonus item and the two special items of a floor.
    float bonus_chances[4];
    float first_special_chances[4];
    float second_special_chances[4];
    float rare_drop_rates[4];
    float factor_188;
    std::uint8_t flags;  // 0x04 the party is kept alive, 0x40 defeats give no experience
    std::uint8_t reserved_193[3];
    using fld_less = fld_less_by_id<difficultyinf_t>;
};

struct mazeinf_t {
    std::int32_t id;
    std::uint8_t reserved_4[132];
    using fld_less = fld_less_by_id<mazeinf_t>;
};

struct captureinf_t {
    std::int32_t id;
    std::int32_t valet_id;  // the companion a capture brings
    std::int32_t attempts;  // n: attempts over which the chance moves from the first rate to the last
    float rates[4];
    std::uint8_t reserved_28[4];
    using fld_less = fld_less_by_id<captureinf_t>;
};

struct deviltryinf_t {
    std::int32_t id;  // the skill it grants
    std::uint8_t reserved_4[2];
    std::uint16_t grant_level;
    std::uint8_t reserved_8[2];
    std::uint16_t level_bound;
    std::int32_t setup_marker;  // non-zero: entry not set up yet
    masterinf_entry_t entry;
    using fld_less = fld_less_by_id<deviltryinf_t>;
};

struct removerinf_t {
    std::int32_t id;
    std::int32_t value;
    using fld_less = fld_less_by_id<removerinf_t>;
};

// Keyed by the 64-bit value (key_high, key_low), compared unsigned.
struct racenoinf_t {
    std::uint32_t key_low;
    std::uint32_t key_high;
    std::int32_t number;

    std::uint64_t key() const { return std::uint64_t{key_high} << 32 | key_low; }
    struct fld_less {
        bool operator()(const racenoinf_t& a, const racenoinf_t& b) const { return a.key() < b.key(); }
    };
};

// Record n holds the value of expansion step n.
struct expansioninf_t {
    std::int32_t value;
};

// A {min, max} pair of a floor record's population counts.
struct floor_count_pair_t {
    std::int8_t min;
    std::int8_t max;
};

struct floorinf_t {
    // The record whose 16 weights hold the unit ids of the enemy slots (as floats): with a
    // floor's weights they make its enemy table.
    static constexpr std::int32_t kEnemySlotRecord = static_cast<std::int32_t>(0x80000000u);

    std::int32_t id;
    std::uint8_t reserved_4[4];
    std::int32_t stage_id;  // a stage id (class 0x25) or another floor's id
    std::uint8_t reserved_12[32];
    floor_count_pair_t item_counts[13];  // the total, then item categories 1 to 12
    floor_count_pair_t trap_count;
    floor_count_pair_t room_stop_count;      // stops of the room pass ...
    floor_count_pair_t corridor_stop_count;  // ... and of the corridor pass
    float drop_chances[2];                   // youkon and youriki on a defeat, in percent
    std::int8_t drop_amounts[2];             // youkon of grades 1 and 2
    floor_count_pair_t enemy_count;
    // Reinforcements: the turns between arrivals and the population they keep between.
    std::int16_t arrival_period;
    std::int8_t min_population;
    std::int8_t max_population;
    float weights[16];
    std::uint8_t flags;  // bits 0 and 1 select the weight cap
    std::uint8_t reserved_157[3];

    using fld_less = fld_less_by_id<floorinf_t>;
    // Caps one weight per floor and spreads the excess over the other positive weights.
    struct modify_t {
        void operator()(floorinf_t* first, floorinf_t* last) const;
    };
};

// The drop record of the nine drop tables.
struct droppedinf_band_t {
    std::int16_t low;
    std::int16_t high;
    std::int16_t weight_low;
    std::int16_t weight_high;
};

struct droppedinf_t {
    std::int32_t id;  // the high byte is the id class
    std::int16_t first_level;
    std::int16_t last_level;
    std::int32_t step;
    std::uint8_t reserved_12[4];
    droppedinf_band_t bands[2];
    std::uint8_t mode_flags;
    std::uint8_t reserved_33[3];
    using fld_less = fld_less_by_id<droppedinf_t>;
};

// The nine drop tables share the record; their record type names tell them apart in texts.
using droppedinf_nml_dungeon_t = droppedinf_t;
using droppedinf_kaeraz1_t = droppedinf_t;
using droppedinf_kaeraz2_t = droppedinf_t;
using droppedinf_kodoku1_t = droppedinf_t;
using droppedinf_veryeasy_t = droppedinf_t;
using droppedinf_easy_t = droppedinf_t;
using droppedinf_normal_t = droppedinf_t;
using droppedinf_hard_t = droppedinf_t;
using droppedinf_nightmare_t = droppedinf_t;

}  // namespace info

namespace stratum {

struct fieldinf_t {
    std::int32_t id;
    char name[16];  // narrow text, the sort key
    float pair[2];  // the battle's value pair; NaN takes the default record's
    std::uint8_t reserved_28[12];
    std::uint32_t flags;  // 0x04, 0x10: a wider scenery border

    struct fld_less {
        bool operator()(const fieldinf_t& a, const fieldinf_t& b) const
        {
            return std::strncmp(a.name, b.name, sizeof a.name) < 0;
        }
    };
    // Names become upper case (the catch-all id 0x2DFFFFFF becomes ":") before sorting.
    struct presort_t {
        void operator()(fieldinf_t* first, fieldinf_t* last) const;
    };
};

// A floor layout: block grid, room counts and sizes, cell sizes and the open field.
struct roominf_t {
    std::uint32_t id;  // below 1000 ordinal layouts, from 1000 specific floors
    std::int32_t columns;
    std::int32_t rows;
    std::int32_t room_min_w;  // rooms in blocks
    std::int32_t room_min_h;
    std::int32_t room_max_w;
    std::int32_t room_max_h;
    std::int32_t rooms_min;
    std::int32_t rooms_max;
    std::int32_t block_min_w;  // blocks in cells
    std::int32_t block_min_h;
    std::int32_t block_max_w;
    std::int32_t block_max_h;
    std::int32_t room_cells_min_w;
    std::int32_t room_cells_min_h;
    std::int32_t field_w;  // the open field in cells
    std::int32_t field_h;
    using fld_less = fld_less_by_id<roominf_t>;
};

}  // namespace stratum

namespace sound {

// Key: group << 24 | sub-index << 16 | voice number.
struct voiceinf_t {
    std::uint32_t id;
    std::int16_t priority;  // group header records (voice number 0)
    std::uint8_t flags;     // bit 0: speaker
    std::uint8_t reserved_7[1];
    char16_t name[11];  // a leading '*' plays a sound effect
    std::int16_t volume;  // percent
    char16_t alternative1[12];
    char16_t alternative2[12];
    using fld_less = fld_less_by_id<voiceinf_t>;
};

}  // namespace sound

// One picture: a rectangle of an image file, with the point it is placed by.
struct imageinf_t {
    std::int32_t id;
    std::int32_t icon_code;  // written into item names as an inline icon
    float origin_x;          // NaN: centred
    float origin_y;
    float x0, y0;            // source rectangle in texels
    float x1, y1;            // NaN: the image's width or height
    char file_name[32];      // not always NUL-terminated
    using fld_less = fld_less_by_id<imageinf_t>;
};

// Six entries of an image font: a glyph, or a kerning pair when the first word is -1.
struct charcodeinf_entry_t {
    std::int32_t code;  // -1: kerning pair
    std::int32_t image_id;
    float x_offset;
    float advance;
    float right_extent;
};

struct charcodeinf_kerning_t {
    std::int32_t marker;  // -1
    std::uint16_t first;
    std::uint16_t second;
    float adjustment;
    std::uint8_t reserved_12[8];
};

struct charcodeinf_t {
    std::int32_t id;  // the font
    charcodeinf_entry_t entries[6];
    using fld_less = fld_less_by_id<charcodeinf_t>;
};

#pragma pack(pop)

static_assert(sizeof(masterinf_entry_t) == 12);
static_assert(sizeof(imageinf_t) == 64 && offsetof(imageinf_t, file_name) == 32);
static_assert(sizeof(charcodeinf_t) == 124 && sizeof(charcodeinf_kerning_t) == sizeof(charcodeinf_entry_t));
static_assert(sizeof(Interface::actorinf_t) == 132);
static_assert(sizeof(Interface::singlyinf_t) == 32 && offsetof(Interface::singlyinf_t, sound_flags) == 28);
static_assert(sizeof(Interface::effectinf_t) == 92 && offsetof(Interface::effectinf_t, time0) == 60);
static_assert(sizeof(info::unitinf_t) == 76 && offsetof(info::unitinf_t, file_order) == 64);
static_assert(offsetof(info::unitinf_t, valet_min_level) == 33 && offsetof(info::unitinf_t, flags) == 68);
static_assert(offsetof(info::unitinf_t, growth) == 40 && offsetof(info::unitinf_t, base_exp) == 60);
static_assert(sizeof(info::growinf_t) == 72 && offsetof(info::growinf_t, steps) == 40);
static_assert(sizeof(info::levelinf_t) == 12);
static_assert(sizeof(info::skillinf_t) == 88 && offsetof(info::skillinf_t, file_order) == 24);
static_assert(offsetof(info::skillinf_t, flags) == 80 && offsetof(info::skillinf_t, probability) == 52);
static_assert(offsetof(info::skillinf_t, flags_78) == 78 && offsetof(info::skillinf_t, flags_84) == 84);
static_assert(sizeof(info::masterinf_t) == 128);
static_assert(sizeof(info::shopinf_t) == 20 && sizeof(info::exchangeinf_t) == 20);
static_assert(sizeof(info::passiveinf_t) == 48 && offsetof(info::passiveinf_t, flags) == 44);
static_assert(sizeof(info::conditioninf_t) == 54 && offsetof(info::conditioninf_t, flags) == 51);
static_assert(sizeof(info::difficultyinf_t) == 196 && offsetof(info::difficultyinf_t, factor_188) == 188);
static_assert(offsetof(info::difficultyinf_t, level_steps) == 28 && offsetof(info::difficultyinf_t, rare_drop_rates) == 172);
static_assert(offsetof(info::difficultyinf_t, item_offset_bands) == 76 && offsetof(info::difficultyinf_t, trap_offsets) == 112);
static_assert(offsetof(info::difficultyinf_t, bonus_chances) == 124 && offsetof(info::difficultyinf_t, second_special_chances) == 156);
static_assert(sizeof(info::mazeinf_t) == 136);
static_assert(sizeof(info::captureinf_t) == 32);
static_assert(sizeof(info::deviltryinf_t) == 28 && offsetof(info::deviltryinf_t, entry) == 16);
static_assert(sizeof(info::removerinf_t) == 8);
static_assert(sizeof(info::racenoinf_t) == 12);
static_assert(sizeof(info::expansioninf_t) == 4);
static_assert(sizeof(info::floorinf_t) == 160 && offsetof(info::floorinf_t, weights) == 92);
static_assert(offsetof(info::floorinf_t, flags) == 156);
static_assert(offsetof(info::floorinf_t, item_counts) == 44 && offsetof(info::floorinf_t, trap_count) == 70);
static_assert(offsetof(info::floorinf_t, drop_chances) == 76 && offsetof(info::floorinf_t, enemy_count) == 86);
static_assert(offsetof(info::floorinf_t, arrival_period) == 88 && offsetof(info::floorinf_t, max_population) == 91);
static_assert(sizeof(info::droppedinf_t) == 36 && offsetof(info::droppedinf_t, mode_flags) == 32);
static_assert(sizeof(stratum::fieldinf_t) == 44 && offsetof(stratum::fieldinf_t, pair) == 20);
static_assert(offsetof(stratum::fieldinf_t, flags) == 40);
static_assert(sizeof(stratum::roominf_t) == 68 && offsetof(stratum::roominf_t, field_h) == 64);
static_assert(sizeof(sound::voiceinf_t) == 80 && offsetof(sound::voiceinf_t, volume) == 30);
static_assert(offsetof(sound::voiceinf_t, alternative2) == 56);
static_assert(sizeof(imageinf_t) == 64);
static_assert(sizeof(charcodeinf_t) == 124);

}  // namespace rothmel
