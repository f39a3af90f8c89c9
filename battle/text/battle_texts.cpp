/*
 * Keeps one table of battle texts for the whole process and fills it on demand. A lookup tests an
 * atomic flag and, while it is set, calls bttext_load, which parses the file into the groups;
 * bttext_reset empties the groups and sets the flag again under the same lock. UTF-16 and
 * code-page forms are converted per entry when first asked for and stored in that entry.
 */
#include "battle/text/battle_texts.h"

#include <atomic>
#include <mutex>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/string_cast.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle {

namespace {

constexpr std::string_view kSourcePath = "battle/text/battle_texts";
constexpr std::int32_t kDataFileKind = 4;

struct battle_text_table_t {
    bttext_groups_t groups;
    // Cleared when a load starts, so a file that fails is not read again until the next reset.
    std::atomic<bool> needs_load{true};
    std::mutex lock;
};

// A function-local static is built on first use, so a lookup made while other globals are still
// being initialised finds a constructed table.
battle_text_table_t& table()
{
    static battle_text_table_t instance;
    return instance;
}

// Once the table is loaded, this costs one atomic read and no lock; bttext_load repeats the test
// under the lock.
void load_if_needed()
{
    if (table().needs_load.load(std::memory_order_acquire))
        bttext_load();
}

void read_text_file(bttext_groups_t& groups)
{
    std::uint32_t size = 0;
    const local_bytes_t buffer = LoadFile(CreateFileName(kDataFileKind, u"btText"), &size);
    // The groups stay as they were. The flag is already cleared by now, so the warning comes once
    // per reset, not once per lookup.
    if (!buffer || size == 0) {
        log_line_t(kSourcePath, __LINE__, log_line_t::warning) << "btText load error.";
        return;
    }
    document_value_t root;
    const std::uint8_t* cursor = buffer.get();
    parse_tagged_document(root, cursor, cursor + size, false);
    fill_text_groups(groups, root);
}

// The text in the cache's encoding, converted on the first request only.
template <class C>
const basic_string_t<C>& converted_once(std::unique_ptr<basic_string_t<C>>& cache, const basic_string_t<char8_t>& text)
{
    if (!cache)
        cache = std::make_unique<basic_string_t<C>>(string_cast<C>(text));
    // The entry owns the converted string, so the reference ends when a reset destroys the entry.
    return *cache;
}

}  // namespace

void bttext_load()
{
    battle_text_table_t& texts = table();
    const std::lock_guard hold(texts.lock);
    // A thread that waited here while another one loaded finds the flag cleared and leaves, so the
    // file is not parsed twice. The mutex already orders this read, so relaxed is enough.
    if (!texts.needs_load.load(std::memory_order_relaxed))
        return;
    texts.needs_load.store(false, std::memory_order_release);
    read_text_file(texts.groups);
}

const bttext_entry_t* bttext_get(std::int32_t group, std::int32_t id) { return bttext_get_indexed(group, id, 0); }

const bttext_entry_t* bttext_get_indexed(std::int32_t group, std::int32_t id, std::int32_t index)
{
    load_if_needed();
    // Has to come after load_if_needed, because bttext_find_group does not load by itself.
    const bttext_group_t* found = bttext_find_group(group);
    return found != nullptr ? find_text_entry(*found, id, index) : nullptr;
}

const bttext_group_t* bttext_find_group(std::int32_t group)
{
    const bttext_groups_t& groups = table().groups;
    const auto found = groups.find(group);
    return found != groups.end() ? &found->second : nullptr;
}

bool bttext_needs_load() { return table().needs_load.load(std::memory_order_acquire); }

const basic_string_t<char16_t>& bttext_wide_text(const bttext_entry_t* entry)
{
    static const basic_string_t<char16_t> empty;
    return entry != nullptr ? converted_once(entry->wide, entry->text) : empty;
}

const basic_string_t<char>& bttext_narrow_text(const bttext_entry_t* entry)
{
    static const basic_string_t<char> empty;
    return entry != nullptr ? converted_once(entry->narrow, entry->text) : empty;
}

void bttext_reset()
{
    battle_text_table_t& texts = table();
    const std::lock_guard hold(texts.lock);
    texts.groups.clear();
    texts.needs_load.store(true, std::memory_order_release);
}

}  // namespace rothmel::battle
