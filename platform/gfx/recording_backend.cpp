#include "platform/gfx/recording_backend.h"

#include <algorithm>

#include "platform/gfx/direct3d.h"

namespace rothmel::gfx {

HRESULT recording_log_t::Record(recorded_call_t call)
{
    HRESULT result = D3D_OK;
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->name == call.name) {
            result = it->result;
            if (--it->times <= 0) {
                failures_.erase(it);
            }
            break;
        }
    }
    if (SUCCEEDED(result) && rule_) {
        result = rule_(call);
    }
    calls.push_back(std::move(call));
    return result;
}

void recording_log_t::FailNext(const std::string& name, HRESULT result, int times)
{
    failures_.push_back({name, result, times});
}

void recording_log_t::Clear()
{
    calls.clear();
    draws.clear();
    presents.clear();
}

std::size_t recording_log_t::Count(const std::string& name) const
{
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const recorded_call_t& c) { return c.name == name; }));
}

std::vector<recorded_call_t> recording_log_t::Calls(const std::vector<std::string>& names) const
{
    std::vector<recorded_call_t> out;
    for (const recorded_call_t& call : calls) {
        if (names.empty() || std::find(names.begin(), names.end(), call.name) != names.end()) {
            out.push_back(call);
        }
    }
    return out;
}

recording_backend_t::recording_backend_t(std::shared_ptr<recording_log_t> log,
                                         std::shared_ptr<recording_options_t> options)
    : log_(std::move(log)), options_(std::move(options))
{
}

HRESULT recording_backend_t::Open(D3DPRESENT_PARAMETERS& params)
{
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
        params.BackBufferWidth = 640;
        params.BackBufferHeight = 480;
    }
    return D3D_OK;
}

HRESULT recording_backend_t::Reset(const D3DPRESENT_PARAMETERS&)
{
    return options_->deviceLost ? D3DERR_DEVICELOST : D3D_OK;
}

HRESULT recording_backend_t::Present(IDirect3DSurface9&)
{
    if (options_->deviceLost) {
        return D3DERR_DEVICELOST;
    }
    log_->presents.emplace_back("present");
    return D3D_OK;
}

HRESULT recording_backend_t::TestCooperativeLevel() { return options_->deviceLost ? D3DERR_DEVICELOST : D3D_OK; }

void recording_backend_t::FillCaps(D3DCAPS9& caps) const
{
    FillStandardCaps(caps);
    if (options_->adjustCaps) {
        options_->adjustCaps(caps);
    }
}

std::vector<D3DDISPLAYMODE> recording_backend_t::DisplayModes() const
{
    std::vector<D3DDISPLAYMODE> modes{{640, 480, 60, D3DFMT_X8R8G8B8},
                                      {1280, 720, 60, D3DFMT_X8R8G8B8},
                                      options_->desktop};
    return modes;
}

bool recording_backend_t::SupportsFormat(D3DFORMAT format, std::uint32_t usage, D3DRESOURCETYPE type) const
{
    return options_->unsupportedFormats.count(format) == 0 && StandardFormatSupport(format, usage, type);
}

std::shared_ptr<const recorded_tables_t> recording_backend_t::TablesOf(const device_state_t& state)
{
    if (recentTables_[0] != nullptr && state.serial == lastSerial_) {
        return recentTables_[0];
    }
    lastSerial_ = state.serial;
    // Draws often switch between a few states (a setting changed for one draw and put back).
    auto same = [&](const std::shared_ptr<const recorded_tables_t>& tables) {
        return tables != nullptr && tables->render == state.render && tables->stage == state.stage &&
               tables->sampler == state.sampler;
    };
    auto found = std::find_if(recentTables_.begin(), recentTables_.end(), same);
    if (found == recentTables_.end()) {
        auto tables = std::make_shared<recorded_tables_t>();
        tables->render = state.render;
        tables->stage = state.stage;
        tables->sampler = state.sampler;
        found = recentTables_.end() - 1;
        *found = std::move(tables);
    }
    std::rotate(recentTables_.begin(), found, found + 1);
    return recentTables_[0];
}

HRESULT recording_backend_t::Draw(const device_state_t& state, const draw_call_t& call)
{
    recorded_draw_t draw(TablesOf(state));
    draw.call = call;
    if (call.userVertices != nullptr) {
        const std::size_t count = call.indexed ? call.numVertices : call.vertexCount;
        const auto* bytes = static_cast<const std::uint8_t*>(call.userVertices);
        draw.vertices.assign(bytes, bytes + count * call.userStride);
        draw.call.userVertices = nullptr;
    }
    if (call.userIndices != nullptr) {
        const std::size_t size = call.vertexCount * (call.userIndexFormat == D3DFMT_INDEX32 ? 4 : 2);
        const auto* bytes = static_cast<const std::uint8_t*>(call.userIndices);
        draw.indices.assign(bytes, bytes + size);
        draw.call.userIndices = nullptr;
    }
    draw.call.elements = nullptr;
    draw.fvf = state.fvf;
    draw.textures = state.textures;
    draw.renderTargets = state.renderTargets;
    draw.stream0 = state.streams[0].buffer;
    draw.world = state.world[0];
    draw.view = state.view;
    draw.projection = state.projection;
    draw.viewport = state.viewport;
    log_->draws.push_back(std::move(draw));
    return D3D_OK;
}

void recording_backend_t::CommitPass(effect_pass_t&) { log_->calls.push_back({"CommitPass", {}}); }

recording_setup_t UseRecordingBackend()
{
    recording_setup_t setup{std::make_shared<recording_log_t>(), std::make_shared<recording_options_t>()};
    SetBackendFactory([setup] { return std::make_unique<recording_backend_t>(setup.log, setup.options); });
    return setup;
}

} // namespace rothmel::gfx
