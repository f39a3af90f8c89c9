// A unit's saved controller record from untrusted bytes: any tagged array goes through the
// player's and the NPC's loaders; each controller is saved, loaded and saved again, and the two
// saved forms must agree (a loaded controller saves what it loads).
#include <cstdint>
#include <vector>

#include "base/debug_log.h"
#include "battle/logic/controller_record.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace {

using namespace rothmel;
using bytes_t = std::vector<std::uint8_t>;

double fixed_clock() { return 0.0; }

template <class Controller>
bytes_t saved(const Controller& controller)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    controller.save(root);
    bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

template <class Controller>
bytes_t saved_after_load(const bytes_t& bytes)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    const document_value_t::array_t* elements = root.as_array();
    if (elements == nullptr)
        __builtin_trap();
    return saved(*Controller::load(*elements));
}

template <class Controller>
void round_trip(const document_value_t::array_t& elements)
{
    const bytes_t first = saved(*Controller::load(elements));
    if (saved_after_load<Controller>(first) != first)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    battle::logic::install_controller_clock(fixed_clock);
    document_value_t root;
    const std::uint8_t* cursor = data;
    parse_tagged_document(root, cursor, data + size, false);
    if (const document_value_t::array_t* elements = root.as_array()) {
        round_trip<battle::logic::pc_t>(*elements);
        round_trip<battle::logic::ai_t>(*elements);
    }
    return 0;
}
