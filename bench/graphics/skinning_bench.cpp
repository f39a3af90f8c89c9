// Software skinning of 64 walkers of about 1,500 vertices and 12 bones each: on the calling
// thread one after the other, against the worker pool (the model layer's batch), in one run.
// The aim is that the pool takes at most half the time with four or more processors. Runs on
// the recording device: no display needed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/device/d3d_application.h"
#include "graphics/model/allocate_hierarchy.h"
#include "graphics/model/d3d_object.h"
#include "graphics/model/skinning_pool.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

constexpr int kWalkers = 64;
constexpr int kBones = 12;
constexpr int kGrid = 38; // 38 × 38 = 1,444 vertices

// A chain of 12 bones up the y axis and a sheet of vertices along it, each vertex split between
// the two bones nearest to its height.
std::string WalkerText()
{
    std::ostringstream out;
    out << "xof 0303txt 0032\n" << kModelTemplates << "AnimTicksPerSecond { 30; }\n";
    for (int b = 0; b < kBones; ++b) {
        // The frame is left open here, so the next bone nests inside it. Bone 0 sits at the origin
        // and every later one is a unit above its parent, which puts bone b at height b.
        out << "Frame bone" << b << " { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0," << (b == 0 ? 0 : 1)
            << ",0,1;; }\n";
    }
    // One closing brace for each frame left open above; the mesh frame that follows is therefore a
    // sibling of the chain, not a child of the last bone.
    for (int b = 0; b < kBones; ++b) {
        out << "}\n";
    }
    out << "Frame body { Mesh sheet {\n" << kGrid * kGrid << ";\n";
    for (int i = 0; i < kGrid * kGrid; ++i) {
        const float x = static_cast<float>(i % kGrid) / (kGrid - 1);
        // The integer division picks the row. Row 0 lies at height 0 and row 37 at 37 * 11 / 37 =
        // 11, the height of the last bone.
        const float y = static_cast<float>(i / kGrid) * (kBones - 1) / (kGrid - 1);
        out << x << ";" << y << ";0;" << (i + 1 < kGrid * kGrid ? "," : ";") << "\n";
    }
    const int faces = (kGrid - 1) * (kGrid - 1) * 2;
    out << faces << ";\n";
    int written = 0;
    for (int r = 0; r + 1 < kGrid; ++r) {
        for (int c = 0; c + 1 < kGrid; ++c) {
            const int a = r * kGrid + c;
            out << "3;" << a << "," << a + kGrid << "," << a + 1 << ";,\n";
            // Counts grid cells, two triangles each: after 37 * 37 = 1,369 cells the count doubled
            // equals the 2,738 faces, and the list ends with a semicolon instead of a comma.
            out << "3;" << a + 1 << "," << a + kGrid << "," << a + kGrid + 1 << ";" << (++written * 2 == faces ? ";" : ",")
                << "\n";
        }
    }
    // A single normal serves the whole flat sheet, so each face below names index 0 for its three
    // corners.
    out << "MeshNormals { 1; 0;0;-1;; " << faces << ";\n";
    for (int f = 0; f < faces; ++f) {
        out << "3;0,0,0;" << (f + 1 < faces ? "," : ";") << "\n";
    }
    out << "}\nXSkinMeshHeader { 2; 2; " << kBones << "; }\n";
    for (int b = 0; b < kBones; ++b) {
        std::vector<int> vertices;
        std::vector<float> weights;
        for (int i = 0; i < kGrid * kGrid; ++i) {
            const float y = static_cast<float>(i / kGrid) * (kBones - 1) / (kGrid - 1);
            // The weight falls from 1 at the bone's height to 0 one unit away, so a vertex's
            // weights add up to 1 up to rounding. Row 5 has y = 5 * 11 / 37, about 1.486: bone 1
            // gets 0.514 and bone 2 gets 0.486.
            const float w = 1.0f - std::abs(y - static_cast<float>(b));
            if (w > 0) {
                vertices.push_back(i);
                weights.push_back(w);
            }
        }
        out << "SkinWeights { \"bone" << b << "\"; " << vertices.size() << "; ";
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            out << vertices[i] << (i + 1 < vertices.size() ? "," : "; ");
        }
        for (std::size_t i = 0; i < weights.size(); ++i) {
            out << weights[i] << (i + 1 < weights.size() ? "," : "; ");
        }
        // The offset matrix undoes the bone's rest position: bone 3 rests at height 3, so it moves
        // vertices down by 3. It must change together with the frame matrices above.
        out << "1,0,0,0, 0,1,0,0, 0,0,1,0, 0," << -b << ",0,1;; }\n";
    }
    out << "} }\n";
    return out.str();
}

// Holds the loaded walkers for both benchmarks. Its two vectors run in parallel: entry i of each
// belongs to the same walker.
struct walkers_t {
    walkers_t()
    {
        rothmel::gfx::UseRecordingBackend();
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(64, 64);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "skinning_bench_walker.x";
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before it is loaded below.
        std::ofstream(file) << WalkerText();
        const std::string narrow = file.string();
        const std::u16string path(narrow.begin(), narrow.end());
        for (int i = 0; i < kWalkers; ++i) {
            D3DObject* object = nullptr;
            D3D_LoadObject(&object, path.c_str(), 0);
            object->flags |= kObjectTransformChanged;
            object->rotation.y = 0.1f * static_cast<float>(i);
            object->Update(0);
            objects.push_back(object);
            // A slot is added before the search, which keeps the indices aligned; the callback
            // fills it through back(), and with several skinned containers the last one visited
            // stays.
            containers.push_back(nullptr);
            object->ForEachMeshContainer(
                object->frameRoot,
                [](D3DObject*, D3DFrame*, D3DMesh* container, void* out) {
                    if (container->IsSkinned()) {
                        static_cast<walkers_t*>(out)->containers.back() = container;
                    }
                    return true;
                },
                this);
        }
    }

    ~walkers_t()
    {
        // The objects go first, while the application they were loaded under still exists.
        for (D3DObject* object : objects) {
            object->Release();
        }
        D3D_DestroyApplication();
        rothmel::gfx::SetBackendFactory({});
    }
    // A copy would release the same objects a second time.
    walkers_t(const walkers_t&) = delete;
    walkers_t& operator=(const walkers_t&) = delete;

    std::vector<D3DObject*> objects;
    std::vector<D3DMesh*> containers;
};

walkers_t& Walkers()
{
    // The pool exists before the walkers, so it is still there when they go.
    D3D_SkinningWorkers();
    // Built on the first call, which both benchmarks make ahead of their timed loops, so loading
    // is not measured and both skin the same meshes.
    static walkers_t walkers;
    return walkers;
}

void SkinOnTheCallingThread(benchmark::State& state)
{
    walkers_t& w = Walkers();
    for (auto _ : state) {
        for (D3DMesh* container : w.containers) {
            D3DMesh_UpdateSkin(container);
        }
    }
    state.SetItemsProcessed(state.iterations() * kWalkers);
}
BENCHMARK(SkinOnTheCallingThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void SkinOnThePool(benchmark::State& state)
{
    walkers_t& w = Walkers();
    for (auto _ : state) {
        // Opening the batch, queueing and closing it all happen inside the timed loop, so the
        // pool's overhead counts against it.
        D3D_BeginSkinningBatch();
        for (std::size_t i = 0; i < w.containers.size(); ++i) {
            w.objects[i]->QueueSkinning(w.containers[i]);
        }
        D3D_EndSkinningBatch();
    }
    state.SetItemsProcessed(state.iterations() * kWalkers);
    state.counters["workers"] = static_cast<double>(D3D_SkinningWorkers());
}
// Wall time, because the default CPU time covers the main thread alone and would leave out the
// work done by the pool.
BENCHMARK(SkinOnThePool)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
