// Animation of the extension library: keyframed animation sets (scale, rotation and
// translation keys per named output), their compressed form with callback keys, and a
// controller that mixes the sets of several tracks into registered output matrices, runs
// keyed track events (enable, weight and speed transitions) and fires callback keys while
// time advances.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/d3dx_buffer.h"
#include "platform/gfx/d3dx_math.h"

// Decides how GetPeriodicPosition folds a position past the period: start over, stay at the end,
// or run back and forth in cycles of twice the period.
enum D3DXPLAYBACK_TYPE : std::uint32_t {
    D3DXPLAY_LOOP = 0,
    D3DXPLAY_ONCE = 1,
    D3DXPLAY_PINGPONG = 2,
};

enum D3DXTRANSITION_TYPE : std::uint32_t {
    D3DXTRANSITION_LINEAR = 0,
    D3DXTRANSITION_EASEINEASEOUT = 1,
};

enum D3DXPRIORITY_TYPE : std::uint32_t {
    D3DXPRIORITY_LOW = 0,
    D3DXPRIORITY_HIGH = 1,
};

// Time is in source ticks, not seconds. Compress writes this struct byte for byte, so changing its
// layout changes the compressed format.
struct D3DXKEY_VECTOR3 {
    float Time;
    D3DXVECTOR3 Value;
};

struct D3DXKEY_QUATERNION {
    float Time;
    D3DXQUATERNION Value;
};

// pCallbackData is handed to the handler as it is and not read here, so the caller keeps what it
// points to alive.
struct D3DXKEY_CALLBACK {
    float Time;
    void* pCallbackData;
};

// Position is in seconds and is not wrapped at the period. Speed scales the time step, and a
// Weight of 0 or less leaves the track out of the mix.
struct D3DXTRACK_DESC {
    D3DXPRIORITY_TYPE Priority;
    float Weight;
    float Speed;
    double Position;
    bool Enable;
};

using D3DXEVENTHANDLE = std::uint32_t;

class ID3DXAnimationCallbackHandler {
public:
    // Called from within AdvanceTime, before the clock and the output matrices are updated. The
    // returned HRESULT is ignored.
    virtual HRESULT HandleCallback(std::uint32_t track, void* callbackData) = 0;

protected:
    // Protected and not virtual, so a handler cannot be deleted through this interface; the
    // controller only borrows it for the length of one AdvanceTime call.
    ~ID3DXAnimationCallbackHandler() = default;
};

// One animation set: keyed outputs in source ticks, a playback type and callback keys. The
// compressed form holds the same keys; its compressed data gives the set back exactly.
class ID3DXAnimationSet final : public rothmel::gfx::ref_counted_t {
public:
    // The keys of one named output. The three lists may differ in length or be empty, and sampling
    // expects each in ascending time order.
    struct animation_t {
        std::string name;
        std::vector<D3DXKEY_VECTOR3> scale;
        std::vector<D3DXKEY_QUATERNION> rotation;
        std::vector<D3DXKEY_VECTOR3> translation;
    };

    const char* GetName() const { return name_.c_str(); }
    double GetPeriod() const;
    double GetPeriodicPosition(double position) const;
    std::uint32_t GetNumAnimations() const { return static_cast<std::uint32_t>(animations_.size()); }
    HRESULT GetAnimationNameByIndex(std::uint32_t index, const char** name) const;
    HRESULT GetAnimationIndexByName(const char* name, std::uint32_t* index) const;
    HRESULT GetSRT(double periodicPosition, std::uint32_t animation, D3DXVECTOR3* scale, D3DXQUATERNION* rotation,
                   D3DXVECTOR3* translation) const;
    D3DXPLAYBACK_TYPE GetPlaybackType() const { return playback_; }
    double GetSourceTicksPerSecond() const { return ticksPerSecond_; }
    bool IsCompressed() const { return compressed_; }
    std::uint32_t GetNumCallbackKeys() const { return static_cast<std::uint32_t>(callbacks_.size()); }
    HRESULT GetCallbackKeys(D3DXKEY_CALLBACK* keys) const;

    // Keyframed sets only.
    HRESULT RegisterAnimationSRTKeys(const char* name, std::uint32_t scaleKeys, std::uint32_t rotationKeys,
                                     std::uint32_t translationKeys, const D3DXKEY_VECTOR3* scale,
                                     const D3DXKEY_QUATERNION* rotation, const D3DXKEY_VECTOR3* translation,
                                     std::uint32_t* index);
    // The buffer leaves out the set's name, tick rate, playback type and callback keys, so whoever
    // stores it has to keep those separately.
    HRESULT Compress(std::uint32_t flags, float lossiness, const void* hierarchy, ID3DXBuffer** compressed) const;
    // Compressed sets only.
    HRESULT GetCompressedData(ID3DXBuffer** compressed) const;

    // These references point into the set, so the caller has to hold a reference to it while using
    // them.
    const std::vector<animation_t>& animations() const { return animations_; }
    const std::vector<D3DXKEY_CALLBACK>& callbacks() const { return callbacks_; }

private:
    // The creation functions fill the private fields directly. As constructor and destructor are
    // private, callers cannot place a set on the stack or delete one themselves.
    friend HRESULT D3DXCreateKeyframedAnimationSet(const char*, double, D3DXPLAYBACK_TYPE, std::uint32_t,
                                                   std::uint32_t, const D3DXKEY_CALLBACK*, ID3DXAnimationSet**);
    friend HRESULT D3DXCreateCompressedAnimationSet(const char*, double, D3DXPLAYBACK_TYPE, ID3DXBuffer*,
                                                    std::uint32_t, const D3DXKEY_CALLBACK*, ID3DXAnimationSet**);
    ID3DXAnimationSet() = default;
    ~ID3DXAnimationSet() override = default;

    std::string name_;
    // Divisor that turns key times into seconds; the creation functions reject zero and below.
    double ticksPerSecond_ = 4800;
    D3DXPLAYBACK_TYPE playback_ = D3DXPLAY_LOOP;
    std::vector<animation_t> animations_;
    // Sorted by time at creation and not changed afterwards.
    std::vector<D3DXKEY_CALLBACK> callbacks_;
    // Ceiling for RegisterAnimationSRTKeys, not the number of animations present.
    std::uint32_t maxAnimations_ = 0;
    // True for a set loaded from a buffer. It blocks adding keys and calling Compress, and
    // GetCompressedData requires it.
    bool compressed_ = false;
};

HRESULT D3DXCreateKeyframedAnimationSet(const char* name, double ticksPerSecond, D3DXPLAYBACK_TYPE playback,
                                        std::uint32_t numAnimations, std::uint32_t numCallbackKeys,
                                        const D3DXKEY_CALLBACK* callbackKeys, ID3DXAnimationSet** set);
HRESULT D3DXCreateCompressedAnimationSet(const char* name, double ticksPerSecond, D3DXPLAYBACK_TYPE playback,
                                         ID3DXBuffer* compressedData, std::uint32_t numCallbackKeys,
                                         const D3DXKEY_CALLBACK* callbackKeys, ID3DXAnimationSet** set);

// Holds references to its sets but only borrows the output matrices. The usual order is to
// register sets, then outputs, put sets on tracks, enable those tracks and call AdvanceTime for
// each step.
class ID3DXAnimationController final : public rothmel::gfx::ref_counted_t {
public:
    std::uint32_t GetMaxNumAnimationOutputs() const { return maxOutputs_; }
    std::uint32_t GetMaxNumAnimationSets() const { return maxSets_; }
    // All tracks exist from creation, so the size of the vector is also the limit.
    std::uint32_t GetMaxNumTracks() const { return static_cast<std::uint32_t>(tracks_.size()); }
    std::uint32_t GetMaxNumEvents() const { return maxEvents_; }

    HRESULT RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3* scale,
                                    D3DXQUATERNION* rotation, D3DXVECTOR3* translation);
    HRESULT RegisterAnimationSet(ID3DXAnimationSet* set);
    HRESULT UnregisterAnimationSet(ID3DXAnimationSet* set);
    std::uint32_t GetNumAnimationSets() const { return static_cast<std::uint32_t>(sets_.size()); }
    HRESULT GetAnimationSet(std::uint32_t index, ID3DXAnimationSet** set) const;
    HRESULT GetAnimationSetByName(const char* name, ID3DXAnimationSet** set) const;

    // dt is in seconds. The handler may be null, in which case callback keys are passed over
    // silently and do not fire later.
    HRESULT AdvanceTime(double dt, ID3DXAnimationCallbackHandler* handler);
    HRESULT ResetTime();
    double GetTime() const { return time_; }

    // The set does not have to be registered with the controller, and null empties the track.
    HRESULT SetTrackAnimationSet(std::uint32_t track, ID3DXAnimationSet* set);
    HRESULT GetTrackAnimationSet(std::uint32_t track, ID3DXAnimationSet** set) const;
    HRESULT SetTrackSpeed(std::uint32_t track, float speed);
    HRESULT SetTrackWeight(std::uint32_t track, float weight);
    HRESULT SetTrackPosition(std::uint32_t track, double position);
    HRESULT SetTrackEnable(std::uint32_t track, bool enable);
    HRESULT SetTrackDesc(std::uint32_t track, const D3DXTRACK_DESC* desc);
    HRESULT GetTrackDesc(std::uint32_t track, D3DXTRACK_DESC* desc) const;

    // Keyed track events; 0 when the event cannot be keyed. Speed and weight change linearly over
    // their duration; another transition is refused (logged). Tracks mix by weight alone.
    D3DXEVENTHANDLE KeyTrackSpeed(std::uint32_t track, float speed, double start, double duration,
                                  D3DXTRANSITION_TYPE transition);
    D3DXEVENTHANDLE KeyTrackWeight(std::uint32_t track, float weight, double start, double duration,
                                   D3DXTRANSITION_TYPE transition);
    D3DXEVENTHANDLE KeyTrackPosition(std::uint32_t track, double position, double start);
    D3DXEVENTHANDLE KeyTrackEnable(std::uint32_t track, bool enable, double start);
    HRESULT UnkeyAllTrackEvents(std::uint32_t track);

    HRESULT CloneAnimationController(std::uint32_t maxOutputs, std::uint32_t maxSets, std::uint32_t maxTracks,
                                     std::uint32_t maxEvents, ID3DXAnimationController** clone) const;

private:
    friend HRESULT D3DXCreateAnimationController(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                                 ID3DXAnimationController**);
    ID3DXAnimationController() = default;
    ~ID3DXAnimationController() override;

    enum class event_kind : std::uint8_t { speed, weight, position, enable };
    // A change waiting for its start time or still in progress. RunEvents alone uses from and
    // begun, to remember the value a ramp set out from.
    struct event_t {
        D3DXEVENTHANDLE handle;
        event_kind kind;
        double start;
        // In seconds; position and enable events act at once and do not use it.
        double duration;
        // The target to reach; for an enable event 1 means on and 0 means off.
        double value;
        double from = 0;
        bool begun = false;
    };
    struct track_t {
        // A counted reference, separate from the one in sets_; null while the track is empty.
        ID3DXAnimationSet* set = nullptr;
        // A new track has weight and speed 1 at position 0 but is disabled, so it does nothing
        // visible until it is enabled.
        D3DXTRACK_DESC desc{D3DXPRIORITY_LOW, 1.0f, 1.0f, 0.0, false};
        std::vector<event_t> events;
    };
    // The name selects the animation within each track's set, and UpdateOutputs overwrites the
    // caller's matrix.
    struct output_t {
        std::string name;
        D3DXMATRIX* matrix;
    };

    // AdvanceTime runs these three in this order, the first two per track and the last once at the
    // end.
    void RunEvents(track_t& track, double now);
    void FireCallbacks(std::uint32_t index, const track_t& track, double from, double to,
                       ID3DXAnimationCallbackHandler* handler) const;
    void UpdateOutputs();

    std::uint32_t maxOutputs_ = 0;
    std::uint32_t maxSets_ = 0;
    // Applies to each track separately, not to the controller as a whole.
    std::uint32_t maxEvents_ = 0;
    std::vector<output_t> outputs_;
    // Each entry owns one reference, and no set appears twice.
    std::vector<ID3DXAnimationSet*> sets_;
    std::vector<track_t> tracks_;
    // Controller clock in seconds, on which event starts are measured.
    double time_ = 0;
    // Starts at 1 because 0 tells the caller that keying failed.
    D3DXEVENTHANDLE nextHandle_ = 1;
};

HRESULT D3DXCreateAnimationController(std::uint32_t maxOutputs, std::uint32_t maxSets, std::uint32_t maxTracks,
                                      std::uint32_t maxEvents, ID3DXAnimationController** controller);

// A declaration is enough, as this header only uses pointers to frames.
struct D3DXFRAME;
// Registers the transformation matrix of every named frame as an output of the controller.
HRESULT D3DXFrameRegisterNamedMatrices(D3DXFRAME* root, ID3DXAnimationController* controller);
