/*
 * Holds the key names of the saved battle state and converts two of its entries, the seed words
 * and the description of how the floor is built, to and from the tagged document. The two together
 * let a floor be made again. Readers return nothing when an entry cannot be used; the floor
 * description also logs the reason, except when it is simply absent.
 */
#include "dungeon/state_keys.h"

#include <algorithm>

#include "base/file_names.h"
#include "base/log_stream.h"
#include "dungeon/rogue_map.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tagged_value_utilities.h"

namespace rothmel::stratum {

namespace {

void refuse(const char* why)
{
    LOG::logstream& log = LOG::get_stream();
    log << "stratum: " << why << "; no floor is rebuilt";
    log_endl(log);
}

}  // namespace

// The strings fill the members of state_keys_t by position, so a new key has to go in at the same
// place in both. Being static, they are built once on the first call and references to them stay
// valid.
const state_keys_t& state_keys()
{
    static const state_keys_t keys{"turn",  "general", "gacnd",  "alert",   "anacoustic", "loss",   "hi",
                                   "radar", "result",  "lyki",   "lyriki",  "dkfh",       "stw",    "seeds",
                                   "reloc", "rlocate", "ritem",  "rtrap",   "rbomb",      "renemy", "racqs",
                                   "stratum", "marker", "units", "lowers"};
    return keys;
}

// Lists the keys in the same order as the initialiser above. The pointers refer to the static keys
// and need no owner.
std::array<const basic_string_t<char>*, 25> state_key_order()
{
    const state_keys_t& k = state_keys();
    return {&k.turn,   &k.general, &k.gacnd, &k.alert, &k.anacoustic, &k.loss,  &k.hi,     &k.radar,  &k.result,
            &k.lyki,   &k.lyriki,  &k.dkfh,  &k.stw,   &k.seeds,      &k.reloc, &k.rlocate, &k.ritem, &k.rtrap,
            &k.rbomb,  &k.renemy,  &k.racqs, &k.stratum, &k.marker,   &k.units, &k.lowers};
}

// Stores the words as 16 bytes, low byte first, whatever the byte order of the machine. Byte 5,
// for example, is bits 8 to 15 of y. The shifts must mirror those in read_seeds, or saved floors
// come back different.
void write_seeds(tagged_writer_t& state, const seed_words_t& seeds)
{
    std::uint8_t bytes[16];
    const std::uint32_t words[4] = {seeds.x, seeds.y, seeds.z, seeds.w};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    state.put_string(state_keys().seeds.view());
    state.put_binary(bytes, bytes + 16);
}

std::optional<seed_words_t> read_seeds(const document_value_t& value)
{
    const auto [begin, end] = tagged_value_binary_span(value);
    // Any length other than 16 is refused, so the loop below stays within the data.
    if (begin == nullptr || end - begin != 16)
        return std::nullopt;
    std::uint32_t words[4] = {};
    for (int i = 0; i < 16; ++i)
        words[i / 4] |= static_cast<std::uint32_t>(begin[i]) << (8 * (i % 4));
    return seed_words_t{words[0], words[1], words[2], words[3]};
}

// Each key is written right before its value. The type decides what follows the name: a rank for a
// layout floor, the x and z sizes for an open field. read_stratum expects the same split.
void write_stratum(tagged_writer_t& state, const floor_build_t& build)
{
    state.put_string(state_keys().stratum.view());
    tagged_writer_t object = state.begin_object();
    object.put_string("type");
    object.put_int(static_cast<std::int32_t>(build.type));
    object.put_string("ver");
    object.put_int(build.ver);
    object.put_string("name");
    object.put_string(build.name);
    if (build.type == floor_type_t::layout) {
        object.put_string("rank");
        object.put_uint(build.rank);
        return;
    }
    object.put_string("x");
    object.put_int(build.x);
    object.put_string("z");
    object.put_int(build.z);
}

std::optional<floor_build_t> read_stratum(const document_object_t& state)
{
    const document_value_t* member = state.find(state_keys().stratum.view());
    // A state without this entry is no error, so nothing is logged.
    if (member == nullptr)
        return std::nullopt;
    const document_object_t* object = member->as_object();
    if (object == nullptr) {
        refuse("not an object");
        return std::nullopt;
    }
    // A missing key and a value that does not convert both give nothing; each caller decides
    // whether that matters.
    auto integer = [object](const char* key) -> std::optional<std::int32_t> {
        const document_value_t* v = object->find(key);
        if (v == nullptr)
            return std::nullopt;
        const auto [value, ok] = tagged_value_try_int(*v);
        return ok ? std::optional<std::int32_t>(value) : std::nullopt;
    };
    floor_build_t build;
    const auto type = integer("type");
    // Checked before the cast, so the enum holds one of the two known types from here on.
    if (!type || (*type != 1 && *type != 2)) {
        refuse("unknown floor type");
        return std::nullopt;
    }
    build.type = static_cast<floor_type_t>(*type);
    // A missing version counts as 0, and a missing name is tolerated too. Type, rank and sizes are
    // required.
    build.ver = integer("ver").value_or(0);
    if (const document_value_t* name = object->find("name"); name != nullptr && name->is_string())
        build.name = std::string(tagged_string_bytes(name->tag(), name->buffer_end(), name->strings().get()).value);
    // The name becomes a path under the data folders.
    if (!IsConfinedName(std::u16string(build.name.begin(), build.name.end()))) {
        refuse("a name that leaves the data folders");
        return std::nullopt;
    }
    if (build.type == floor_type_t::layout) {
        const document_value_t* rank = object->find("rank");
        const auto value = rank != nullptr ? tagged_value_try_uint(*rank) : tagged_result_t<std::uint32_t>{};
        if (rank == nullptr || !value.converted) {
            refuse("layout floor without a rank");
            return std::nullopt;
        }
        build.rank = value.value;
        return build;
    }
    const auto x = integer("x"), z = integer("z");
    if (!x || !z) {
        refuse("open field without a size");
        return std::nullopt;
    }
    // Clamped before narrowing to 16 bits: 70000 becomes 256 and -5 becomes 1, where a bare cast
    // would turn 70000 into 4464.
    build.x = static_cast<std::int16_t>(std::clamp(*x, 1, ROGUE::kMaxOpenField));
    build.z = static_cast<std::int16_t>(std::clamp(*z, 1, ROGUE::kMaxOpenField));
    return build;
}

}  // namespace rothmel::stratum
