// Page 40 of a 400-entry storage built by the camp's withdraw list against the one page of a
// 10-entry storage, in the same run: a page costs its ten rows whatever the container holds.
// Aim: the long storage at most 1.2 times the short one.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/file_names.h"
#include "camp/camp_io.h"
#include "camp/camp_scene.h"
#include "camp/facilities.h"
#include "camp/lists/list_menu.h"
#include "camp/menu_node.h"
#include "camp/menus/storage_menus.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"

namespace {

using namespace rothmel;

constexpr std::int32_t kStoredItem = 0x101;

// A storage facility's scene (never run as a process) with its withdraw list open on the last
// page of a storage of `entries` pieces.
struct storage_scene_t {
    explicit storage_scene_t(std::size_t entries)
    {
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        ResetGameData();
        item_container_t& storage = list_container(list_t::strage).view_for_update();
        storage.limit = static_cast<std::uint32_t>(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            item_t entry = make_item_ref(kStoredItem, 2);
            entry.stack.count = static_cast<std::int32_t>(i % 7) + 1;
            storage.records.push_back(entry);
        }
        scene = camp::make_system(std::make_shared<camp::camp_io_t>(), std::make_shared<camp::storage_t>());
        auto* system = dynamic_cast<camp::system_t*>(scene.get());
        const auto parent = camp::focus_stack().back().lock();
        list = camp::make_list(*parent, camp::make_withdraw_plugin(*system));
        auto* paging = dynamic_cast<camp::paged_item_plugin_t*>(list->plugin.get());
        paging->page = static_cast<std::int32_t>((entries + 9) / 10) - 1;
    }
    ~storage_scene_t()
    {
        list.reset();
        if (const auto parent = camp::focus_stack().empty() ? nullptr : camp::focus_stack().front().lock()) parent->close_all();
        scene.reset();
        camp::focus_stack().clear();
        ResetGameData();
    }

    std::shared_ptr<core::core_t> scene;
    std::shared_ptr<camp::itemlike_menu_t> list;
};

void page_builds(benchmark::State& state, std::size_t entries)
{
    storage_scene_t scene(entries);
    for (auto _ : state) {
        scene.list->reopen();
        benchmark::DoNotOptimize(scene.list->menu.get());
        // The scene drops the retired widget after its draw; this one is never drawn.
        scene.scene->release_queue.clear();
    }
    state.counters["page"] = scene.list->plugin->page() + 1;
}

void FortiethPageOf400(benchmark::State& state) { page_builds(state, 400); }
void OnlyPageOf10(benchmark::State& state) { page_builds(state, 10); }

BENCHMARK(FortiethPageOf400)->Unit(benchmark::kMicrosecond);
BENCHMARK(OnlyPageOf10)->Unit(benchmark::kMicrosecond);

}  // namespace
