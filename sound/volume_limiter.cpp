/*
 * Keeps limiters in a locked table and caches the smallest factor of each scale in atomics. Adding
 * or removing a limiter marks the cache dirty, and GetVolumeFactors rebuilds it on the next call.
 * The factor getters only read the cache, so GetVolumeFactors has to run before them, as the two
 * volume functions at the end do.
 */
#include "sound/volume_limiter.h"

#include "sound/sound_levels.h"
#include "sound/volume_law.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace {

struct limiter_t {
    double factor;
    volume_scales_t scales;
};

struct limiter_table_t {
    std::mutex lock;
    std::map<std::uint32_t, limiter_t> limiters;
    std::uint32_t lastId = 0;
    std::atomic<bool> dirty{false};
    // The cached result, written under the lock and read without it.
    std::atomic<double> factorA{1.0};
    std::atomic<double> factorB{1.0};
    std::atomic<std::uint8_t> duckA{0};
    std::atomic<std::uint8_t> duckB{0};
};

limiter_table_t& Table()
{
    static limiter_table_t table;
    return table;
}

// Limiters do not multiply: 0.3 and 0.6 on the same scale give 0.3. The start value of 1 is the
// result when none applies.
double Smallest(const std::map<std::uint32_t, limiter_t>& limiters, bool scaleB)
{
    double smallest = 1.0;
    for (const auto& [id, limiter] : limiters) {
        const std::uint8_t applies = scaleB ? limiter.scales.scaleB : limiter.scales.scaleA;
        if (applies != 0) {
            smallest = std::min(smallest, limiter.factor);
        }
    }
    return smallest;
}

}  // namespace

std::uint32_t AddVolumeLimiter(double factor, volume_scales_t scales)
{
    if (std::isnan(factor)) {
        return 0;
    }
    factor = std::clamp(factor, 0.0, 1.0);
    limiter_table_t& table = Table();
    std::lock_guard guard(table.lock);
    std::uint32_t id = table.lastId + 1;
    // When the counter wraps it skips 0, which stands for no limiter in both the return value and
    // the handle.
    if (id == 0) {
        id = 1;
    }
    table.lastId = id;
    table.limiters[id] = {factor, scales};
    // A factor of 1 cannot lower the minimum, so the cache stays valid.
    if (factor < 1.0) {
        table.dirty = true;
    }
    return id;
}

void RemoveVolumeLimiter(volume_limiter_handle_t& handle)
{
    if (handle.id == 0) {
        return;
    }
    limiter_table_t& table = Table();
    std::lock_guard guard(table.lock);
    // The handle keeps its id; a repeated call finds no entry and leaves the cache alone.
    if (table.limiters.erase(handle.id) != 0) {
        table.dirty = true;
    }
}

volume_ducking_t GetVolumeFactors()
{
    limiter_table_t& table = Table();
    if (table.dirty) {
        std::lock_guard guard(table.lock);
        double a = 1.0;
        double b = 1.0;
        if (!table.limiters.empty()) {
            a = Smallest(table.limiters, false);
            b = Smallest(table.limiters, true);
        }
        table.factorA = a;
        table.factorB = b;
        table.duckA = a < 1.0 ? 1 : 0;
        table.duckB = b < 1.0 ? 1 : 0;
        // Cleared while the lock is still held, so a limiter added right afterwards marks the
        // cache dirty again and is not missed.
        table.dirty = false;
    }
    return {table.duckA, table.duckB};
}

double GetVolumeFactorA()
{
    return Table().factorA;
}

double GetVolumeFactorB()
{
    return Table().factorB;
}

std::int32_t GetEffectiveVolume()
{
    const std::int32_t value = musicLevel;
    if (GetVolumeFactors().duckA == 0) {
        return value;
    }
    const double v = std::clamp(value / 10000.0, 0.0, 1.0);
    // A level of 8000 under a factor of 0.5 becomes 4000.
    const double scaled = std::trunc(v * GetVolumeFactorA() * 10000.0);
    return static_cast<std::int32_t>(std::clamp(scaled, 0.0, 10000.0));
}

std::int32_t ApplyMasterVolume(std::int32_t attenuation)
{
    if (GetVolumeFactors().duckB == 0) {
        return attenuation;
    }
    // The factor applies to linear loudness, so the value is converted there and back: 10000 under
    // a factor of 0.5 becomes linear 1, then 0.5, then 9001.
    const double linear = AttenuationToLinear(attenuation - 10000.0);
    return VolumeToAttenuation(GetVolumeFactorB() * linear);
}
