// The gallery's memory of what the player has seen, across all saves: entry names (up to eight
// "+"-joined names per entry), one flag byte per entry, and the log of names in the order first
// seen, kept scrambled in a small file in the save folder. Also the entries' help balloon texts
// and the page state of the title modes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct title_flag_data_t {
    std::vector<std::string> entry_names;
    std::vector<std::uint8_t> flags;
    std::vector<char> name_log;
    std::uint32_t scramble_code = 0;
    std::u16string flag_path;
    std::vector<std::u16string> balloons;
    std::int32_t mode = -1;
    std::vector<std::int32_t> pages;
    std::vector<std::int32_t> page_counts;
    std::uint32_t gallery_entry = 0;
};
title_flag_data_t& TitleFlagData();
// Back to the state at program start (for tests).
void ResetTitleFlagData();

struct scramble_state_t {
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
};

bool SetMeFlag(std::string_view name, bool save);
bool CheckFlag(std::string_view name);
bool SetFullCompFlag(bool save);
bool CheckFullCompFlag();
bool LoadTitleFlagData(std::int32_t number);
bool SaveTitleFlagData();
void AppendFlagLog(std::string_view name);
// Scrambles (or unscrambles: the same call twice restores the data) the whole 32-bit words of
// the data with the state's seed; kind 0 does nothing, kinds other than 0, 1 and 2 fail.
bool ScrambleWords(scramble_state_t& state, std::span<std::uint8_t> data, std::uint32_t code);

// Data files of fixed records: names (64-byte narrow texts), balloons (64-byte UTF-16 texts), the
// scramble code (the first word) and page counts (one word per mode).
bool ReadTitleNames(std::span<const std::uint8_t> file);
bool ReadTitleBalloons(std::span<const std::uint8_t> file);
bool ReadTitleScrambleCode(std::span<const std::uint8_t> file);
bool ReadTitlePageCounts(std::span<const std::uint8_t> file);
bool LoadTitleBalloonData(std::u16string_view path);

// The title modes a page or page count can be stored for: a mode's lists grow up to it, so a
// script's mode cannot make them grow without bound.
inline constexpr std::int32_t kTitleModeLimit = 4096;

// The page of the current mode: -1 without a mode or a stored page.
std::int32_t CurrentTitlePage();
// Both store for the current mode; a mode of kTitleModeLimit or more is logged and stores nothing.
void StoreTitlePage(std::int32_t page);
void StoreTitlePageCount(std::int32_t count);
void move_title_page(std::int32_t step);

// An entry's names ("+"-separated) in order.
std::vector<std::string_view> SplitEntryNames(std::string_view entry);
// Whether the entry at that index exists, counts for the gallery ("*" does not) and has a bit.
enum class entry_seen_t { none, unseen, seen };
entry_seen_t EntrySeenState(std::int32_t index);
