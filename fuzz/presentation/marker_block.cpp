// A saved battle's "marker" block from untrusted bytes: the ids read back are saved again and the
// saved block must load as the same ids.
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "base/debug_log.h"
#include "framework/core.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/marker.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace {

// Wraps the input as the value of a "marker" key, loads ids from that document, saves them and
// loads them again, aborting if the two sets differ. Both loads go through marker_block_load, so
// they differ only in the bytes they are given. The saving step takes its ids from the implement's
// shown_markers, which therefore has to be filled before save_markers runs.
std::set<std::int32_t> marker_block_load(rothmel::Interface::implement_t& implement,
                                         const std::vector<std::uint8_t>& saved)
{
    rothmel::document_value_t document;
    const std::uint8_t* cursor = saved.data();
    rothmel::parse_tagged_document(document, cursor, saved.data() + saved.size(), false);
    return rothmel::Interface::load_markers(implement, document);
}

std::vector<std::uint8_t> marker_block_battle(const std::uint8_t* data, std::size_t size)
{
    auto root = rothmel::tagged_writer_t::begin_root_object();
    root.put_string("marker");
    // Key and framing come from the writer, so the untrusted bytes make up just the value inside
    // the document.
    root.put_binary(data, data + size);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel;
    debugLogEnabled = 0;
    auto core = make_pre_shared<core::core_t>();
    const auto implement = Interface::make_implement(*core, nullptr, Interface::floor_extent_t{4, 4});
    const std::set<std::int32_t> ids = marker_block_load(*implement, marker_block_battle(data, size));
    implement->shown_markers.for_update() = ids;
    auto root = tagged_writer_t::begin_root_object();
    Interface::save_markers(*implement, root);
    std::vector<std::uint8_t> saved;
    root.finish(saved);
    // A set sorts and drops repeats, so ids 5, 3, 5 need only come back as 3 and 5.
    if (marker_block_load(*implement, saved) != ids)
        std::abort();
    return 0;
}
