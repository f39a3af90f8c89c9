/*
 * Keeps registered channels in one table and multiplies the matching ones anew whenever a factor
 * is asked for. Setting or removing a channel raises a shared flag, which
 * take_volume_channels_changed reads and clears under one lock. Applying the music factor to the
 * playing piece is left to ApplyMusicChannels.
 */
#include "sound/volume_channels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "sound/music_stream.h"
#include "sound/sound_device.h"

namespace rothmel::sound {
namespace {

struct channel_t {
    bool music = false;
    bool effect = false;
    double value = 1.0;
};

struct channel_table_t {
    std::map<std::int32_t, channel_t> channels;
    std::int32_t next_id = 1;
    bool changed = false;
};

channel_table_t& table()
{
    static channel_table_t instance;
    return instance;
}

// The member pointer picks which flag must be set. Matching channels at 0.5 and 0.4 give 0.2; with
// none the factor is 1.
double product(bool channel_t::*kind)
{
    std::lock_guard guard(SoundLock());
    double factor = 1.0;
    for (const auto& [id, channel] : table().channels)
        if (channel.*kind)
            factor *= channel.value;
    return factor;
}

}  // namespace

std::int32_t register_volume_channel(bool music, bool effect)
{
    std::lock_guard guard(SoundLock());
    channel_table_t& t = table();
    const std::int32_t id = t.next_id++;
    // The changed flag stays as it is, since a value of 1 alters no product.
    t.channels.emplace(id, channel_t{music, effect, 1.0});
    return id;
}

void set_volume_channel(std::int32_t id, double value)
{
    // A NaN would pass through the clamp and spoil every product it enters.
    if (std::isnan(value))
        return;
    std::lock_guard guard(SoundLock());
    channel_table_t& t = table();
    const auto found = t.channels.find(id);
    if (found == t.channels.end())
        return;
    const double clamped = std::clamp(value, 0.0, 1.0);
    // Compared after clamping, so 1.5 sent to a channel at 1 reports no change.
    if (found->second.value != clamped) {
        found->second.value = clamped;
        t.changed = true;
    }
}

void unregister_volume_channel(std::int32_t id)
{
    std::lock_guard guard(SoundLock());
    if (table().channels.erase(id) != 0)
        table().changed = true;
}

double music_channel_factor() { return product(&channel_t::music); }

double effect_channel_factor() { return product(&channel_t::effect); }

bool take_volume_channels_changed()
{
    std::lock_guard guard(SoundLock());
    return std::exchange(table().changed, false);
}

void send_music_volume() { ApplyMusicChannels(); }

}  // namespace rothmel::sound
