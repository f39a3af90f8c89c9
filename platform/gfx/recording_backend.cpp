/*
 * Logs the device's calls and keeps each draw together with the state it ran with, without drawing
 * anything. State setters reach the log through the trace, which first notes the table entry they
 * name. At the next draw, TablesOf uses those notes to decide whether the last copy of the state
 * tables can be shared again. The log and the options are shared with whoever installed the
 * backend, so results can be read and failures switched on while a device is running.
 */
#include "platform/gfx/recording_backend.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/gfx/direct3d.h"

namespace rothmel::gfx {

namespace {

// Shared by the draws recorded before any state was set, and by new slots until they are filled.
const std::shared_ptr<const recorded_tables_t>& EmptyRecordedTables()
{
    static const auto empty = std::make_shared<const recorded_tables_t>();
    return empty;
}

// A table compared as one block: comparing the rows of a nested table one by one costs several
// times as much, and a draw compares its tables whenever any state changed since the last one.
template <typename Table>
bool SameRecordedTable(const Table& a, const Table& b)
{
    // memcmp would count padding bytes too; nested arrays of 32-bit integers have none, so equal
    // bytes mean equal entries.
    static_assert(std::is_trivially_copyable_v<Table>);
    return std::memcmp(a.data(), b.data(), sizeof(Table)) == 0;
}

bool SameRecordedTables(const recorded_tables_t& tables, const device_state_t& state)
{
    return SameRecordedTable(tables.render, state.render) && SameRecordedTable(tables.stage, state.stage) &&
           SameRecordedTable(tables.sampler, state.sampler);
}

// Numbers the entries of the three tables in one row, so that a noted change is a single integer.
// table_changes_t::Note builds these numbers and RecordedTableWord takes them apart; the two must
// agree.
constexpr std::size_t kRecordedStageWordsFrom = kRenderStateCount;
constexpr std::size_t kRecordedSamplerWordsFrom = kRecordedStageWordsFrom + std::size_t{kStageCount} * kStageStateCount;

// A table entry by its word number, in the copy or in the device's state alike.
template <typename Tables>
std::uint32_t RecordedTableWord(const Tables& tables, std::size_t word)
{
    if (word < kRecordedStageWordsFrom) {
        return tables.render[word];
    }
    if (word < kRecordedSamplerWordsFrom) {
        // The quotient is the stage and the remainder its state: word kRecordedStageWordsFrom + 2
        // * kStageStateCount + 5 is stage[2][5].
        const std::size_t at = word - kRecordedStageWordsFrom;
        return tables.stage[at / kStageStateCount][at % kStageStateCount];
    }
    const std::size_t at = word - kRecordedSamplerWordsFrom;
    return tables.sampler[at / kSamplerStateCount][at % kSamplerStateCount];
}

} // namespace

recorded_draw_t::recorded_draw_t() { UseTables(EmptyRecordedTables()); }

void recorded_draw_t::UseTables(const std::shared_ptr<const recorded_tables_t>& tables)
{
    if (tables == tables_) {
        return;
    }
    // The three views are plain pointers into the copy that tables_ owns. The copy is on the heap,
    // so they stay right when the list of draws grows and moves its records.
    tables_ = tables;
    render = decltype(render)(&tables_->render);
    stage = decltype(stage)(&tables_->stage);
    sampler = decltype(sampler)(&tables_->sampler);
}

// Logs the call before looking for a failure, so a call made to fail still shows in the log.
// Failures queued by FailNext go first; the rule is asked only when none of them failed the call.
HRESULT recording_log_t::Record(const char* name, std::initializer_list<std::uint64_t> args)
{
    Note(name, args);
    const recorded_call_t& call = calls.back();
    HRESULT result = D3D_OK;
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->name == call.name) {
            result = it->result;
            // With times 2 the first matching call leaves 1, and the second reaches 0 and drops
            // the entry. Erasing invalidates the iterator, so the loop must not go on after it.
            if (--it->times <= 0) {
                failures_.erase(it);
            }
            break;
        }
    }
    if (SUCCEEDED(result) && rule_) {
        result = rule_(call);
    }
    return result;
}

void recording_log_t::Note(const char* name, std::initializer_list<std::uint64_t> args)
{
    recorded_call_t& call = calls.Append();
    // A frame mostly repeats the calls of the one before: the slot holds the name already.
    if (call.name != name) {
        call.name.assign(name);
    }
    call.args.assign(args.begin(), args.end());
}

void recording_log_t::FailNext(const std::string& name, HRESULT result, int times)
{
    failures_.push_back({name, result, times});
}

// Empties the records only: queued failures and the rule stay in force. Cleared draws keep their
// table copies alive until their slots are filled again.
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

void table_changes_t::Note(const char* name, std::initializer_list<std::uint64_t> args)
{
    // Every setter is a "Set" call: the others are passed over on their first letters.
    if (name[0] != 'S' || name[1] != 'e' || name[2] != 't' || args.size() < 2) {
        return;
    }
    const char* rest = name + 3;
    const std::uint64_t* arg = args.begin();
    // An entry outside the tables is refused by the device and changes nothing.
    switch (rest[0]) {
    case 'R':
        if (std::strcmp(rest, "RenderState") == 0 && arg[0] < kRenderStateCount) {
            // Only the entry's number is noted. Kept reads the value from the device's state, so a
            // setter that failed or changed nothing does no harm.
            Add(static_cast<std::size_t>(arg[0]));
        }
        break;
    case 'T':
        if (std::strcmp(rest, "TextureStageState") == 0 && arg[0] < kStageCount && arg[1] < kStageStateCount) {
            Add(kRecordedStageWordsFrom + static_cast<std::size_t>(arg[0] * kStageStateCount + arg[1]));
        }
        break;
    case 'S': {
        if (std::strcmp(rest, "SamplerState") != 0) {
            break;
        }
        // The argument has 64 bits and SamplerSlot gets 32: without the range check 0x100000000
        // would be cut to 0 and pass for sampler 0.
        const int slot = arg[0] <= UINT32_MAX ? SamplerSlot(static_cast<std::uint32_t>(arg[0])) : -1;
        if (slot >= 0 && arg[1] < kSamplerStateCount) {
            Add(kRecordedSamplerWordsFrom + static_cast<std::size_t>(slot) * kSamplerStateCount +
                static_cast<std::size_t>(arg[1]));
        }
        break;
    }
    default: break;
    }
}

void table_changes_t::Add(std::size_t word)
{
    // There is room for 16 entries, repeats included; the 17th makes Kept answer false until the
    // next Clear. Word numbers are stored in 16 bits, so the three tables together must not pass
    // 65536 entries.
    if (count_ == words_.size()) {
        all_ = true;
        return;
    }
    words_[count_++] = static_cast<std::uint16_t>(word);
}

// The answer holds only if the copy matched the state at the last Clear, which is why TablesOf
// clears on every path out, with the matching copy in front.
bool table_changes_t::Kept(const recorded_tables_t& copy, const device_state_t& state) const
{
    if (all_) {
        return false;
    }
    for (std::size_t i = 0; i < count_; ++i) {
        if (RecordedTableWord(copy, words_[i]) != RecordedTableWord(state, words_[i])) {
            return false;
        }
    }
    return true;
}

// trace_ is built from *log_ and changes_, so the log must not be null and both members must stay
// declared before trace_.
recording_backend_t::recording_backend_t(std::shared_ptr<recording_log_t> log,
                                         std::shared_ptr<recording_options_t> options)
    : log_(std::move(log)), options_(std::move(options))
{
}

HRESULT recording_backend_t::Open(D3DPRESENT_PARAMETERS& params)
{
    // One zero is enough to replace both sizes: 1024x0 becomes 640x480.
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
        params.BackBufferWidth = 640;
        params.BackBufferHeight = 480;
    }
    return D3D_OK;
}

HRESULT recording_backend_t::Reset(const D3DPRESENT_PARAMETERS&)
{
    changes_.MarkAll(); // the device sets its default states again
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

// Tries the cheapest test first: an unchanged serial, then the noted entries against the last
// copy, then whole tables against the recent copies. The result refers to the front slot, which a
// later call may replace, so a caller that keeps it must copy the pointer.
const std::shared_ptr<const recorded_tables_t>& recording_backend_t::TablesOf(const device_state_t& state)
{
    const std::shared_ptr<const recorded_tables_t>& last = recentTables_[0];
    if (last != nullptr && state.serial == lastSerial_) {
        changes_.Clear(); // setters that set what was there
        return last;
    }
    lastSerial_ = state.serial;
    if (last != nullptr && changes_.Kept(*last, state)) {
        assert(SameRecordedTables(*last, state) && "a table changed through a call not noted");
        changes_.Clear();
        return last;
    }
    // Draws often switch between a few states (a setting changed for one draw and put back). The
    // last copy is known to differ unless the entries set since it are unknown.
    const bool lastMayHold = !changes_.Known();
    auto found = std::find_if(recentTables_.begin(), recentTables_.end(), [&](const auto& tables) {
        return tables != nullptr && (&tables != &last || lastMayHold) && SameRecordedTables(*tables, state);
    });
    if (found == recentTables_.end()) {
        auto tables = std::make_shared<recorded_tables_t>();
        tables->render = state.render;
        tables->stage = state.stage;
        tables->sampler = state.sampler;
        found = recentTables_.end() - 1;
        *found = std::move(tables);
    }
    changes_.Clear();
    // Moves the chosen copy to the front and keeps the order of the rest: with C found, A B C D
    // becomes C A B D. A new copy has taken the last slot, so the one unused for longest is
    // dropped.
    std::rotate(recentTables_.begin(), found, found + 1);
    return recentTables_[0];
}

HRESULT recording_backend_t::Draw(const device_state_t& state, const draw_call_t& call)
{
    // A slot of an earlier frame is filled again in full: its byte buffers keep their room.
    recorded_draw_t& draw = log_->draws.Append();
    draw.UseTables(TablesOf(state));
    draw.call = call;
    draw.vertices.clear();
    draw.indices.clear();
    // The record outlives the call, so the bytes are copied and the caller's pointer is cleared.
    if (call.userVertices != nullptr) {
        const std::size_t count = call.indexed ? call.numVertices : call.vertexCount;
        const auto* bytes = static_cast<const std::uint8_t*>(call.userVertices);
        draw.vertices.assign(bytes, bytes + count * call.userStride);
        draw.call.userVertices = nullptr;
    }
    if (call.userIndices != nullptr) {
        // For an indexed draw vertexCount counts indices: 6 of them take 12 bytes, or 24 in
        // D3DFMT_INDEX32.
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
    return D3D_OK;
}

// Uses Note and not Record, since there is no result through which a failure could be reported.
void recording_backend_t::CommitPass(effect_pass_t&) { log_->Note("CommitPass"); }

recording_setup_t UseRecordingBackend()
{
    recording_setup_t setup{std::make_shared<recording_log_t>(), std::make_shared<recording_options_t>()};
    // The factory keeps its own copy of the two shared pointers, so every device it makes writes
    // to the one log returned here and reads the same options.
    SetBackendFactory([setup] { return std::make_unique<recording_backend_t>(setup.log, setup.options); });
    return setup;
}

} // namespace rothmel::gfx
