// What the benchmarks of actors share: a program folder with one sprite actor record and its
// puppet definitions, whose bodies play any animation for one second and draw nothing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "platform/fs.h"
#include "presentation/interface/actor_shape.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::bench {

using Interface::actorinf_t;

// A body that plays any animation of one second and draws nothing.
class bench_body_t final : public puppet::holder_t {
public:
    double variant_length(const puppet::name_t&) const override { return 1.0; }
    double length(const puppet::name_t&) const override { return 1.0; }
    bool play(const puppet::name_t&, double, bool) override { return playing = true; }
    bool play_from(const puppet::name_t&, double, double) override { return playing = true; }
    bool play_counted(const puppet::name_t&, double, double, std::int32_t) override { return playing = true; }
    void stop() override { playing = false; }
    void advance(double) override {}
};

// Puppet definitions of "UNIT\CH001" in group 'S': the motions the chains play.
inline std::vector<std::uint8_t> bench_puppets()
{
    auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
    root.put_string("S");
    auto group = root.begin_object();
    group.put_string("UNIT\\CH001");
    auto unit = group.begin_object();
    for (const char* motion : {"BASIC", "STAND", "RUN", "READY"}) {
        unit.put_string(motion);
        auto steps = unit.begin_array();
        auto step = steps.begin_array();
        step.put_int(8);
        step.put_string("loop");
    }
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

// A program folder with one sprite record and its definitions, and bodies made by the bench.
struct bench_data_t {
    bench_data_t()
    {
        root = std::filesystem::temp_directory_path() / "rothmel_actors_bench";
        std::filesystem::create_directories(root / "data");
        actorinf_t record{};
        record.id = 1;
        record.shape_kind = 'S';
        record.sprite_number = 1;
        record.scale = 1.0f;
        std::vector<std::uint8_t> image{'F', 'L', 'D', '1'};
        const auto put = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                image.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        put(16 + sizeof record);
        put(sizeof record);
        put(1);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
        image.insert(image.end(), bytes, bytes + sizeof record);
        std::ofstream(root / "data" / "btActor.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        const std::vector<std::uint8_t> puppets = bench_puppets();
        std::ofstream(root / "data" / "btPuppet.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(puppets.data()), static_cast<std::streamsize>(puppets.size()));
        use();
    }
    // Points the program folder, the actor table and the bodies at this data again: benchmarks
    // of the demo data run in the same process, in any order.
    void use() const
    {
        const std::string folder = root.string();
        platform::SetProgramFolder(std::u16string(folder.begin(), folder.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        tables::btActor.invalidate();
        Interface::shape_part_maker() = [](const actorinf_t&) { return std::make_unique<bench_body_t>(); };
    }
    std::filesystem::path root;
};

}  // namespace rothmel::bench
