// A backend that draws nothing: the device keeps its state and CPU copies as usual, and the
// backend records every device call and every draw with the state it used. Tests install it
// to check call sequences and to make chosen calls fail.
#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gfx/backend.h"

namespace rothmel::gfx {

// The render, stage and sampler tables of a draw, the bulk of its state: draws in a row share
// one copy while none of them changes, so recording a draw costs no more than the draw.
struct recorded_tables_t {
    std::array<std::uint32_t, kRenderStateCount> render{};
    std::array<std::array<std::uint32_t, kStageStateCount>, kStageCount> stage{};
    std::array<std::array<std::uint32_t, kSamplerStateCount>, kSamplerCount> sampler{};
};

// One table of a shared copy, read as the table itself. The draw holding it keeps the copy alive.
template <typename Table>
class shared_table_t {
public:
    explicit shared_table_t(const Table* table) : table_(table) {}
    const auto& operator[](std::size_t at) const { return (*table_)[at]; }
    operator const Table&() const { return *table_; }
    auto begin() const { return table_->begin(); }
    auto end() const { return table_->end(); }

private:
    const Table* table_;
};

// A draw with copies of its vertex and index bytes and of the state it ran with.
struct recorded_draw_t {
    recorded_draw_t();
    // Points the tables at another copy.
    void UseTables(const std::shared_ptr<const recorded_tables_t>& tables);

    draw_call_t call;
    std::vector<std::uint8_t> vertices; // user vertices (the *UP calls), from vertex 0 on
    std::vector<std::uint8_t> indices;  // user indices
    std::uint32_t fvf = 0;
    shared_table_t<std::array<std::uint32_t, kRenderStateCount>> render{nullptr};
    shared_table_t<std::array<std::array<std::uint32_t, kStageStateCount>, kStageCount>> stage{nullptr};
    shared_table_t<std::array<std::array<std::uint32_t, kSamplerStateCount>, kSamplerCount>> sampler{nullptr};
    std::array<IDirect3DBaseTexture9*, kSamplerCount> textures{}; // identities only, no references
    std::array<IDirect3DSurface9*, kRenderTargetCount> renderTargets{};
    IDirect3DVertexBuffer9* stream0 = nullptr;
    D3DMATRIX world{};
    D3DMATRIX view{};
    D3DMATRIX projection{};
    D3DVIEWPORT9 viewport{};

private:
    std::shared_ptr<const recorded_tables_t> tables_; // what render, stage and sampler point into
};

// The calls or draws of a log, read as a vector. A clear keeps the records' storage, so that the
// frames after the first record into it again (strings and byte buffers included) instead of
// allocating for every call and draw.
template <typename Record>
class recorded_list_t {
public:
    using value_type = Record;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<Record>::const_iterator;
    using iterator = const_iterator;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Record& operator[](std::size_t at) const { return records_[at]; }
    const Record& at(std::size_t at) const
    {
        if (at >= count_) throw std::out_of_range("recorded_list_t::at");
        return records_[at];
    }
    const Record& front() const { return records_[0]; }
    const Record& back() const { return records_[count_ - 1]; }
    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.begin() + static_cast<std::ptrdiff_t>(count_); }
    void clear() { count_ = 0; }
    operator std::vector<Record>() const { return {begin(), end()}; }

    // The slot of a new last record: a cleared one with its old contents, which the caller
    // overwrites in full, or a new one.
    Record& Append()
    {
        if (count_ == records_.size()) records_.emplace_back();
        return records_[count_++];
    }

private:
    std::vector<Record> records_;
    std::size_t count_ = 0;
};

class recording_log_t final : public call_trace_t {
public:
    HRESULT Record(const char* name, std::initializer_list<std::uint64_t> args) override;
    // Keeps a call that no failure rule applies to.
    void Note(const char* name, std::initializer_list<std::uint64_t> args = {});

    // Makes the next `times` calls of that name fail with the result.
    void FailNext(const std::string& name, HRESULT result, int times = 1);
    // Makes every call for which the rule returns a failure fail with it.
    void FailWhen(std::function<HRESULT(const recorded_call_t&)> rule) { rule_ = std::move(rule); }
    void Clear();

    std::size_t Count(const std::string& name) const;
    // The calls of the given names, in order (all calls for an empty list).
    std::vector<recorded_call_t> Calls(const std::vector<std::string>& names = {}) const;

    recorded_list_t<recorded_call_t> calls;
    recorded_list_t<recorded_draw_t> draws;
    std::vector<std::string> presents; // one entry per present

private:
    struct failure_t {
        std::string name;
        HRESULT result;
        int times;
    };
    std::vector<failure_t> failures_;
    std::function<HRESULT(const recorded_call_t&)> rule_;
};

struct recording_options_t {
    bool deviceLost = false;               // the device reports D3DERR_DEVICELOST
    std::set<D3DFORMAT> unsupportedFormats; // fail format checks and creation
    std::function<void(D3DCAPS9&)> adjustCaps;
    D3DDISPLAYMODE desktop{1920, 1080, 60, D3DFMT_X8R8G8B8};
    adapter_info_t adapter{"recording", "Recording device", 0, 0, 0, 256u << 20};
};

// The table entries the device's state setters named since the last draw. A draw after other
// changes only (textures, transforms, formats) keeps the last draw's copy of the tables without
// comparing them, and one after setters compares the named entries alone: the setters are the
// only calls that change the tables, bar a reset, after which anything may differ.
class table_changes_t {
public:
    // Notes the entry a call names when it is a render, stage or sampler state setter.
    void Note(const char* name, std::initializer_list<std::uint64_t> args);
    void MarkAll() { all_ = true; }
    // Whether the entries are known (not too many of them, no reset among them).
    bool Known() const { return !all_; }
    void Clear()
    {
        count_ = 0;
        all_ = false;
    }
    // Whether the state's tables equal the copy at the noted entries; at all of them when they
    // equalled it everywhere else at the last clear.
    bool Kept(const recorded_tables_t& copy, const device_state_t& state) const;

private:
    void Add(std::size_t word);

    std::array<std::uint16_t, 16> words_{}; // entries as word numbers: render, then stage, then sampler
    std::size_t count_ = 0;
    bool all_ = false;
};

// Hands the device's calls to the log and their table entries to the backend's changes.
class recording_trace_t final : public call_trace_t {
public:
    recording_trace_t(recording_log_t& log, table_changes_t& changes) : log_(log), changes_(changes) {}
    HRESULT Record(const char* name, std::initializer_list<std::uint64_t> args) override
    {
        changes_.Note(name, args);
        return log_.Record(name, args);
    }

private:
    recording_log_t& log_;
    table_changes_t& changes_;
};

class recording_backend_t final : public backend_t {
public:
    recording_backend_t(std::shared_ptr<recording_log_t> log, std::shared_ptr<recording_options_t> options);

    const char* name() const override { return "recording"; }
    bool HasGpu() const override { return false; }
    call_trace_t* Trace() override { return &trace_; }

    HRESULT Open(D3DPRESENT_PARAMETERS& params) override;
    HRESULT Reset(const D3DPRESENT_PARAMETERS& params) override;
    HRESULT Present(IDirect3DSurface9& backBuffer) override;
    HRESULT TestCooperativeLevel() override;
    void FillCaps(D3DCAPS9& caps) const override;
    adapter_info_t AdapterInfo() const override { return options_->adapter; }
    D3DDISPLAYMODE DesktopMode() const override { return options_->desktop; }
    std::vector<D3DDISPLAYMODE> DisplayModes() const override;
    bool SupportsFormat(D3DFORMAT format, std::uint32_t usage, D3DRESOURCETYPE type) const override;

    bool Download(pixel_store_t&, std::uint32_t) override { return false; }
    bool Fill(pixel_store_t&, std::uint32_t, const RECT&, D3DCOLOR) override { return false; }
    bool Copy(pixel_store_t&, std::uint32_t, const RECT&, pixel_store_t&, std::uint32_t, const RECT&,
              D3DTEXTUREFILTERTYPE) override
    {
        return false;
    }
    void ReleaseNative(std::unique_ptr<native_object_t>) override {}

    HRESULT Clear(const device_state_t&, const std::vector<RECT>&, std::uint32_t, D3DCOLOR, float,
                  std::uint32_t) override
    {
        return D3D_OK;
    }
    HRESULT Draw(const device_state_t& state, const draw_call_t& call) override;

    HRESULT PreparePass(effect_pass_t&, std::string&) override { return D3D_OK; }
    void CommitPass(effect_pass_t& pass) override;

private:
    // The tables of the state: a recent copy again when they are the same.
    const std::shared_ptr<const recorded_tables_t>& TablesOf(const device_state_t& state);

    std::shared_ptr<recording_log_t> log_;
    std::shared_ptr<recording_options_t> options_;
    table_changes_t changes_;
    recording_trace_t trace_{*log_, changes_};
    std::array<std::shared_ptr<const recorded_tables_t>, 4> recentTables_; // the latest first
    std::uint64_t lastSerial_ = 0;
};

struct recording_setup_t {
    std::shared_ptr<recording_log_t> log;
    std::shared_ptr<recording_options_t> options;
};

// Makes new devices record: every device made from now on reports to the returned log.
recording_setup_t UseRecordingBackend();

} // namespace rothmel::gfx
