// Test support for the store's rules: a fresh store on a private data folder, table records with
// the fields the item and passive rules read, tuning values and battle texts set per test.
#pragma once
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_store.h"
#include "zentlib/data/id_names.h"
#include "zentlib/store/item_container.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/save_document.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::test {

// Starts from a blank record, so a field not set here is blank in the test as well. The limit of
// 99 suits stacked items; for weapons a test overwrites stack_limit, as the import tests do.
inline info::unitinf_t item_record(std::int32_t id, std::int32_t type, std::uint32_t flag_word = 0)
{
    auto unit = blank<info::unitinf_t>();
    unit.id = id;
    unit.type = type;
    unit.stack_limit = 99;
    unit.stack_init = 1;
    fields::write_at(unit, 68, flag_word);
    return unit;
}

// Everything defaults to zero, so a test names just the fields its rule depends on.
struct passive_row_spec_t {
    std::int32_t source = 0;
    std::int32_t kind = 0;
    std::int32_t p1 = 0;
    float addend = 0.0f;
    float factor = 0.0f;
    std::int32_t skill = 0;
    std::uint8_t flags = 0;
    std::int32_t rank = 0;
};

// The source becomes the id of the row and the other values go to fixed byte offsets. The order of
// the fields here is not their order in the record: rank, last in the list, lies at byte 4.
inline info::passiveinf_t passive_row(const passive_row_spec_t& s)
{
    auto row = blank<info::passiveinf_t>();
    row.id = s.source;
    fields::write_at(row, 4, s.rank);
    fields::write_at(row, 8, s.skill);
    fields::write_at(row, 12, s.kind);
    fields::write_at(row, 16, s.p1);
    fields::write_at(row, 32, s.addend);
    fields::write_at(row, 36, s.factor);
    fields::write_at(row, 44, s.flags);
    return row;
}

inline info::droppedinf_t rate_record(std::int32_t key, std::int16_t percent)
{
    auto record = blank<info::droppedinf_t>();
    record.id = key;
    // One band from 1 to 999 with the same percent at both ends, so the rate is the same across
    // that range.
    record.bands[0] = {1, 999, percent, percent};
    record.mode_flags = 0x01;
    return record;
}

// Tuning values by id for the lifetime of the object.
class tuning_t {
public:
    explicit tuning_t(std::map<std::uint32_t, double> values)
    {
        // The values are in place before the reader is installed, so no lookup can meet an old
        // set. They are shared by all objects of this type, so keep one alive at a time: a second
        // would replace the values of the first, and its end would remove the reader for both.
        values_() = std::move(values);
        config::install_tuning_reader(&reader_);
    }
    ~tuning_t() { config::install_tuning_reader(nullptr); }

private:
    // Static because the reader is made of lambdas without captures, which have no object to look
    // the values up in.
    static std::map<std::uint32_t, double>& values_()
    {
        static std::map<std::uint32_t, double> v;
        return v;
    }
    // One map of doubles serves both kinds of request. An integer lookup cuts off the fraction, so
    // 2.9 reads as 2, and an id that is not in the map gives the caller's fallback.
    static inline const config::tuning_reader_t reader_{
        [](std::uint32_t id, std::int32_t fallback) {
            const auto it = values_().find(id);
            return it != values_().end() ? static_cast<std::int32_t>(it->second) : fallback;
        },
        [](std::uint32_t id, float fallback) {
            const auto it = values_().find(id);
            return it != values_().end() ? static_cast<float>(it->second) : fallback;
        }};
};

// Battle texts by (group, id, index) for the lifetime of the object.
class battle_texts_t {
public:
    using key_t = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    // Follows the same rule as tuning_t: one object at a time, texts first and reader second.
    explicit battle_texts_t(std::map<key_t, std::u16string> texts)
    {
        texts_() = std::move(texts);
        install_battle_text_reader(&reader_);
    }
    ~battle_texts_t() { install_battle_text_reader(nullptr); }

private:
    static std::map<key_t, std::u16string>& texts_()
    {
        static std::map<key_t, std::u16string> t;
        return t;
    }
    // The pointer leads into the shared map and holds until the next battle_texts_t replaces the
    // texts. A missing entry gives null, not an empty text.
    static const char16_t* indexed(std::int32_t group, std::int32_t id, std::int32_t index)
    {
        const auto it = texts_().find({group, id, index});
        return it != texts_().end() ? it->second.c_str() : nullptr;
    }
    // The lookup without an index is the one with index 0, so a single text must be stored under
    // that index to be found both ways.
    static inline const battle_text_reader_t reader_{[](std::int32_t g, std::int32_t id) { return indexed(g, id, 0); },
                                                     indexed};
};

// A data folder and an empty store, emptied again afterwards.
class store_fixture_t : public ::testing::Test {
protected:
    // A derived fixture with its own SetUp or TearDown has to call these, or the store keeps what
    // the test before it left.
    void SetUp() override { ResetGameData(); }
    void TearDown() override
    {
        clear_item_selection();
        ResetGameData();
    }

    // The second number means the owner for an individual item and the count for a stacked one;
    // the id decides which.
    item_t make(std::int32_t id, std::int32_t count_or_owner = 1)
    {
        item_t item = make_item_ref(id, 2);
        if (item.individual())
            item.words[0] = count_or_owner;
        else
            item.stack.count = count_or_owner;
        return item;
    }
    // Fills the words without asking whether the item is individual, so the id must be that of an
    // individual item. For a stacked one use make.
    item_t individual(std::int32_t id, std::int32_t owner, std::int32_t plus, std::int32_t slot0, std::int32_t slot1)
    {
        item_t item = make_item_ref(id, 2);
        item.words[0] = owner;
        item.words[1] = plus;
        item.words[2] = slot0;
        item.words[3] = slot1;
        return item;
    }

    // As a member it exists before SetUp runs, so a derived SetUp can already write tables into
    // it.
    data_folder_t folder;
};

}  // namespace rothmel::test
