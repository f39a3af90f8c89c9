// Save images from untrusted bytes: the header and blocks, the script chunk and the document,
// every section view built from what was loaded, the item rules run over the loaded items, then
// the store written and the image built again. The bytes are also tried as a bare save document.
#include <cstring>
#include <vector>

#include "base/debug_log.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/save_file.h"
#include "zentlib/store/status_record.h"

namespace {

using namespace rothmel;

void build_every_view()
{
    store_sections_t& s = store_sections();
    s.ivalue.get(), s.fvalue.get(), s.svalue.get(), s.pc.get(), s.exist.get(), s.dvalet.get();
    s.avalet.get(), s.cvalet.get(), s.vyriki.get(), s.ryriki.get(), s.rdrp.get(), s.notimport.get();
    s.build.get(), s.shortcut.get(), s.kill.get(), s.bexp.get();
    items_container().view(), strage_container().view(), delivery_container().view();
    for (auto& [id, unit] : status_instance().get().units)
        unit.get();
    dungeon_instance().get().flag_map.get();
    result_section().get();
    // Stale bytes make the writer serialise the views built from the input.
    s.ivalue.bytes_valid = s.fvalue.bytes_valid = s.svalue.bytes_valid = s.dvalet.bytes_valid = 0;
    s.rdrp.bytes_valid = s.build.bytes_valid = s.shortcut.bytes_valid = s.bexp.bytes_valid = 0;
    items_container().bytes_valid = false;
    status_instance().bytes_valid = 0;
    dungeon_instance().bytes_valid = 0;
}

item_container_t copy_of(item_container_t& loaded)
{
    item_container_t copy(loaded.section);
    copy.records = loaded.view().records;
    copy.limit = loaded.limit;
    copy.view_built = true;
    return copy;
}

// Checks, merges, equipment, compaction and moves over copies of the loaded containers, so
// that the write-again check still sees the loaded views.
void run_item_rules()
{
    item_container_t* loaded[] = {&items_container(), &strage_container(), &delivery_container()};
    for (item_container_t* source : loaded) {
        item_container_t copy = copy_of(*source);
        const std::size_t count = copy.records.size();
        for (std::size_t i = 0; i < count; ++i) {
            const item_t record = copy.records[i];
            copy.check_item(record);
            copy.can_erase(i);
            copy.find_item(record.id);
            equipment_t(copy).can_equip(i, record.owner());
            copy.add(record);
        }
        copy.compact_stacks();
        item_container_t target = copy_of(items_container());
        std::int32_t moved = 0;
        target.can_move_all(copy, moved);
        target.move_all_transferable(copy, moved);
        for (std::size_t i = copy.records.size(); i-- > 0;)
            copy.erase_one(i, false);
    }
}

void write_again()
{
    std::vector<std::uint8_t> document;
    WriteGameDataSections(document);
    std::vector<std::uint8_t> second;
    WriteGameDataSections(second);
    if (document != second)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    const std::vector<std::uint8_t> bytes(data, data + size);
    save_point_t point;
    if (!ParseSaveImage(bytes.data(), bytes.size(), 932, point)) {
        if (LoadSaveData(u"fuzz", point, {})) {
            build_every_view();
            run_item_rules();
            write_again();
        }
        if (BuildSaveImage(point).size() < save_header_size + 8)
            __builtin_trap();
    }
    if (ReadGameDataSections(bytes.data(), bytes.data() + bytes.size())) {
        build_every_view();
        write_again();
    }
    ResetGameData();
    return 0;
}
