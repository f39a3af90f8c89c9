// Reference counting in the manner of the platform's interfaces: one reference after
// creation, AddRef and Release return the new count, the last Release destroys.
#pragma once
#include <atomic>
#include <cstdint>

namespace rothmel::gfx {

class ref_counted_t {
public:
    ref_counted_t(const ref_counted_t&) = delete;
    ref_counted_t& operator=(const ref_counted_t&) = delete;

    virtual std::uint32_t AddRef();
    virtual std::uint32_t Release();

protected:
    ref_counted_t() = default;
    virtual ~ref_counted_t() = default;

private:
    std::atomic<std::uint32_t> refs_{1};
};

inline std::uint32_t ref_counted_t::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

inline std::uint32_t ref_counted_t::Release()
{
    const std::uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Releases and clears an interface slot; a null slot is left alone.
template <class T>
void SafeRelease(T*& slot)
{
    if (slot != nullptr) {
        slot->Release();
        slot = nullptr;
    }
}

} // namespace rothmel::gfx
