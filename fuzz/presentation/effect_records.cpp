// One-shot and travelling effect records from untrusted bytes: the input holds a "btSingly" and a
// "btEffect" file image (a 16-bit length, then the first image, then the second). Both tables load
// them; every record read is played on a headless battle presentation toward three targets, with a
// catalogue that records what it is asked to start, and a few frames run. The effect sound level
// and the front switch must be back as they were after every command.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "effects/framework/effect_task.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "platform/fs.h"
#include "presentation/interface/effect_command.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/singly.h"
#include "presentation/puppet/puppet.h"
#include "sound/sound_levels.h"
#include "zentlib/data/tables.h"

namespace {

using namespace rothmel;
using namespace rothmel::Interface;

// Records past this many are not played: a small file stays quick.
constexpr std::size_t kPlayedRecords = 24;

class effect_records_body_t final : public puppet::effect_body_t {
public:
    void move(const D3DXVECTOR3&) override {}
    void set_scale(float) override {}
    bool finished() const override { return true; }
};

// A private program folder for the two tables, removed when the program ends.
struct effect_records_folder_t {
    effect_records_folder_t()
        : root(std::filesystem::temp_directory_path() / ("rothmel_effect_records_fuzz_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "data");
        const std::string text = root.string();
        platform::SetProgramFolder(std::u16string(text.begin(), text.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        puppet::Links().play_effect = [](const puppet::effect_request_t&) {
            return std::unique_ptr<puppet::effect_body_t>(std::make_unique<effect_records_body_t>());
        };
    }
    ~effect_records_folder_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;
};

const std::filesystem::path& effect_records_folder()
{
    static const effect_records_folder_t folder;
    return folder.root;
}

void effect_records_write(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(effect_records_folder() / "data" / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void effect_records_frames(core::core_t& core)
{
    for (int i = 0; i < 4; ++i) {
        core::frame_t frame;
        frame.running = true;
        frame.advancing = true;
        frame.delta = 0.25;
        core.advancers.advance_all(frame);
    }
}

// Runs the command and checks that the global overrides came back.
void effect_records_run(core::core_t& core, implement_t& implement, const driver::node_ptr& command)
{
    const std::int32_t level = soundEffectLevel;
    implement.back->push(command);
    if (soundEffectLevel != level || effect_front_switch)
        std::abort();
    effect_records_frames(core);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    effect_records_folder();
    const std::size_t first = size < 2 ? 0 : std::min<std::size_t>(size - 2, data[0] | data[1] << 8);
    const std::uint8_t* images = data + std::min<std::size_t>(size, 2);
    effect_records_write("btSingly.dat", images, first);
    effect_records_write("btEffect.dat", images + first, size - std::min<std::size_t>(size, 2) - first);
    tables::btSingly.invalidate();
    tables::btEffect.invalidate();
    soundEffectLevel = 10000;

    auto core = make_pre_shared<core::core_t>();
    const auto implement = make_implement(*core, nullptr, floor_extent_t{8, 8});
    implement->active_player_number = [] { return 17; };
    const stratum::both_edge_t source{{1, 1}, {3, 3}};
    const std::vector<stratum::both_edge_t> targets{{{4, 4}, {5, 5}}, {{1, 1}, {3, 3}}, {{7, 0}, {8, 1}}};
    const volume_function_t volume = [](rs_volume_t& v, unit_id_t unit) {
        v = {unit == 2 ? NAN : 1.5f, 4.0f};
        return unit != 3;
    };
    const std::size_t singly_count = std::min(tables::btSingly.size(), kPlayedRecords);
    for (std::size_t i = 0; i < singly_count; ++i) {
        const std::int32_t id = tables::btSingly.begin()[i].id;
        effect_records_run(*core, *implement, play_singly(*implement, id, source, {1, 2, 3}, targets, volume));
    }

    effect_source_t acting;
    acting.rect = source;
    acting.unit = 1;
    acting.flight_flags = 0x0C0C;
    effect_targets_t aimed;
    aimed.points = {{4.5f, 4.5f}, {2.0f, 2.0f}, {NAN, 1.0f}};
    aimed.second_points = {{0.0f, 7.0f}};
    aimed.cells = {{6, 6}, {stratum::kMissing, 2}};
    aimed.adjust = [](D3DXVECTOR3& point) { point.y += 1.0f; };
    const std::size_t effect_count = std::min(tables::btEffect.size(), kPlayedRecords);
    for (std::size_t i = 0; i < effect_count; ++i) {
        const effectinf_t& record = tables::btEffect.begin()[i];
        acting.facing = record.flags_a % 10;  // 8 and 9 have no direction
        effect_records_run(*core, *implement, effect(*implement, record.id, acting, aimed));
        effect_records_run(*core, *implement,
                           effect_command(*implement, record.id, acting, aimed, {record.time0, 0.0, 0.0, 0.0}));
    }
    return 0;
}
