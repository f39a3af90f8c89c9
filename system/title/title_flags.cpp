/*
 * Keeps one shared record of which gallery names have been seen and saves it as a scrambled list
 * of names, not as flag bytes. The names and the scramble code must be read before
 * LoadTitleFlagData, which sizes the flags to the entries and replays the saved names through
 * SetMeFlag. Setting a new bit also appends its name to the log, and the log is what
 * SaveTitleFlagData writes. The same record holds the title mode, which selects the slot that page
 * and page count calls work on.
 */
#include "system/title/title_flags.h"

#include <algorithm>
#include <cstring>

#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/random.h"
#include "platform/byte_order.h"
#include "system/title/title_records.h"

namespace {

using rothmel::platform::LoadLittleEndian;
using rothmel::platform::StoreLittleEndian;

constexpr std::size_t kNameRecordBytes = 64;
// One bit of an entry's flag byte per name, so a ninth name would have no bit.
constexpr std::size_t kMaxNamesPerEntry = 8;
// Two little-endian 32-bit words stand before the names: the scramble kind, then the seed.
constexpr std::size_t kFlagHeaderBytes = 8;
constexpr std::uint32_t kWrittenKind = 2;
// Counted in words: at word 0, 256, 512 and so on ScrambleWords alters the running value before
// adding the code.
constexpr std::size_t kFreshSeedEvery = 256;

// Only ASCII letters are folded; other bytes must match exactly. The size comparison comes first
// because std::equal is given no end for b.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Empty names and names starting with "*" can't be flagged and don't hold back completion.
bool Counts(std::string_view name) { return !name.empty() && name.front() != '*'; }

// The entry indexes both entry_names and flags; bit is a mask, not a position, so the third name
// of an entry gives 4.
struct name_match_t {
    std::size_t entry = 0;
    std::uint8_t bit = 0;
};

// The first entry holding the name, within the flag bytes; errorText names the caller in the log
// line of an entry with too many names.
bool FindName(std::string_view name, const char* errorText, name_match_t& match)
{
    title_flag_data_t& data = TitleFlagData();
    // Stopping at the shorter list lets callers index flags with match.entry without a check of
    // their own.
    for (std::size_t i = 0; i < data.entry_names.size() && i < data.flags.size(); ++i) {
        const std::vector<std::string_view> names = SplitEntryNames(data.entry_names[i]);
        // Too many names are only logged here and the first eight are still searched, whereas the
        // full completion functions give up on such an entry.
        if (names.size() > kMaxNamesPerEntry)
            DebugPrintf(errorText, data.entry_names[i].c_str(), std::string(name).c_str());
        for (std::size_t k = 0; k < names.size() && k < kMaxNamesPerEntry; ++k) {
            if (SameNameIgnoringCase(names[k], name)) {
                match = {i, static_cast<std::uint8_t>(1u << k)};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Built on the first call and shared from then on. ResetTitleFlagData assigns into the same
// object, so a reference to the record stays valid across a reset, but references to its elements
// don't.
title_flag_data_t& TitleFlagData()
{
    static title_flag_data_t data;
    return data;
}

void ResetTitleFlagData() { TitleFlagData() = title_flag_data_t{}; }

// The views point into the caller's text, which must outlive them. Empty parts are kept because a
// name's position decides its bit: "a++c" gives "a", "" and "c", so "c" has bit 4. An empty entry
// gives one empty name.
std::vector<std::string_view> SplitEntryNames(std::string_view entry)
{
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
        const std::size_t plus = entry.find('+', start);
        names.push_back(entry.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        if (plus == std::string_view::npos) return names;
        start = plus + 1;
    }
}

// One set bit is enough for an entry with several names to be seen. An index out of range or a
// text starting with "*" gives none, while a valid entry without a flag byte yet is unseen.
entry_seen_t EntrySeenState(std::int32_t index)
{
    const title_flag_data_t& data = TitleFlagData();
    if (index < 0 || static_cast<std::size_t>(index) >= data.entry_names.size()) return entry_seen_t::none;
    const std::string& text = data.entry_names[static_cast<std::size_t>(index)];
    if (!text.empty() && text.front() == '*') return entry_seen_t::none;
    const std::size_t i = static_cast<std::size_t>(index);
    return i < data.flags.size() && data.flags[i] != 0 ? entry_seen_t::seen : entry_seen_t::unseen;
}

// The view carries no terminator, so one is added here; the loader splits the log at these NULs.
void AppendFlagLog(std::string_view name)
{
    std::vector<char>& log = TitleFlagData().name_log;
    log.insert(log.end(), name.begin(), name.end());
    log.push_back('\0');
}

// True means the name is flagged on return, whether or not this call did it. False means there are
// no entries, or the name doesn't count or isn't found. The result of the save isn't reported.
bool SetMeFlag(std::string_view name, bool save)
{
    title_flag_data_t& data = TitleFlagData();
    if (data.entry_names.empty() || !Counts(name)) return false;
    name_match_t match;
    if (!FindName(name, "Title: SetMeFlag error: item(\"%s\") fname(\"%s\")", match)) return false;
    std::uint8_t& flag = data.flags[match.entry];
    // Leaving before the append keeps a name that is set again from entering the log twice.
    if ((flag & match.bit) != 0) return true;
    flag = static_cast<std::uint8_t>(flag | match.bit);
    AppendFlagLog(name);
    if (save) SaveTitleFlagData();
    return true;
}

// False covers both an unseen name and one that no entry holds.
bool CheckFlag(std::string_view name)
{
    if (TitleFlagData().entry_names.empty() || !Counts(name)) return false;
    name_match_t match;
    if (!FindName(name, "Title: FindFlag error: item(\"%s\") fname(\"%s\")", match)) return false;
    return (TitleFlagData().flags[match.entry] & match.bit) != 0;
}

// Sets the bits still missing and logs those names in entry order, leaving names already seen
// where they are in the log. If an entry fails, the function stops there: bits set for earlier
// entries stay, and nothing is saved.
bool SetFullCompFlag(bool save)
{
    title_flag_data_t& data = TitleFlagData();
    if (data.entry_names.empty()) return false;
    for (std::size_t i = 0; i < data.entry_names.size(); ++i) {
        if (i >= data.flags.size()) {
            DebugPrintf("Title: SetFullCompFlag error: %d < %d", static_cast<int>(data.flags.size()), static_cast<int>(i));
            return false;
        }
        const std::vector<std::string_view> names = SplitEntryNames(data.entry_names[i]);
        if (names.size() > kMaxNamesPerEntry) {
            DebugPrintf("Title: SetFullCompFlag error: item(\"%s\") %d", data.entry_names[i].c_str(), 0);
            return false;
        }
        for (std::size_t k = 0; k < names.size(); ++k) {
            const auto bit = static_cast<std::uint8_t>(1u << k);
            // Skipped names still use up their position k, so the bits agree with those FindName
            // gives.
            if (!Counts(names[k]) || (data.flags[i] & bit) != 0) continue;
            data.flags[i] = static_cast<std::uint8_t>(data.flags[i] | bit);
            AppendFlagLog(names[k]);
        }
    }
    if (save) SaveTitleFlagData();
    return true;
}

// True when each name that counts has its bit, so entries made only of "*" names don't prevent it.
// Without entries the answer is false, not trivially true.
bool CheckFullCompFlag()
{
    const title_flag_data_t& data = TitleFlagData();
    if (data.entry_names.empty()) return false;
    for (std::size_t i = 0; i < data.entry_names.size(); ++i) {
        if (data.flags.size() <= i) {
            DebugPrintf("Title: CheckFullCompFlag error: %d < %d", static_cast<int>(data.flags.size()), static_cast<int>(i));
            return false;
        }
        const std::vector<std::string_view> names = SplitEntryNames(data.entry_names[i]);
        if (names.size() > kMaxNamesPerEntry) {
            DebugPrintf("Title: CheckFullCompFlag error: item(\"%s\") %d", data.entry_names[i].c_str(), 0);
            return false;
        }
        for (std::size_t k = 0; k < names.size(); ++k)
            if (Counts(names[k]) && (data.flags[i] & (1u << k)) == 0) return false;
    }
    return true;
}

// XORs each word with a running value that grows by the code. With kind 2, value 0 and code 5, the
// first base is ~0, so the words are XORed with 4, 9 and 14. XOR undoes itself, so restoring the
// data takes a state with the original kind and value again. One to three bytes after the last
// whole word stay as they are.
bool ScrambleWords(scramble_state_t& state, std::span<std::uint8_t> data, std::uint32_t code)
{
    if (state.kind == 0) return true;
    if (state.kind != 1 && state.kind != 2) return false;
    std::uint32_t running = state.value;
    for (std::size_t i = 0; (i + 1) * 4 <= data.size(); ++i) {
        std::uint32_t base = running;
        // Kind 1 replaces the running value with 1 if it was 0 and with 0 otherwise; kind 2
        // inverts it. This includes word 0, so the seed itself is never the base there for kind 2.
        if (i % kFreshSeedEvery == 0) base = state.kind == 1 ? (running == 0 ? 1u : 0u) : ~running;
        running = code + base;
        std::uint8_t* word = data.data() + 4 * i;
        StoreLittleEndian(word, static_cast<std::uint32_t>(LoadLittleEndian(word, 4)) ^ running, 4);
    }
    state.value = running;
    // Marks the state as used: another call with the same object succeeds but changes nothing.
    state.kind = 0;
    return true;
}

// Writes nothing and returns false when the log is empty or the scramble code is 0. flag_path must
// already have been set by LoadTitleFlagData.
bool SaveTitleFlagData()
{
    const title_flag_data_t& data = TitleFlagData();
    if (data.name_log.empty() || data.scramble_code == 0) return false;
    const std::uint32_t seed = NextRandom();
    std::vector<std::uint8_t> buffer(kFlagHeaderBytes + data.name_log.size());
    StoreLittleEndian(buffer.data(), kWrittenKind, 4);
    StoreLittleEndian(buffer.data() + 4, seed, 4);
    // Scrambling works on this copy, so the log in memory stays plain for later appends and saves.
    std::memcpy(buffer.data() + kFlagHeaderBytes, data.name_log.data(), data.name_log.size());
    scramble_state_t state{kWrittenKind, seed};
    // The header is left out because the loader needs its kind and seed in the clear to undo the
    // rest.
    ScrambleWords(state, std::span(buffer).subspan(kFlagHeaderBytes), data.scramble_code);
    return SaveFile(data.flag_path, buffer.data(), buffer.size(), true) != 0;
}

// Starts from cleared flags and an empty log, then rebuilds both from the saved names. Storing
// names rather than bits lets the entries change order between runs. A missing, unreadable or too
// short file counts as nothing seen yet and still returns true; false means no entries, no code or
// an unknown scramble kind.
bool LoadTitleFlagData(std::int32_t number)
{
    title_flag_data_t& data = TitleFlagData();
    data.flag_path = CreateSaveFileName(1, number);
    data.name_log.clear();
    if (data.entry_names.empty() || data.scramble_code == 0) {
        data.flags.clear();
        DebugPrintf("Title: LoadFlag error.");
        return false;
    }
    // Must come before the replay, since FindName looks no further than the flag bytes.
    data.flags.assign(data.entry_names.size(), 0);
    if (!FileExists(data.flag_path)) return true;
    std::uint32_t size = 0;
    const local_bytes_t file = LoadFile(data.flag_path, &size);
    // Ten bytes is the least that holds the header and a one-letter name with its NUL.
    if (!file || size < kFlagHeaderBytes + 2) return true;
    std::vector<std::uint8_t> names(file.get() + kFlagHeaderBytes, file.get() + size);
    scramble_state_t state{static_cast<std::uint32_t>(LoadLittleEndian(file.get(), 4)),
                           static_cast<std::uint32_t>(LoadLittleEndian(file.get() + 4, 4))};
    if (!ScrambleWords(state, names, data.scramble_code)) {
        DebugPrintf("Title: LoadFlag error.");
        return false;
    }
    // Each NUL-terminated name in turn; a last name without its NUL ends at the data's end.
    for (std::size_t start = 0; start < names.size();) {
        const auto end = std::find(names.begin() + static_cast<std::ptrdiff_t>(start), names.end(), std::uint8_t{0});
        const std::string name(names.begin() + static_cast<std::ptrdiff_t>(start), end);
        // Not saved per name, because each save would write the file with only part of the log
        // replayed.
        SetMeFlag(name, false);
        start = static_cast<std::size_t>(end - names.begin()) + 1;
    }
    // Written once after the replay, with a new seed. Names that matched no entry didn't reach the
    // log and so drop out, but if none matched the log is empty and the old file stays.
    SaveTitleFlagData();
    return true;
}

// A trailing part record is ignored: 130 bytes give two names. The flags aren't resized here,
// which is why LoadTitleFlagData has to follow.
bool ReadTitleNames(std::span<const std::uint8_t> file)
{
    if (file.size() < kNameRecordBytes) {
        DebugPrintf("Title: LoadName error.");
        return false;
    }
    std::vector<std::string>& names = TitleFlagData().entry_names;
    names.resize(file.size() / kNameRecordBytes);
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = FixedFieldText(file.subspan(i * kNameRecordBytes, kNameRecordBytes));
    return true;
}

bool ReadTitleBalloons(std::span<const std::uint8_t> file)
{
    if (file.size() < kNameRecordBytes) return false;
    std::vector<std::u16string>& texts = TitleFlagData().balloons;
    texts.resize(file.size() / kNameRecordBytes);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::u16string text;
        // Reads at most 31 of the record's 32 units, ending earlier at a zero unit; the last unit
        // is not looked at.
        for (std::size_t c = 0; c + 1 < kNameRecordBytes / 2; ++c) {
            const auto unit = static_cast<char16_t>(LoadLittleEndian(file.data() + i * kNameRecordBytes + 2 * c, 2));
            if (unit == 0) break;
            text.push_back(unit);
        }
        texts[i] = std::move(text);
    }
    return true;
}

// A code of 0 is stored like any other, but loading and saving the flags then refuse to run.
bool ReadTitleScrambleCode(std::span<const std::uint8_t> file)
{
    if (file.size() < 4) {
        DebugPrintf("Title: LoadScranbleCode error.");
        return false;
    }
    TitleFlagData().scramble_code = static_cast<std::uint32_t>(LoadLittleEndian(file.data(), 4));
    return true;
}

bool ReadTitlePageCounts(std::span<const std::uint8_t> file)
{
    title_flag_data_t& data = TitleFlagData();
    if (file.size() < 4) {
        data.entry_names.clear();
        DebugPrintf("Title: LoadPage error.");
        return false;
    }
    const std::size_t modes = std::min<std::size_t>(file.size() / 4, kTitleModeLimit);
    if (modes < file.size() / 4)
        DebugPrintf("Title: LoadPage: only the first %d modes are read.", static_cast<int>(kTitleModeLimit));
    for (std::size_t i = 0; i < modes; ++i) {
        // StoreTitlePageCount takes its slot from the current mode, so the mode serves as the loop
        // index and is set back to -1, no mode, afterwards.
        data.mode = static_cast<std::int32_t>(i);
        StoreTitlePageCount(static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittleEndian(file.data() + 4 * i, 4))));
    }
    data.mode = -1;
    return true;
}

// A missing file is no error and leaves the texts already loaded in place.
bool LoadTitleBalloonData(std::u16string_view path)
{
    if (!FileExists(path)) return true;
    std::uint32_t size = 0;
    const local_bytes_t file = LoadFile(path, &size);
    if (!file) return false;
    return ReadTitleBalloons({file.get(), size});
}

namespace {

void StoreAtMode(std::vector<std::int32_t>& list, std::int32_t value)
{
    const std::int32_t mode = TitleFlagData().mode;
    if (mode < 0) return;
    if (mode >= kTitleModeLimit) {
        DebugPrintf("Title: mode %d is not below %d; its page is not stored.", static_cast<int>(mode),
                    static_cast<int>(kTitleModeLimit));
        return;
    }
    const auto index = static_cast<std::size_t>(mode);
    // Slots skipped by the growth are filled with 0: storing for mode 3 in an empty list makes
    // modes 0 to 2 read as 0.
    if (list.size() <= index) list.resize(index + 1, 0);
    list[index] = value;
}

}  // namespace

std::int32_t CurrentTitlePage()
{
    const title_flag_data_t& data = TitleFlagData();
    if (data.mode < 0 || static_cast<std::size_t>(data.mode) >= data.pages.size()) return -1;
    return data.pages[static_cast<std::size_t>(data.mode)];
}

void StoreTitlePage(std::int32_t page) { StoreAtMode(TitleFlagData().pages, page); }

void StoreTitlePageCount(std::int32_t count) { StoreAtMode(TitleFlagData().page_counts, count); }

// Pages run from 1 to the mode's count and wrap at both ends: with 5 pages, a step of 1 from page
// 5 gives 1, and a step of -1 from page 1 gives 5. The excess isn't carried over, so 3 steps on
// from page 4 also give 1. A count of -1, or no stored count, leaves the page alone.
void move_title_page(std::int32_t step)
{
    const title_flag_data_t& data = TitleFlagData();
    if (data.mode < 0 || static_cast<std::size_t>(data.mode) >= data.page_counts.size()) return;
    const std::int32_t count = data.page_counts[static_cast<std::size_t>(data.mode)];
    if (count == -1) return;
    // The 64-bit sum can't overflow, whatever step is passed.
    std::int64_t page = std::int64_t{CurrentTitlePage()} + step;
    if (page <= 0) page = count;
    else if (page > count) page = 1;
    StoreTitlePage(static_cast<std::int32_t>(page));
}
