// The load screen's first page, ten slot panels with their thumbnails, built from a save folder
// on disk (records, captions and the checked pictures) and drawn over the menus' blurred
// background on the recording device, against the least the same page needs: reading and
// decoding the ten pictures and drawing them as plain quads on a cleared screen, in the same run
// (the recording device clears in memory, which a real device leaves to the card). Each screen is
// opened over the open menus' process, drawn once and closed. The aim is at most 1.5 times the
// plain figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bench/system/bench_device.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "input/input_devices.h"
#include "platform/fs.h"
#include "platform/win/window_system.h"
#include "script/scene/scene_state.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/save_load_menu.h"
#include "system/menus/toplevel.h"
#include "system/saves/save_game.h"
#include "system/saves/slot_directory.h"
#include "ui/widget_step.h"
#include "ui/widgets.h"
#include "zentlib/store/save_file.h"

namespace {

using namespace rothmel;
using namespace rothmel::sysmenu;

constexpr std::int32_t kThumbWidth = 320;
constexpr std::int32_t kThumbHeight = 180;

void PutLittle(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An uncompressed 24-bit bitmap of the thumbnail size, a gradient that differs by slot.
std::vector<std::uint8_t> ThumbnailBitmap(int slot)
{
    const std::uint32_t row = (kThumbWidth * 3 + 3) & ~3u;
    const std::uint32_t pixels = row * kThumbHeight;
    std::vector<std::uint8_t> bytes(54 + pixels);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittle(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLittle(bytes, 10, 54, 4);
    PutLittle(bytes, 14, 40, 4);
    PutLittle(bytes, 18, kThumbWidth, 4);
    PutLittle(bytes, 22, kThumbHeight, 4);
    PutLittle(bytes, 26, 1, 2);
    PutLittle(bytes, 28, 24, 2);
    PutLittle(bytes, 34, pixels, 4);
    for (std::int32_t y = 0; y < kThumbHeight; ++y)
        for (std::int32_t x = 0; x < kThumbWidth; ++x) {
            const std::size_t at = 54 + y * row + x * 3;
            bytes[at] = static_cast<std::uint8_t>(x + slot * 20);
            bytes[at + 1] = static_cast<std::uint8_t>(y);
            bytes[at + 2] = static_cast<std::uint8_t>(x ^ y);
        }
    return bytes;
}

// The application on the recording device with a headless main window and a save folder of ten
// saves with pictures in the first page's slots, set up once per process and removed at exit.
class load_page_stage_t {
public:
    load_page_stage_t()
    {
        root_ = std::filesystem::temp_directory_path() / ("load_page_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        debugLogEnabled = 0;
        win::InitWindowSystem(win::backend_kind_t::headless);
        win::RegisterClass({"LoadPageBench", win::DefWindowProc, 0});
        mainWindow = win::CreateWindowEx(0, "LoadPageBench", u"", 0, 0, 0, 1280, 720, nullptr);
        diApplication = &devices_;
        SystemBenchDevice();
        StoreSystemFlag(0, 1);
        StoreSystemFlag(1, 1);
        WriteSaves();
    }
    ~load_page_stage_t() { std::filesystem::remove_all(root_); }

    gfx::recording_log_t& log() { return SystemBenchDevice(); }
    const std::vector<std::filesystem::path>& pictures() const { return pictures_; }

private:
    void WriteSaves()
    {
        saves::slot_directory_t& slots = saves::Slots();
        std::filesystem::create_directories(std::filesystem::path(rothmel::platform::ToHostPath(slots.SlotFileName(0))).parent_path());
        for (int slot = 0; slot < kSlotsPerPage; ++slot) {
            save_point_t point;
            set_save_caption(point.header, u"Lantern Caves, the entrance");
            set_save_text(point.header.script, "opening");
            set_save_text(point.header.label, "top");
            point.data = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0};
            if (!WriteSaveFile(slots.SlotFileName(slot), point) ||
                !slots.WriteSnapshot(slot, ThumbnailBitmap(slot), u"Lantern Caves", 0))
                throw std::runtime_error("cannot write the fixture saves");
            pictures_.push_back(root_ / ("plain" + std::to_string(slot) + ".bmp"));
            const std::vector<std::uint8_t> bitmap = ThumbnailBitmap(slot);
            std::ofstream(pictures_.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bitmap.data()), static_cast<std::streamsize>(bitmap.size()));
        }
        slots.RefreshSlotRecords(true);
    }

    std::filesystem::path root_;
    DIApplication devices_;
    std::vector<std::filesystem::path> pictures_;
};

load_page_stage_t& Stage()
{
    static load_page_stage_t stage;
    return stage;
}

void BM_LoadPageFromDisk(benchmark::State& state)
{
    load_page_stage_t& stage = Stage();
    // The menus' process with its blurred copy of the screen stays for the run, as it does while
    // the player pages through the menus: the copy is made once, when the menus open.
    const handler_handle_t keepMenusOpen = GetToplevel()->AddHandler([](HWND, UINT, WPARAM, LPARAM) { return true; });
    std::size_t draws = 0;
    for (auto _ : state) {
        OpenLoadMenu(false);
        menu2::InputStep(1.0 / 60, {});
        GetToplevel()->Draw();
        menu2::DrawStep();
        menu2::CWidgets::Instance().AdvanceFrameNumber();
        draws = stage.log().draws.size();
        CloseAllToplevelMenus();
        stage.log().Clear();
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_LoadPageFromDisk)->Unit(benchmark::kMillisecond);

struct plain_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void BM_PlainPictureQuads(benchmark::State& state)
{
    load_page_stage_t& stage = Stage();
    IDirect3DDevice9Ex* device = D3D_Device();
    for (auto _ : state) {
        // A frame starts on a cleared screen, as the menus' background starts with its clear.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        for (std::size_t i = 0; i < stage.pictures().size(); ++i) {
            const std::vector<std::uint8_t> bytes = ReadWhole(stage.pictures()[i]);
            D3DTexture* texture = nullptr;
            if (FAILED(D3D_CreateTextureFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &texture,
                                                   D3DFMT_UNKNOWN)) ||
                texture == nullptr) {
                state.SkipWithError("a picture did not decode");
                return;
            }
            device->SetTexture(0, texture->Texture2D());
            const float x = static_cast<float>(i % 2) * 640 + 40 - 0.5f;
            const float y = static_cast<float>(i / 2) * 120 + 60 - 0.5f;
            const std::array<plain_vertex_t, 4> quad{{{x, y, 0, 1, 0xFFFFFFFF, 0, 0},
                                                      {x + 192, y, 0, 1, 0xFFFFFFFF, 1, 0},
                                                      {x, y + 108, 0, 1, 0xFFFFFFFF, 0, 1},
                                                      {x + 192, y + 108, 0, 1, 0xFFFFFFFF, 1, 1}}};
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(plain_vertex_t));
            texture->Release();
        }
        stage.log().Clear();
    }
}
BENCHMARK(BM_PlainPictureQuads)->Unit(benchmark::kMillisecond);

}  // namespace
