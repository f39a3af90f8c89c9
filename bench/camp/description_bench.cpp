// 10,000 balloon descriptions built the way the camp builds them (texts looked up in the battle
// text table, each data format checked against its arguments before it is filled) against the
// same pages filled from ready format strings by the formatter directly, in the same run. Aim:
// the builds at most 1.5 times the ready strings.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>

#include "camp/balloon/balloon_viewer.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "framework/core.h"
#include "platform/format.h"
#include "zentlib/data/id_names.h"

namespace {

using namespace rothmel;

// Times two ways of making the same three strings for a page, both handed to one shared page
// writer so that only the source of the strings differs. One loop fetches its formats by group and
// id through the reader that the scene installs, then fills them with the checked formatter. The
// other formats literals directly. The scene has to exist before the first lookup, and it takes
// the reader away again when it ends.
constexpr int kBuilds = 10000;

const std::map<std::pair<std::int32_t, std::int32_t>, std::u16string>& texts()
{
    // Built on the first call and never changed, so the pointers that lookup returns stay valid.
    // The literals in ReadyStringsFormatted repeat these texts; change both together or the pages
    // stop matching.
    static const std::map<std::pair<std::int32_t, std::int32_t>, std::u16string> table = {
        {{0, 211}, u"%d (%d%s%d)"},
        {{0, 209}, u"Stacks up to %d"},
        {{0, 139}, u" (%s)"},
        {{1, 0x401}, u"Healing herb"},
    };
    return table;
}

const char16_t* lookup(std::int32_t group, std::int32_t id, std::int32_t index)
{
    // The key holds no index, so any index but 0 gives null, as an unknown pair does.
    if (index != 0)
        return nullptr;
    const auto found = texts().find({group, id});
    return found != texts().end() ? found->second.c_str() : nullptr;
}

const battle_text_reader_t reader{[](std::int32_t g, std::int32_t id) { return lookup(g, id, 0); }, lookup};

struct scene_t {
    scene_t()
    {
        install_battle_text_reader(&reader);
        core = make_pre_shared<core::core_t>();
        viewer = make_pre_shared<camp::balloon_viewer_t>(*core, false);
    }
    ~scene_t() { install_battle_text_reader(nullptr); }
    // Declared before the viewer, which is built from *core: members are destroyed in reverse, so
    // the viewer lets go first.
    std::shared_ptr<core::core_t> core;
    std::shared_ptr<camp::balloon_viewer_t> viewer;
};

void write_page(camp::balloon_viewer_t& viewer, const std::u16string& title, const std::u16string& value,
                const std::u16string& stack)
{
    const auto page = viewer.open_page();
    viewer.add_text(page, 1, title, true, false, 0.0);
    viewer.add_text(page, 13, value, true, false, 2.0);
    viewer.add_text(page, 17, stack, true, false, 2.0);
}

void DescriptionBuilds(benchmark::State& state)
{
    scene_t scene;
    for (auto _ : state) {
        // With i = 5 the value reads "8 (3+5)", and the title is "Healing herb (Healing herb)" for
        // every i.
        for (int i = 0; i < kBuilds; ++i) {
            const std::u16string name = camp::text(1, 0x401);
            write_page(*scene.viewer, name + camp::format_checked(camp::text(0, 139), {name}),
                       camp::format_checked(camp::text(0, 211), {i + 3, 3, std::u16string_view(u"+"), i}),
                       camp::format_checked(camp::text(0, 209), {9}));
        }
        benchmark::ClobberMemory();
    }
    // Counts pages, not iterations, so the reported rate is per description.
    state.SetItemsProcessed(state.iterations() * kBuilds);
}

void ReadyStringsFormatted(benchmark::State& state)
{
    scene_t scene;
    for (auto _ : state) {
        for (int i = 0; i < kBuilds; ++i) {
            const std::u16string name = u"Healing herb";
            write_page(*scene.viewer, name + platform::format(u" (%s)", name.c_str()),
                       platform::format(u"%d (%d%s%d)", i + 3, 3, u"+", i), platform::format(u"Stacks up to %d", 9));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBuilds);
}

BENCHMARK(DescriptionBuilds)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadyStringsFormatted)->Unit(benchmark::kMillisecond);

}  // namespace
