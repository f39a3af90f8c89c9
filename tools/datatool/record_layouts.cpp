/*
 * Holds the layout of each supported game table as constant data: arrays of field_t give a JSON
 * name, byte offset, kind and count, and one list ties every table name to its record size and
 * fields. Callers find a layout by table name, pick the field list for a record's key with
 * record_fields, and ask reserved_ranges for the bytes no field names. Offsets mostly come from
 * the record structs; those written as numbers must be kept in step by hand. Adding a table takes
 * a field array and an entry in layouts.
 */
#include "tools/datatool/record_layouts.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "zentlib/data/table_records.h"

namespace rothmel::datatool {

namespace {

using enum field_kind_t;

// The member's name becomes the JSON name, so renaming it in the struct also changes the source
// format. The kind is not checked against the member's type and has to match its width and sign.
#define SCALAR(T, member, kind) field_t{#member, offsetof(T, member), kind}
// The last value asks for hexadecimal output: an id of 305 is dumped as "0x00000131".
#define ID(T, member) field_t{#member, offsetof(T, member), i32, 1, true}
// The count is given by hand and may not exceed the member's real length, or the field would reach
// into what follows it.
#define ARRAY(T, member, kind, n) field_t{#member, offsetof(T, member), kind, n}
// The count comes from the array itself, in characters and not bytes, so it follows a change of
// the struct.
#define TEXT(T, member, kind) field_t{#member, offsetof(T, member), kind, sizeof(T::member) / sizeof(T::member[0])}
// The size of G is the distance between elements, padding included. The member list must describe
// G, as its offsets are counted from the start of each element.
#define GROUP(T, member, members, n, G) field_t{#member, offsetof(T, member), group, n, false, members, sizeof(G)}

// For a table where only the key is named. The rest of its record appears as one range,
// reserved_4, when it is not all zero.
constexpr field_t id_only[] = {field_t{"id", 0, i32, 1, true}};

// The key, then four unit ids (0 for none).
constexpr field_t shop_fields[] = {
    ID(info::shopinf_t, id),
    field_t{"units", offsetof(info::shopinf_t, reserved_4), i32, 4, true},
};

// The units lie in bytes the struct itself calls reserved. Four ids of four bytes take 16 bytes
// from there on.
constexpr field_t exchange_fields[] = {
    ID(info::exchangeinf_t, id),
    field_t{"units", offsetof(info::exchangeinf_t, reserved_4), i32, 4, true},
};

// Shared by btMaster, with ten entries a record, and btDeviltry, with one, so a change here alters
// the JSON of both tables.
constexpr field_t master_entry_fields[] = {
    ID(masterinf_entry_t, id),
    SCALAR(masterinf_entry_t, low, i16),
    SCALAR(masterinf_entry_t, high, i16),
    SCALAR(masterinf_entry_t, factor, f32),
};

// Offsets here count from the start of a band. Both bands of a drop record use this list.
constexpr field_t drop_band_fields[] = {
    SCALAR(info::droppedinf_band_t, low, i16),
    SCALAR(info::droppedinf_band_t, high, i16),
    SCALAR(info::droppedinf_band_t, weight_low, i16),
    SCALAR(info::droppedinf_band_t, weight_high, i16),
};

// Several fields here are given by byte number. flags_high covers bytes 69 to 71 and flag_bytes 72
// to 75, so together they meet without a gap; moving one means checking the other.
constexpr field_t unit_fields[] = {
    ID(info::unitinf_t, id),
    SCALAR(info::unitinf_t, record_word, i32),
    ID(info::unitinf_t, race_id),
    SCALAR(info::unitinf_t, type, i32),
    SCALAR(info::unitinf_t, size, i32),
    SCALAR(info::unitinf_t, word_20, i32),
    SCALAR(info::unitinf_t, stack_limit, i32),
    SCALAR(info::unitinf_t, stack_init, i32),
    SCALAR(info::unitinf_t, exp_shift, i8),
    SCALAR(info::unitinf_t, valet_min_level, i8),
    // 1 to 3 give the unit or item elements 0 to 2; 0 is none.
    field_t{"element_code", 0x26, i8},
    ID(info::unitinf_t, growth),
    ARRAY(info::unitinf_t, stats, f32, 4),
    SCALAR(info::unitinf_t, base_exp, f32),
    SCALAR(info::unitinf_t, file_order, i32),
    SCALAR(info::unitinf_t, flags, u8),
    // The flag word's three upper bytes (its low byte is `flags`) and the flag bytes after it,
    // which the record keeps as raw bytes (zentlib/data/record_fields.h reads them).
    field_t{"flags_high", 69, u8, 3},
    field_t{"flag_bytes", 72, u8, 4},
};

// These are 64-bit reals, so each array of four takes 32 bytes and its numbers are dumped with
// double precision.
constexpr field_t grow_fields[] = {
    ID(info::growinf_t, id),
    ARRAY(info::growinf_t, rates, f64, 4),
    ARRAY(info::growinf_t, steps, f64, 4),
};

// These records carry no id, so write_record looks up their fields with key 0. That does no harm,
// because the layout has no second field list.
constexpr field_t level_fields[] = {
    SCALAR(info::levelinf_t, defeat_exp, f64),
    SCALAR(info::levelinf_t, exp, i32),
};

// One list serves attack and condition rows, so every row is dumped with all the names, whichever
// of them it uses. The names word_44 and word_48 give their offsets in decimal, 0x2c and 0x30.
constexpr field_t skill_fields[] = {
    ID(info::skillinf_t, id),
    // The MP and TP costs (a negative value: all there is, at least its size) and the display id.
    field_t{"mp_cost", 0x04, i8, 1},
    field_t{"tp_cost", 0x05, i8, 1},
    SCALAR(info::skillinf_t, level, i16),
    field_t{"display", 0x08, i32, 1, true},
    ID(info::skillinf_t, effective),
    SCALAR(info::skillinf_t, value, i32),
    SCALAR(info::skillinf_t, file_order, i32),
    SCALAR(info::skillinf_t, kind, i32),
    ARRAY(info::skillinf_t, params, i32, 3),
    SCALAR(info::skillinf_t, probability, f32),
    // Attack rows: the addend and factor after the scale, and the element.
    field_t{"addend", 0x38, f32, 1},
    field_t{"factor", 0x3c, f32, 1},
    field_t{"element", 0x44, i32, 1},
    // Condition rows: the third side's duration, the duration level and the source line's message
    // (their adjacent and distant chances and extra turns are `probability`, `addend`, `factor`).
    field_t{"word_44", 0x2c, i32, 1},
    field_t{"word_48", 0x30, i32, 1},
    field_t{"message", 0x40, f32, 1},
    SCALAR(info::skillinf_t, target_filter, u8),
    SCALAR(info::skillinf_t, flags_76, u8),
    SCALAR(info::skillinf_t, flags_77, u8),
    SCALAR(info::skillinf_t, flags_78, u8),
    SCALAR(info::skillinf_t, flags, u8),
    // The presentation's flag bytes 81 and 83, which the record keeps as raw bytes (the action
    // playback reads them by offset).
    field_t{"flags_81", 81, u8, 1},
    SCALAR(info::skillinf_t, flags_82, u8),
    field_t{"flags_83", 83, u8, 1},
    SCALAR(info::skillinf_t, flags_84, u8),
    ARRAY(info::skillinf_t, flags_85, u8, 3),
};

// Both id and skill are written in hexadecimal, while kind and the params are decimal.
constexpr field_t passive_fields[] = {
    ID(info::passiveinf_t, id),
    SCALAR(info::passiveinf_t, rank, i32),
    ID(info::passiveinf_t, skill),
    SCALAR(info::passiveinf_t, kind, i32),
    ARRAY(info::passiveinf_t, params, i32, 4),
    ARRAY(info::passiveinf_t, rates, f32, 3),
    SCALAR(info::passiveinf_t, flags, u8),
};

// auto_chance is the real that directly follows the four rates, 16 bytes after their start, and
// gets a name of its own instead of being a fifth rate.
constexpr field_t capture_fields[] = {
    ID(info::captureinf_t, id),
    ID(info::captureinf_t, valet_id),
    SCALAR(info::captureinf_t, attempts, i32),
    ARRAY(info::captureinf_t, rates, f32, 4),
    field_t{"auto_chance", offsetof(info::captureinf_t, rates) + 4 * sizeof(float), f32},
};

// Fewer than ten entries may be given in the source; the others stay zero. The dump always lists
// all ten.
constexpr field_t master_fields[] = {
    ID(info::masterinf_t, id),
    GROUP(info::masterinf_t, entries, master_entry_fields, 10, masterinf_entry_t),
};

// The fields by number follow each other closely: removed takes bytes 4 to 15, reflected 16 to 23,
// durations 24 to 47 and adjustments 48 and 49. In durations, the minimum for level 1, side 2 is
// element 6 + 2 * 2 = 10, at byte 24 + 10 * 2 = 44.
constexpr field_t condition_fields[] = {
    ID(info::conditioninf_t, id),
    SCALAR(info::conditioninf_t, flags, u8),
    // The display flag word at byte 50 overlaps `flags`; its other bytes are named by their
    // offsets, which the record keeps as raw bytes (zentlib/data/record_fields.h reads them).
    field_t{"flags_50", 50, u8, 1},
    field_t{"flags_52", 52, u8, 1},
    // The ids whose entries the condition takes away, the conditions turned back on the user,
    // the duration ranges (level 0 sides 0-2, then level 1; minimum and maximum each) and the
    // adjustments in the favoured relation and otherwise.
    field_t{"removed", 4, i32, 3, true},
    field_t{"reflected", 16, i32, 2, true},
    field_t{"durations", 24, i16, 12},
    field_t{"adjustments", 48, i8, 2},
};

// Two 16-bit numbers a step; a difficulty record holds twelve such steps.
constexpr field_t difficulty_step_fields[] = {
    SCALAR(info::difficulty_step_t, threshold, i16),
    SCALAR(info::difficulty_step_t, value, i16),
};

// The four offsets are signed bytes. Any padding inside a band is not named, and a group element
// takes no reserved members, so it cannot be set from JSON.
constexpr field_t item_band_fields[] = {
    SCALAR(info::difficulty_item_band_t, floor_limit, i16),
    ARRAY(info::difficulty_item_band_t, offsets, i8, 4),
};

// Unlike in most tables the id is a plain scalar here, so it is dumped in decimal.
constexpr field_t difficulty_fields[] = {
    SCALAR(info::difficultyinf_t, id, i32),
    ARRAY(info::difficultyinf_t, factor_12, f32, 4),
    GROUP(info::difficultyinf_t, level_steps, difficulty_step_fields, 12, info::difficulty_step_t),
    GROUP(info::difficultyinf_t, item_offset_bands, item_band_fields, 6, info::difficulty_item_band_t),
    ARRAY(info::difficultyinf_t, trap_offsets, i8, 4),
    ARRAY(info::difficultyinf_t, reward_offsets, i8, 4),
    ARRAY(info::difficultyinf_t, youriki_offsets, i8, 4),
    ARRAY(info::difficultyinf_t, bonus_chances, f32, 4),
    ARRAY(info::difficultyinf_t, first_special_chances, f32, 4),
    ARRAY(info::difficultyinf_t, second_special_chances, f32, 4),
    ARRAY(info::difficultyinf_t, rare_drop_rates, f32, 4),
    SCALAR(info::difficultyinf_t, factor_188, f32),
    SCALAR(info::difficultyinf_t, flags, u8),
};

// The entry is a group of one, so in JSON it is an object and not an array with one element.
constexpr field_t deviltry_fields[] = {
    ID(info::deviltryinf_t, id),
    SCALAR(info::deviltryinf_t, grant_level, u16),
    SCALAR(info::deviltryinf_t, level_bound, u16),
    SCALAR(info::deviltryinf_t, setup_marker, i32),
    GROUP(info::deviltryinf_t, entry, master_entry_fields, 1, masterinf_entry_t),
};

// The value is a signed number and is dumped in decimal, unlike the id before it.
constexpr field_t remover_fields[] = {
    ID(info::removerinf_t, id),
    SCALAR(info::removerinf_t, value, i32),
};

// The two key halves are separate unsigned fields in hexadecimal. There is no member called "id",
// so the record is always written with the ordinary field list.
constexpr field_t raceno_fields[] = {
    field_t{"key_low", offsetof(info::racenoinf_t, key_low), u32, 1, true},
    field_t{"key_high", offsetof(info::racenoinf_t, key_high), u32, 1, true},
    SCALAR(info::racenoinf_t, number, i32),
};

// A record without an id: its one named field is a signed number.
constexpr field_t expansion_fields[] = {SCALAR(info::expansioninf_t, value, i32)};

// generator and the two room sides share bytes 16 to 19, and the dump shows all three. A width of
// 8 and a height of 5 read as generator 5 * 65536 + 8 = 327688. When a source gives them all, the
// sides are written last and win, so to change the generator the sides must be taken out. The 26
// item counts are 13 pairs, pair k at elements 2k and 2k + 1.
constexpr field_t floor_fields[] = {
    ID(info::floorinf_t, id),
    field_t{"level", 4, i32},
    ID(info::floorinf_t, stage_id),
    // The floor word, the generator id (or a sized room's sides over the same bytes: a record
    // gives one or the other) and the field's name lie in the record's reserved bytes.
    field_t{"floor_word", 12, u32},
    field_t{"generator", 16, i32},
    field_t{"room_width", 16, i16},
    field_t{"room_height", 18, i16},
    field_t{"field_name", 20, text, 16},
    // The population's {min, max} pairs, flat as the demo tables write them.
    field_t{"item_counts", offsetof(info::floorinf_t, item_counts), i8, 26},
    field_t{"trap_count", offsetof(info::floorinf_t, trap_count), i8, 2},
    field_t{"room_stop_count", offsetof(info::floorinf_t, room_stop_count), i8, 2},
    field_t{"corridor_stop_count", offsetof(info::floorinf_t, corridor_stop_count), i8, 2},
    ARRAY(info::floorinf_t, drop_chances, f32, 2),
    ARRAY(info::floorinf_t, drop_amounts, i8, 2),
    field_t{"enemy_count", offsetof(info::floorinf_t, enemy_count), i8, 2},
    SCALAR(info::floorinf_t, arrival_period, i16),
    SCALAR(info::floorinf_t, min_population, i8),
    SCALAR(info::floorinf_t, max_population, i8),
    ARRAY(info::floorinf_t, weights, f32, 16),
    SCALAR(info::floorinf_t, flags, u8),
};

// The record kEnemySlotRecord: the unit ids of the 16 enemy slots, where floors keep weights.
constexpr field_t enemy_slot_fields[] = {
    field_t{"id", offsetof(info::floorinf_t, id), i32, 1, true},
    field_t{"slot_units", offsetof(info::floorinf_t, weights), f32_id, 16},
};

// Nine tables use this list, btDropped and its eight variants, so a change here affects the
// sources of them all.
constexpr field_t drop_fields[] = {
    ID(info::droppedinf_t, id),
    SCALAR(info::droppedinf_t, first_level, i16),
    SCALAR(info::droppedinf_t, last_level, i16),
    SCALAR(info::droppedinf_t, step, i32),
    GROUP(info::droppedinf_t, bands, drop_band_fields, 2, info::droppedinf_band_t),
    SCALAR(info::droppedinf_t, mode_flags, u8),
};

// flags is a full 32-bit word here, dumped in decimal, where many other tables have a single flag
// byte.
constexpr field_t field_fields[] = {
    ID(stratum::fieldinf_t, id),
    TEXT(stratum::fieldinf_t, name, text),
    ARRAY(stratum::fieldinf_t, pair, f32, 2),
    SCALAR(stratum::fieldinf_t, flags, u32),
};

// The id is unsigned, so -1 is refused here, while the signed ids of other tables accept it as
// another spelling of 0xffffffff.
constexpr field_t room_fields[] = {
    field_t{"id", offsetof(stratum::roominf_t, id), u32, 1, true},
    SCALAR(stratum::roominf_t, columns, i32),
    SCALAR(stratum::roominf_t, rows, i32),
    SCALAR(stratum::roominf_t, room_min_w, i32),
    SCALAR(stratum::roominf_t, room_min_h, i32),
    SCALAR(stratum::roominf_t, room_max_w, i32),
    SCALAR(stratum::roominf_t, room_max_h, i32),
    SCALAR(stratum::roominf_t, rooms_min, i32),
    SCALAR(stratum::roominf_t, rooms_max, i32),
    SCALAR(stratum::roominf_t, block_min_w, i32),
    SCALAR(stratum::roominf_t, block_min_h, i32),
    SCALAR(stratum::roominf_t, block_max_w, i32),
    SCALAR(stratum::roominf_t, block_max_h, i32),
    SCALAR(stratum::roominf_t, room_cells_min_w, i32),
    SCALAR(stratum::roominf_t, room_cells_min_h, i32),
    SCALAR(stratum::roominf_t, field_w, i32),
    SCALAR(stratum::roominf_t, field_h, i32),
};

// The two names are narrow texts limited by their arrays in the struct. A name that is not valid
// UTF-8 is dumped as an object with its bytes in hexadecimal and can be written back in that form.
constexpr field_t actor_fields[] = {
    ID(Interface::actorinf_t, id),
    SCALAR(Interface::actorinf_t, shape_kind, i32),
    SCALAR(Interface::actorinf_t, sprite_number, i32),
    TEXT(Interface::actorinf_t, model_name, text),
    TEXT(Interface::actorinf_t, motion_name, text),
    SCALAR(Interface::actorinf_t, folder_value, f32),
    SCALAR(Interface::actorinf_t, effect_parameter, f32),
    SCALAR(Interface::actorinf_t, scale, f32),
    SCALAR(Interface::actorinf_t, shadow_size, f32),
    SCALAR(Interface::actorinf_t, vertical_offset, f32),
    SCALAR(Interface::actorinf_t, depth_offset, f32),
    SCALAR(Interface::actorinf_t, front_bias, f32),
    SCALAR(Interface::actorinf_t, width, f32),
    SCALAR(Interface::actorinf_t, height, f32),
    ARRAY(Interface::actorinf_t, hug_seat, f32, 5),
    SCALAR(Interface::actorinf_t, screen_offset_x, f32),
    SCALAR(Interface::actorinf_t, screen_offset_y, f32),
    SCALAR(Interface::actorinf_t, scale_factor, f32),
    SCALAR(Interface::actorinf_t, actor_flags, u8),
    SCALAR(Interface::actorinf_t, second_flags, u8),
};

// The id is dumped in hexadecimal and effect_no in decimal.
constexpr field_t singly_fields[] = {
    ID(Interface::singlyinf_t, id),
    SCALAR(Interface::singlyinf_t, effect_no, i32),
    SCALAR(Interface::singlyinf_t, height, f32),
    SCALAR(Interface::singlyinf_t, size, f32),
    SCALAR(Interface::singlyinf_t, height_factor, f32),
    SCALAR(Interface::singlyinf_t, size_factor, f32),
    SCALAR(Interface::singlyinf_t, lift, f32),
    SCALAR(Interface::singlyinf_t, sound_flags, u8),
};

// The four times are 64-bit reals, while the other reals have 32 bits. Bytes between the members
// that no field names are dumped as reserved ranges if they are not zero.
constexpr field_t effect_fields[] = {
    ID(Interface::effectinf_t, id),
    SCALAR(Interface::effectinf_t, effect_no, i32),
    SCALAR(Interface::effectinf_t, flags_a, u8),
    SCALAR(Interface::effectinf_t, flags_b, u8),
    SCALAR(Interface::effectinf_t, flags_c, u8),
    SCALAR(Interface::effectinf_t, scale_factor, f32),
    SCALAR(Interface::effectinf_t, lift, f32),
    SCALAR(Interface::effectinf_t, start_angle, f32),
    SCALAR(Interface::effectinf_t, start_radius, f32),
    SCALAR(Interface::effectinf_t, start_height, f32),
    SCALAR(Interface::effectinf_t, end_angle, f32),
    SCALAR(Interface::effectinf_t, end_radius, f32),
    SCALAR(Interface::effectinf_t, end_height, f32),
    SCALAR(Interface::effectinf_t, value_a, f32),
    SCALAR(Interface::effectinf_t, value_b, f32),
    SCALAR(Interface::effectinf_t, time0, f64),
    SCALAR(Interface::effectinf_t, time1, f64),
    SCALAR(Interface::effectinf_t, time2, f64),
    SCALAR(Interface::effectinf_t, time3, f64),
};

// The names are UTF-16, so their limits count 16-bit units and each takes twice as many bytes as
// its count.
constexpr field_t voice_fields[] = {
    field_t{"id", offsetof(sound::voiceinf_t, id), u32, 1, true},
    SCALAR(sound::voiceinf_t, priority, i16),
    SCALAR(sound::voiceinf_t, flags, u8),
    TEXT(sound::voiceinf_t, name, wide_text),
    SCALAR(sound::voiceinf_t, volume, i16),
    TEXT(sound::voiceinf_t, alternative1, wide_text),
    TEXT(sound::voiceinf_t, alternative2, wide_text),
};

// The corner and origin values are 32-bit reals, so a source value beyond that range is refused
// rather than stored as infinity.
constexpr field_t image_fields[] = {
    ID(imageinf_t, id),
    SCALAR(imageinf_t, icon_code, i32),
    SCALAR(imageinf_t, origin_x, f32),
    SCALAR(imageinf_t, origin_y, f32),
    SCALAR(imageinf_t, x0, f32),
    SCALAR(imageinf_t, y0, f32),
    SCALAR(imageinf_t, x1, f32),
    SCALAR(imageinf_t, y1, f32),
    TEXT(imageinf_t, file_name, text),
};

// Kerning pairs share the glyph shape: code -1, the two codes in image_id (first in the low half),
// the adjustment in x_offset.
constexpr field_t charcode_entry_fields[] = {
    SCALAR(charcodeinf_entry_t, code, i32),
    SCALAR(charcodeinf_entry_t, image_id, i32),
    SCALAR(charcodeinf_entry_t, x_offset, f32),
    SCALAR(charcodeinf_entry_t, advance, f32),
    SCALAR(charcodeinf_entry_t, right_extent, f32),
};

// Each record has six entries. As image_id is dumped in decimal, a kerning pair has to be worked
// out: 0x41 followed by 0x56 is 0x56 * 65536 + 0x41 = 5636161.
constexpr field_t charcode_fields[] = {
    ID(charcodeinf_t, id),
    GROUP(charcodeinf_t, entries, charcode_entry_fields, 6, charcodeinf_entry_t),
};

#undef SCALAR
#undef ID
#undef ARRAY
#undef TEXT
#undef GROUP

// Takes the record size from the struct, so it cannot drift from the offsets. The spans only refer
// to the field arrays, which must therefore have static storage. Without keyed fields the keyed id
// of 0 means nothing, and record_fields ignores it.
template <class Record>
constexpr record_layout_t layout(const char* table, std::span<const field_t> fields, std::int32_t keyed_id = 0,
                                 std::span<const field_t> keyed_fields = {})
{
    return {table, sizeof(Record), fields, static_cast<std::uint32_t>(keyed_id), keyed_fields};
}

// The one list of known tables. Names must be unique, since a search stops at the first match.
// Only btFloorBrenmora has a second field list, used for the record whose id is kEnemySlotRecord.
constexpr std::array layouts{
    layout<Interface::actorinf_t>("btActor", actor_fields),
    layout<Interface::singlyinf_t>("btSingly", singly_fields),
    layout<Interface::effectinf_t>("btEffect", effect_fields),
    layout<info::unitinf_t>("btUnit", unit_fields),
    layout<info::growinf_t>("btGrow", grow_fields),
    layout<info::levelinf_t>("btLevel", level_fields),
    layout<info::skillinf_t>("btSkill", skill_fields),
    layout<info::masterinf_t>("btMaster", master_fields),
    layout<info::shopinf_t>("btShop", shop_fields),
    layout<info::exchangeinf_t>("btExchange", exchange_fields),
    layout<info::passiveinf_t>("btPassive", passive_fields),
    layout<info::conditioninf_t>("btCondition", condition_fields),
    layout<info::difficultyinf_t>("btDifficulty", difficulty_fields),
    layout<info::mazeinf_t>("btMaze", id_only),
    layout<info::captureinf_t>("btCapture", capture_fields),
    layout<info::deviltryinf_t>("btDeviltry", deviltry_fields),
    layout<info::removerinf_t>("btRemover", remover_fields),
    layout<info::racenoinf_t>("btRaceNo", raceno_fields),
    layout<info::expansioninf_t>("btExpansion", expansion_fields),
    layout<info::floorinf_t>("btFloorBrenmora", floor_fields, info::floorinf_t::kEnemySlotRecord, enemy_slot_fields),
    layout<info::droppedinf_t>("btDropped", drop_fields),
    layout<info::droppedinf_t>("btDroppedkaeraz1", drop_fields),
    layout<info::droppedinf_t>("btDroppedkaeraz2", drop_fields),
    layout<info::droppedinf_t>("btDroppedkodoku1", drop_fields),
    layout<info::droppedinf_t>("btDroppedveryeasy", drop_fields),
    layout<info::droppedinf_t>("btDroppedeasy", drop_fields),
    layout<info::droppedinf_t>("btDroppednormal", drop_fields),
    layout<info::droppedinf_t>("btDroppedhard", drop_fields),
    layout<info::droppedinf_t>("btDroppednightmare", drop_fields),
    layout<stratum::fieldinf_t>("btField", field_fields),
    layout<stratum::roominf_t>("btRoom", room_fields),
    layout<sound::voiceinf_t>("btVoice", voice_fields),
    layout<imageinf_t>("btImage", image_fields),
    layout<charcodeinf_t>("btChCode", charcode_fields),
};

}  // namespace

// The distance in bytes from one array element to the next, and the width used to load and store
// integers. A new kind of another width than four bytes needs a case here.
std::size_t field_t::element_size() const
{
    switch (kind) {
    case i8:
    case u8:
        return 1;
    case i16:
    case u16:
        return 2;
    case text:
        // A text counts as a single element, so its size is the whole field: 16 for the floor's
        // field_name.
        return count;
    case wide_text:
        return 2 * count;
    case group:
        // Taken from the struct, not summed up from the members, so padding at the end of an
        // element is included.
        return stride;
    case f64:
        return 8;
    default:
        return 4;
    }
}

std::span<const record_layout_t> record_layouts() { return layouts; }

// The name must match exactly, with upper and lower case. An unknown table gives null, which the
// caller has to test; otherwise the pointer stays valid for the whole run, as it points into the
// constant list.
const record_layout_t* find_record_layout(std::string_view table)
{
    const auto found = std::find_if(layouts.begin(), layouts.end(),
                                    [&](const record_layout_t& layout) { return table == layout.table; });
    return found != layouts.end() ? &*found : nullptr;
}

std::span<const field_t> record_fields(const record_layout_t& layout, std::uint32_t key)
{
    // The test for an empty list comes first because keyed_id defaults to 0. Without it, a record
    // with key 0 in an ordinary table would get no fields at all.
    return !layout.keyed_fields.empty() && key == layout.keyed_id ? layout.keyed_fields : layout.fields;
}

// Looks at the ordinary fields only. For a record with the keyed id, call the other overload with
// the result of record_fields.
std::vector<reserved_range_t> reserved_ranges(const record_layout_t& layout)
{
    return reserved_ranges(layout.size, layout.fields);
}

// Marks every byte that a field covers, then collects the runs left over. Fields may overlap or
// come in any order. With 12 bytes and fields on 0 to 3 and 8 to 11, the result is one range at
// offset 4, size 4, named "reserved_4".
std::vector<reserved_range_t> reserved_ranges(std::size_t size, std::span<const field_t> fields)
{
    std::vector<bool> named(size, false);
    for (const field_t& field : fields)
        std::fill_n(named.begin() + static_cast<std::ptrdiff_t>(field.offset), field.size(), true);
    std::vector<reserved_range_t> ranges;
    for (std::size_t i = 0; i < size;) {
        if (named[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < size && !named[j])
            ++j;
        // The name holds the decimal offset at which the run starts. Naming a byte in the middle
        // of a run therefore splits it and changes the names that sources may use.
        ranges.push_back({i, j - i, "reserved_" + std::to_string(i)});
        i = j;
    }
    return ranges;
}

}  // namespace rothmel::datatool
