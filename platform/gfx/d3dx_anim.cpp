/*
 * Plays keyframed animations and blends them into matrices owned by the caller. Sets are built
 * from key lists or from a compressed buffer; sampling and the period both rely on those lists
 * being in time order. A controller shares sets by reference count and gives each track its own
 * position, speed and weight. AdvanceTime drives the work in a fixed order: due track events, then
 * track positions with their callback keys, then the clock, and finally the output matrices. Sets
 * have to be registered before frames are, because a frame becomes an output only when a
 * registered set animates its name.
 */
#include "platform/gfx/d3dx_anim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/gfx_log.h"
#include "platform/gfx/xfile/xfile_hierarchy.h"

using namespace rothmel::gfx;

namespace {

// Keyed transitions run linearly; any other curve is refused rather than run as a straight line.
bool Linear(const char* call, D3DXTRANSITION_TYPE transition)
{
    if (transition == D3DXTRANSITION_LINEAR) {
        return true;
    }
    rothmel::gfx::LogLine("%s: transition %u is not supported; only linear transitions are keyed", call,
                          static_cast<unsigned>(transition));
    return false;
}

// Callback keys a window of time fires at most once per loop; a larger step stops here.
constexpr int kMaxLoopsPerStep = 64;

// Blends the two keys around a tick time. Outside the keyed range the end values hold, with no
// extrapolation, and an empty list gives the fallback. The binary search needs ascending times.
// With keys at 0 and 10 and ticks at 2.5, a is the key at 0, b the key at 10 and t is 0.25.
template <class Key, class Value, class Blend>
Value Sample(const std::vector<Key>& keys, double ticks, Value fallback, Blend blend)
{
    if (keys.empty()) {
        return fallback;
    }
    if (ticks <= keys.front().Time) {
        return keys.front().Value;
    }
    if (ticks >= keys.back().Time) {
        return keys.back().Value;
    }
    // The early returns leave ticks strictly between the first and last time, so next is neither
    // begin nor end and both dereferences below hold. Keys with equal times are passed together,
    // so a is the last of them and the value jumps there.
    const auto next = std::upper_bound(keys.begin(), keys.end(), ticks,
                                       [](double t, const Key& key) { return t < key.Time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.Time - a.Time;
    const float t = span > 0 ? static_cast<float>((ticks - a.Time) / span) : 0.0f;
    return blend(a.Value, b.Value, t);
}

// Appends values in the machine's own byte order and struct layout, so byte_source_t has to run
// with the same layouts to read them back.
class byte_writer_t {
public:
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void Raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    std::vector<std::uint8_t> bytes;
};

// Bounds-checked reader over memory it does not own. A read that does not fit fails without moving
// on or touching the output.
class byte_source_t {
public:
    byte_source_t(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Raw(void* out, std::size_t size)
    {
        // at_ never exceeds size_, so this subtraction cannot wrap, whereas at_ + size could for a
        // huge size.
        if (size_ - at_ < size) {
            return false;
        }
        // An empty vector may hand over a null pointer, which memcpy must not get even for zero
        // bytes.
        if (size == 0) {
            return true;
        }
        std::memcpy(out, data_ + at_, size);
        at_ += size;
        return true;
    }
    bool U32(std::uint32_t& v) { return Raw(&v, 4); }
    std::size_t left() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

template <class Key>
void WriteKeys(byte_writer_t& out, const std::vector<Key>& keys)
{
    out.U32(static_cast<std::uint32_t>(keys.size()));
    out.Raw(keys.data(), keys.size() * sizeof(Key));
}

template <class Key>
bool ReadKeys(byte_source_t& in, std::vector<Key>& keys)
{
    std::uint32_t count = 0;
    // Dividing the bytes left by the key size bounds the count before anything is allocated. With
    // 40 bytes left and 16-byte keys the limit is 2, so a count of 3 is refused.
    if (!in.U32(count) || count > in.left() / sizeof(Key)) {
        return false;
    }
    keys.resize(count);
    return in.Raw(keys.data(), count * sizeof(Key));
}

} // namespace

// Creates a set with no animations yet; numAnimations is only the ceiling that
// RegisterAnimationSRTKeys checks. callbackKeys may be null when its count is zero.
HRESULT D3DXCreateKeyframedAnimationSet(const char* name, double ticksPerSecond, D3DXPLAYBACK_TYPE playback,
                                        std::uint32_t numAnimations, std::uint32_t numCallbackKeys,
                                        const D3DXKEY_CALLBACK* callbackKeys, ID3DXAnimationSet** set)
{
    // The tick rate is a divisor in GetPeriod and FireCallbacks, so zero is refused here.
    if (set == nullptr || ticksPerSecond <= 0 || (numCallbackKeys != 0 && callbackKeys == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    auto* made = new ID3DXAnimationSet();
    made->name_ = name != nullptr ? name : "";
    made->ticksPerSecond_ = ticksPerSecond;
    made->playback_ = playback;
    made->maxAnimations_ = numAnimations;
    made->callbacks_.assign(callbackKeys, callbackKeys + numCallbackKeys);
    // FireCallbacks walks the keys in list order, so they are put in time order once. The stable
    // sort keeps the given order for keys that share a time.
    std::stable_sort(made->callbacks_.begin(), made->callbacks_.end(),
                     [](const D3DXKEY_CALLBACK& a, const D3DXKEY_CALLBACK& b) { return a.Time < b.Time; });
    *set = made;
    return D3D_OK;
}

// Rebuilds a set from the bytes Compress wrote. The buffer holds just the animations, so name,
// tick rate, playback type and callback keys have to be passed in again. Parsing goes into a local
// vector first, so invalid data leaves *set unchanged.
HRESULT D3DXCreateCompressedAnimationSet(const char* name, double ticksPerSecond, D3DXPLAYBACK_TYPE playback,
                                         ID3DXBuffer* compressedData, std::uint32_t numCallbackKeys,
                                         const D3DXKEY_CALLBACK* callbackKeys, ID3DXAnimationSet** set)
{
    if (compressedData == nullptr || set == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    byte_source_t in(static_cast<const std::uint8_t*>(compressedData->GetBufferPointer()),
                     compressedData->GetBufferSize());
    std::uint32_t count = 0;
    // An animation takes at least 16 bytes, four 32-bit counts for name, scale, rotation and
    // translation, even when all are empty. A larger count cannot be met by the data and is
    // refused before the vector is sized by it.
    if (!in.U32(count) || count > in.left() / 16) {
        return D3DXERR_INVALIDDATA;
    }
    std::vector<ID3DXAnimationSet::animation_t> animations(count);
    for (auto& animation : animations) {
        std::uint32_t length = 0;
        if (!in.U32(length) || length > in.left()) {
            return D3DXERR_INVALIDDATA;
        }
        animation.name.resize(length);
        in.Raw(animation.name.data(), length);
        // The order has to match Compress. Keys are not sorted again, as Compress writes them from
        // lists already in time order.
        if (!ReadKeys(in, animation.scale) || !ReadKeys(in, animation.rotation) ||
            !ReadKeys(in, animation.translation)) {
            return D3DXERR_INVALIDDATA;
        }
    }
    // The keyframed factory checks the remaining arguments, such as the tick rate. Marking the set
    // compressed afterwards closes it to RegisterAnimationSRTKeys.
    const HRESULT hr =
        D3DXCreateKeyframedAnimationSet(name, ticksPerSecond, playback, count, numCallbackKeys, callbackKeys, set);
    if (SUCCEEDED(hr)) {
        (*set)->animations_ = std::move(animations);
        (*set)->compressed_ = true;
    }
    return hr;
}

// The period in seconds is the latest last key of any list divided by the tick rate: a last key at
// 9600 with 4800 ticks per second gives 2. Callback keys do not extend it, and a set without keys
// gives 0. Each call walks all animations again.
double ID3DXAnimationSet::GetPeriod() const
{
    float last = 0;
    for (const animation_t& a : animations_) {
        last = std::max({last, a.scale.empty() ? 0.0f : a.scale.back().Time,
                         a.rotation.empty() ? 0.0f : a.rotation.back().Time,
                         a.translation.empty() ? 0.0f : a.translation.back().Time});
    }
    return last / ticksPerSecond_;
}

// Folds an unbounded position in seconds into the range 0 to period. For a period of 2, looping
// turns 5 into 1, ping-pong turns 3 into 1 because it is on the way back, and playing once holds 5
// at 2.
double ID3DXAnimationSet::GetPeriodicPosition(double position) const
{
    const double period = GetPeriod();
    // With no length there is nothing to wrap, and fmod by zero would give NaN.
    if (period <= 0) {
        return 0;
    }
    switch (playback_) {
    case D3DXPLAY_ONCE: return std::clamp(position, 0.0, period);
    case D3DXPLAY_PINGPONG: {
        double m = std::fmod(position, 2 * period);
        // fmod keeps the sign of the position, so a negative remainder is moved up by one cycle:
        // with a period of 2, -1 becomes 3 and then folds to 1.
        m = m < 0 ? m + 2 * period : m;
        return m > period ? 2 * period - m : m;
    }
    default: {
        const double m = std::fmod(position, period);
        return m < 0 ? m + period : m;
    }
    }
}

// The returned pointer leads into the set's own string. It can go stale when another animation is
// registered, since the vector may move its elements, and when the set is destroyed.
HRESULT ID3DXAnimationSet::GetAnimationNameByIndex(std::uint32_t index, const char** name) const
{
    if (index >= animations_.size() || name == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *name = animations_[index].name.c_str();
    return D3D_OK;
}

// Looks for an exact, case-sensitive match; with duplicate names the first one registered wins.
// Null arguments keep the loop from starting and end as not found.
HRESULT ID3DXAnimationSet::GetAnimationIndexByName(const char* name, std::uint32_t* index) const
{
    for (std::uint32_t i = 0; name != nullptr && index != nullptr && i < animations_.size(); ++i) {
        if (animations_[i].name == name) {
            *index = i;
            return D3D_OK;
        }
    }
    return D3DERR_NOTFOUND;
}

// Samples one animation at a position in seconds that is expected to be folded by
// GetPeriodicPosition already. An output pointer may be null to skip that part. A missing key list
// yields the neutral value: scale 1, translation 0 or the identity rotation.
HRESULT ID3DXAnimationSet::GetSRT(double periodicPosition, std::uint32_t animation, D3DXVECTOR3* scale,
                                  D3DXQUATERNION* rotation, D3DXVECTOR3* translation) const
{
    if (animation >= animations_.size()) {
        return D3DERR_INVALIDCALL;
    }
    const animation_t& a = animations_[animation];
    const double ticks = periodicPosition * ticksPerSecond_;
    const auto lerp = [](const D3DXVECTOR3& x, const D3DXVECTOR3& y, float t) { return x + (y - x) * t; };
    if (scale != nullptr) {
        *scale = Sample(a.scale, ticks, D3DXVECTOR3(1, 1, 1), lerp);
    }
    if (translation != nullptr) {
        *translation = Sample(a.translation, ticks, D3DXVECTOR3(0, 0, 0), lerp);
    }
    if (rotation != nullptr) {
        *rotation = Sample(a.rotation, ticks, D3DXQUATERNION(0, 0, 0, 1),
                           [](const D3DXQUATERNION& x, const D3DXQUATERNION& y, float t) {
                               D3DXQUATERNION q;
                               D3DXQuaternionSlerp(&q, &x, &y, t);
                               return q;
                           });
    }
    return D3D_OK;
}

// keys needs room for GetNumCallbackKeys entries. Times come out in ticks and in ascending order,
// which may differ from the order they were given in.
HRESULT ID3DXAnimationSet::GetCallbackKeys(D3DXKEY_CALLBACK* keys) const
{
    if (keys == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::copy(callbacks_.begin(), callbacks_.end(), keys);
    return D3D_OK;
}

// Copies and sorts the key lists, so callers may pass keys in any order and free their arrays
// afterwards. A null list is accepted with a zero count. Duplicate names are not refused, but the
// later animation can then be reached by index only.
HRESULT ID3DXAnimationSet::RegisterAnimationSRTKeys(const char* name, std::uint32_t scaleKeys,
                                                    std::uint32_t rotationKeys, std::uint32_t translationKeys,
                                                    const D3DXKEY_VECTOR3* scale, const D3DXKEY_QUATERNION* rotation,
                                                    const D3DXKEY_VECTOR3* translation, std::uint32_t* index)
{
    if (compressed_ || name == nullptr || animations_.size() >= maxAnimations_ ||
        (scaleKeys != 0 && scale == nullptr) || (rotationKeys != 0 && rotation == nullptr) ||
        (translationKeys != 0 && translation == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    animation_t animation;
    animation.name = name;
    animation.scale.assign(scale, scale + scaleKeys);
    animation.rotation.assign(rotation, rotation + rotationKeys);
    animation.translation.assign(translation, translation + translationKeys);
    const auto byTime = [](const auto& a, const auto& b) { return a.Time < b.Time; };
    std::stable_sort(animation.scale.begin(), animation.scale.end(), byTime);
    std::stable_sort(animation.rotation.begin(), animation.rotation.end(), byTime);
    std::stable_sort(animation.translation.begin(), animation.translation.end(), byTime);
    animations_.push_back(std::move(animation));
    if (index != nullptr) {
        *index = static_cast<std::uint32_t>(animations_.size() - 1);
    }
    return D3D_OK;
}

// Writes the animation count, then for each animation its name length, name bytes and three key
// lists. Keys are stored in full; the unnamed arguments have no effect.
// D3DXCreateCompressedAnimationSet reads the same sequence, so both have to change together.
HRESULT ID3DXAnimationSet::Compress(std::uint32_t, float, const void*, ID3DXBuffer** compressed) const
{
    if (compressed_ || compressed == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    byte_writer_t out;
    out.U32(static_cast<std::uint32_t>(animations_.size()));
    for (const animation_t& a : animations_) {
        out.U32(static_cast<std::uint32_t>(a.name.size()));
        out.Raw(a.name.data(), a.name.size());
        WriteKeys(out, a.scale);
        WriteKeys(out, a.rotation);
        WriteKeys(out, a.translation);
    }
    *compressed = new ID3DXBuffer(std::move(out.bytes));
    return D3D_OK;
}

HRESULT ID3DXAnimationSet::GetCompressedData(ID3DXBuffer** compressed) const
{
    if (!compressed_ || compressed == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    ID3DXAnimationSet& self = const_cast<ID3DXAnimationSet&>(*this);
    // Compress refuses compressed sets, so the flag is lowered for the call and raised again
    // before returning, whichever result came back.
    self.compressed_ = false;
    const HRESULT hr = Compress(0, 0, nullptr, compressed);
    self.compressed_ = true;
    return hr;
}

// The track count is fixed here at 1 to 64 and tracks_ is not resized later, so references to
// tracks stay valid for the controller's life. The other limits are checked as things are added.
HRESULT D3DXCreateAnimationController(std::uint32_t maxOutputs, std::uint32_t maxSets, std::uint32_t maxTracks,
                                      std::uint32_t maxEvents, ID3DXAnimationController** controller)
{
    if (controller == nullptr || maxTracks == 0 || maxTracks > 64) {
        return D3DERR_INVALIDCALL;
    }
    auto* made = new ID3DXAnimationController();
    made->maxOutputs_ = maxOutputs;
    made->maxSets_ = maxSets;
    made->maxEvents_ = maxEvents;
    made->tracks_.resize(maxTracks);
    *controller = made;
    return D3D_OK;
}

// Tracks hold references of their own, so a set that is registered and also plays on two tracks is
// released three times here.
ID3DXAnimationController::~ID3DXAnimationController()
{
    for (track_t& track : tracks_) {
        SafeRelease(track.set);
    }
    for (ID3DXAnimationSet* set : sets_) {
        set->Release();
    }
}

// Keeps a copy of the name and the bare matrix pointer, which has to stay valid as long as
// AdvanceTime may run. The matrix is required; the separate scale, rotation and translation
// targets are ignored.
HRESULT ID3DXAnimationController::RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3*,
                                                          D3DXQUATERNION*, D3DXVECTOR3*)
{
    if (name == nullptr || matrix == nullptr || outputs_.size() >= maxOutputs_) {
        return D3DERR_INVALIDCALL;
    }
    outputs_.push_back({name, matrix});
    return D3D_OK;
}

// Takes one reference per registered set. A second registration of the same set fails and takes
// none.
HRESULT ID3DXAnimationController::RegisterAnimationSet(ID3DXAnimationSet* set)
{
    if (set == nullptr || sets_.size() >= maxSets_ || std::find(sets_.begin(), sets_.end(), set) != sets_.end()) {
        return D3DERR_INVALIDCALL;
    }
    set->AddRef();
    sets_.push_back(set);
    return D3D_OK;
}

HRESULT ID3DXAnimationController::UnregisterAnimationSet(ID3DXAnimationSet* set)
{
    const auto found = std::find(sets_.begin(), sets_.end(), set);
    if (found == sets_.end()) {
        return D3DERR_INVALIDCALL;
    }
    // Tracks let go first, while sets_ still holds its own reference, so the set is alive until
    // the Release below.
    for (track_t& track : tracks_) {
        if (track.set == set) {
            SafeRelease(track.set);
        }
    }
    sets_.erase(found);
    set->Release();
    return D3D_OK;
}

HRESULT ID3DXAnimationController::GetAnimationSet(std::uint32_t index, ID3DXAnimationSet** set) const
{
    if (set == nullptr || index >= sets_.size()) {
        return D3DERR_INVALIDCALL;
    }
    sets_[index]->AddRef();
    *set = sets_[index];
    return D3D_OK;
}

// The first set with this name wins. The match goes through GetAnimationSet, so the caller
// receives a reference to release, and a null set is rejected there.
HRESULT ID3DXAnimationController::GetAnimationSetByName(const char* name, ID3DXAnimationSet** set) const
{
    for (std::uint32_t i = 0; name != nullptr && i < sets_.size(); ++i) {
        if (std::strcmp(sets_[i]->GetName(), name) == 0) {
            return GetAnimationSet(i, set);
        }
    }
    return D3DERR_NOTFOUND;
}

// Applies the events that are due by now, in the order they were keyed rather than by start time.
// Enable and position act at once and are removed; speed and weight ramps stay listed until they
// reach their target.
void ID3DXAnimationController::RunEvents(track_t& track, double now)
{
    for (auto it = track.events.begin(); it != track.events.end();) {
        event_t& e = *it;
        if (e.start > now) {
            ++it;
            continue;
        }
        bool done = true;
        switch (e.kind) {
        case event_kind::enable: track.desc.Enable = e.value != 0; break;
        case event_kind::position: track.desc.Position = e.value; break;
        case event_kind::speed:
        case event_kind::weight: {
            float& value = e.kind == event_kind::speed ? track.desc.Speed : track.desc.Weight;
            // A ramp starts from the value the track has when the event first runs, not from the
            // one it had when keyed, so ramps keyed one after another join up.
            if (!e.begun) {
                e.from = value;
                e.begun = true;
            }
            // A ramp from 0 to 1 that starts at 2 and lasts 4 has t and value at 0.25 when now is
            // 3. The cap makes a step past the end land on the target, and a zero duration jumps
            // there.
            const double t = e.duration > 0 ? std::min(1.0, (now - e.start) / e.duration) : 1.0;
            value = static_cast<float>(e.from + (e.value - e.from) * t);
            done = t >= 1.0;
            break;
        }
        }
        it = done ? track.events.erase(it) : it + 1;
    }
}

// Reports the callback keys passed between two unfolded track positions in seconds. The window
// includes from but not to, so consecutive steps neither repeat nor miss a key on their border.
// Nothing fires when the track stands still or runs backwards.
void ID3DXAnimationController::FireCallbacks(std::uint32_t index, const track_t& track, double from, double to,
                                             ID3DXAnimationCallbackHandler* handler) const
{
    ID3DXAnimationSet* set = track.set;
    const double period = set->GetPeriod();
    if (handler == nullptr || to <= from || set->callbacks().empty()) {
        return;
    }
    // The handler may take this set off its track; the extra reference keeps it alive until the
    // loops end.
    set->AddRef();
    const std::vector<D3DXKEY_CALLBACK> keys = set->callbacks();
    const double tps = set->GetSourceTicksPerSecond();
    const auto fire = [&](double at, void* data) {
        if (at >= from && at < to) {
            handler->HandleCallback(index, data);
        }
    };
    // Playing once passes a key a single time, so no cycle offset is added. A zero period also
    // goes here, as it would be a divisor of zero below.
    if (set->GetPlaybackType() == D3DXPLAY_ONCE || period <= 0) {
        for (const D3DXKEY_CALLBACK& key : keys) {
            fire(key.Time / tps, key.pCallbackData);
        }
    } else {
        const bool pingpong = set->GetPlaybackType() == D3DXPLAY_PINGPONG;
        const double cycle = pingpong ? 2 * period : period;
        // The cycles touched by the window are visited and key times shifted into them. Looping
        // with a period of 2 and a window from 1.5 to 4.5 checks cycles 0 to 2; a key at 0.5 fires
        // at 2.5, while 4.5 is left to the next step.
        const double first = std::floor(from / cycle);
        const double last = std::min(std::floor(to / cycle), first + kMaxLoopsPerStep);
        for (double n = first; n <= last; ++n) {
            for (const D3DXKEY_CALLBACK& key : keys) {
                fire(n * cycle + key.Time / tps, key.pCallbackData);
            }
            // Coming back, keys are passed again, except those at the turning points: the end
            // was just passed going forward and the start is the next cycle's first key.
            for (auto key = keys.rbegin(); pingpong && key != keys.rend(); ++key) {
                // With a period of 2 the cycle is 4, and a key at 0.5 is met again at 3.5. Walking
                // the list in reverse keeps these return times ascending.
                const double at = key->Time / tps;
                if (at > 0 && at < period) {
                    fire(n * cycle + cycle - at, key->pCallbackData);
                }
            }
        }
    }
    set->Release();
}

// Mixes, for each output, the enabled tracks whose set animates its name. Weights need not add up
// to 1, since the sums are divided by their total: weights 1 and 3 with x at 0 and 4 give 12 / 4 =
// 3.
void ID3DXAnimationController::UpdateOutputs()
{
    for (const output_t& output : outputs_) {
        D3DXVECTOR3 scale(0, 0, 0);
        D3DXVECTOR3 translation(0, 0, 0);
        D3DXQUATERNION rotation(0, 0, 0, 0);
        float total = 0;
        for (const track_t& track : tracks_) {
            std::uint32_t animation = 0;
            // A track that does not animate this name adds nothing to total, so the others decide
            // the output at full strength.
            if (!track.desc.Enable || track.set == nullptr || track.desc.Weight <= 0 ||
                FAILED(track.set->GetAnimationIndexByName(output.name.c_str(), &animation))) {
                continue;
            }
            D3DXVECTOR3 s, t;
            D3DXQUATERNION q;
            track.set->GetSRT(track.set->GetPeriodicPosition(track.desc.Position), animation, &s, &q, &t);
            const float w = track.desc.Weight;
            // q and -q are the same rotation, but summing opposite signs would cancel them out.
            // Flipping q to the side of the running sum prevents that; the first track has no sum
            // to compare with.
            if (total > 0 && D3DXQuaternionDot(&rotation, &q) < 0) {
                q = D3DXQUATERNION(-q.x, -q.y, -q.z, -q.w);
            }
            scale += s * w;
            translation += t * w;
            rotation = D3DXQUATERNION(rotation.x + q.x * w, rotation.y + q.y * w, rotation.z + q.z * w,
                                      rotation.w + q.w * w);
            total += w;
        }
        // With no contribution the matrix keeps its former content, and the division by total is
        // avoided.
        if (total <= 0) {
            continue;
        }
        D3DXQuaternionNormalize(&rotation, &rotation);
        // D3DX treats vectors as rows, so the product s * r * t scales first, then rotates, then
        // translates.
        D3DXMATRIX s, r, t;
        D3DXMatrixScaling(&s, scale.x / total, scale.y / total, scale.z / total);
        D3DXMatrixRotationQuaternion(&r, &rotation);
        D3DXMatrixTranslation(&t, translation.x / total, translation.y / total, translation.z / total);
        *output.matrix = s * r * t;
    }
}

// Moves the clock by dt seconds and the enabled tracks by dt times their speed. With a dt of 0 and
// no due events, positions stay put and the matrices are still refreshed.
HRESULT ID3DXAnimationController::AdvanceTime(double dt, ID3DXAnimationCallbackHandler* handler)
{
    const double now = time_ + dt;
    // Events run for all tracks before any position moves, so this step already uses the speed and
    // enable state they set.
    for (track_t& track : tracks_) {
        RunEvents(track, now);
    }
    for (std::uint32_t i = 0; i < tracks_.size(); ++i) {
        track_t& track = tracks_[i];
        if (!track.desc.Enable || track.set == nullptr) {
            continue;
        }
        const double from = track.desc.Position;
        // At position 1, a dt of 0.5 and a speed of 2 lead to 2. The result is not folded, because
        // FireCallbacks needs to see how many cycles the step crosses.
        const double to = from + dt * track.desc.Speed;
        // Stored before the callbacks, so a handler sees the new position, and one that sets the
        // position is not overwritten.
        track.desc.Position = to;
        FireCallbacks(i, track, from, to, handler);
    }
    // GetTime therefore still gives the step's starting time inside a handler.
    time_ = now;
    UpdateOutputs();
    return D3D_OK;
}

// Shifts keyed events along with the clock, so they stay equally far away: at time 10, an event
// due at 12 becomes due at 2. Track positions are not rewound.
HRESULT ID3DXAnimationController::ResetTime()
{
    for (track_t& track : tracks_) {
        for (event_t& e : track.events) {
            e.start -= time_;
        }
    }
    time_ = 0;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackAnimationSet(std::uint32_t track, ID3DXAnimationSet* set)
{
    if (track >= tracks_.size()) {
        return D3DERR_INVALIDCALL;
    }
    // The new reference is taken before the old one is dropped, because both may be the same set,
    // which could otherwise be destroyed in between.
    if (set != nullptr) {
        set->AddRef();
    }
    SafeRelease(tracks_[track].set);
    tracks_[track].set = set;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::GetTrackAnimationSet(std::uint32_t track, ID3DXAnimationSet** set) const
{
    if (track >= tracks_.size() || set == nullptr || tracks_[track].set == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    tracks_[track].set->AddRef();
    *set = tracks_[track].set;
    return D3D_OK;
}

// A speed ramp already under way overwrites this value on the next AdvanceTime; one that has not
// begun will start from it. Weight behaves the same way.
HRESULT ID3DXAnimationController::SetTrackSpeed(std::uint32_t track, float speed)
{
    if (track >= tracks_.size()) {
        return D3DERR_INVALIDCALL;
    }
    tracks_[track].desc.Speed = speed;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackWeight(std::uint32_t track, float weight)
{
    if (track >= tracks_.size()) {
        return D3DERR_INVALIDCALL;
    }
    tracks_[track].desc.Weight = weight;
    return D3D_OK;
}

// Jumps without firing the callback keys in between. Positions past the period or below 0 are
// accepted, since folding happens when sampling.
HRESULT ID3DXAnimationController::SetTrackPosition(std::uint32_t track, double position)
{
    if (track >= tracks_.size()) {
        return D3DERR_INVALIDCALL;
    }
    tracks_[track].desc.Position = position;
    return D3D_OK;
}

// A disabled track stands still and leaves the mix, but its keyed events still run, so one of them
// can enable it again.
HRESULT ID3DXAnimationController::SetTrackEnable(std::uint32_t track, bool enable)
{
    if (track >= tracks_.size()) {
        return D3DERR_INVALIDCALL;
    }
    tracks_[track].desc.Enable = enable;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackDesc(std::uint32_t track, const D3DXTRACK_DESC* desc)
{
    if (track >= tracks_.size() || desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    tracks_[track].desc = *desc;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::GetTrackDesc(std::uint32_t track, D3DXTRACK_DESC* desc) const
{
    if (track >= tracks_.size() || desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *desc = tracks_[track].desc;
    return D3D_OK;
}

// start is on the controller clock, not the track's position, and a start in the past takes effect
// on the next AdvanceTime. maxEvents_ counts the events still listed on this track, so finished
// ones free their place.
D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackSpeed(std::uint32_t track, float speed, double start,
                                                        double duration, D3DXTRANSITION_TYPE transition)
{
    if (!Linear("KeyTrackSpeed", transition) || track >= tracks_.size() || tracks_[track].events.size() >= maxEvents_) {
        return 0;
    }
    tracks_[track].events.push_back({nextHandle_, event_kind::speed, start, duration, speed});
    return nextHandle_++;
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackWeight(std::uint32_t track, float weight, double start,
                                                         double duration, D3DXTRANSITION_TYPE transition)
{
    if (!Linear("KeyTrackWeight", transition) || track >= tracks_.size() || tracks_[track].events.size() >= maxEvents_) {
        return 0;
    }
    tracks_[track].events.push_back({nextHandle_, event_kind::weight, start, duration, weight});
    return nextHandle_++;
}

// The jump happens in the event pass of AdvanceTime, so an enabled track is then moved on from
// this position within the same step.
D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackPosition(std::uint32_t track, double position, double start)
{
    if (track >= tracks_.size() || tracks_[track].events.size() >= maxEvents_) {
        return 0;
    }
    tracks_[track].events.push_back({nextHandle_, event_kind::position, start, 0, position});
    return nextHandle_++;
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackEnable(std::uint32_t track, bool enable, double start)
{
    if (track >= tracks_.size() || tracks_[track].events.size() >= maxEvents_) {
        return 0;
    }
    tracks_[track].events.push_back({nextHandle_, event_kind::enable, start, 0, enable ? 1.0 : 0.0});
    return nextHandle_++;
}

// A ramp under way stops where it is: the speed or weight keeps the last value it reached.
HRESULT ID3DXAnimationController::UnkeyAllTrackEvents(std::uint32_t track)
{
    if (track >= tracks_.size()) {
        return D3DERR_INVALIDCALL;
    }
    tracks_[track].events.clear();
    return D3D_OK;
}

// The clone shares the sets by reference instead of copying them. Outputs are not carried over, so
// matrices have to be registered on it anew. If it has fewer tracks, the excess ones are left out.
HRESULT ID3DXAnimationController::CloneAnimationController(std::uint32_t maxOutputs, std::uint32_t maxSets,
                                                           std::uint32_t maxTracks, std::uint32_t maxEvents,
                                                           ID3DXAnimationController** clone) const
{
    if (clone == nullptr || maxSets < sets_.size()) {
        return D3DERR_INVALIDCALL;
    }
    ID3DXAnimationController* made = nullptr;
    const HRESULT hr = D3DXCreateAnimationController(maxOutputs, maxSets, maxTracks, maxEvents, &made);
    if (FAILED(hr)) {
        return hr;
    }
    for (ID3DXAnimationSet* set : sets_) {
        made->RegisterAnimationSet(set);
    }
    for (std::size_t i = 0; i < std::min(tracks_.size(), made->tracks_.size()); ++i) {
        // The setter gives the clone's track a reference of its own, which its destructor
        // releases.
        made->SetTrackAnimationSet(static_cast<std::uint32_t>(i), tracks_[i].set);
        made->tracks_[i].desc = tracks_[i].desc;
        made->tracks_[i].events = tracks_[i].events;
    }
    // Copied event starts are measured on this clock, and continuing the handle counter keeps new
    // handles distinct from the copied ones.
    made->time_ = time_;
    made->nextHandle_ = nextHandle_;
    *clone = made;
    return D3D_OK;
}

// Walks siblings in the loop and children by recursion, so stack use follows the depth of the
// tree. Only frames whose name occurs in an already registered set become outputs. Their matrices
// are then written directly, so the frames have to outlive the controller's updates. A null root
// succeeds.
HRESULT D3DXFrameRegisterNamedMatrices(D3DXFRAME* root, ID3DXAnimationController* controller)
{
    if (controller == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    for (D3DXFRAME* frame = root; frame != nullptr; frame = frame->pFrameSibling) {
        bool animated = false;
        for (std::uint32_t i = 0; frame->Name != nullptr && !animated && i < controller->GetNumAnimationSets(); ++i) {
            ID3DXAnimationSet* set = nullptr;
            controller->GetAnimationSet(i, &set);
            std::uint32_t index = 0;
            animated = SUCCEEDED(set->GetAnimationIndexByName(frame->Name, &index));
            set->Release();
        }
        if (animated) {
            const HRESULT hr = controller->RegisterAnimationOutput(
                frame->Name, static_cast<D3DXMATRIX*>(&frame->TransformationMatrix), nullptr, nullptr, nullptr);
            // This happens once the output limit is reached; the outputs registered up to then
            // remain.
            if (FAILED(hr)) {
                return hr;
            }
        }
        const HRESULT hr = D3DXFrameRegisterNamedMatrices(frame->pFrameFirstChild, controller);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return D3D_OK;
}
