// What a story-scene character model shares with the scene: one timed page item of the scene's
// animation pages, and the model's scene state (placement, opacity, page, shake) that the page
// runner moves and the scene draw reads. The Rig2D layer's scene model derives from
// scene_model_t and registers itself through Rig2DLink().
#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/d3dx_math.h"

// The page time queued by every item made since the replay driver last reset it; the driver
// fast-forwards a replay by it.
extern double queuedPageTime;

inline constexpr std::uint32_t kPageItemActive = 0x1;
inline constexpr std::uint32_t kPageItemSequential = 0x2;

struct AnimePageItem {
    // A positive duration makes a sequential item (later items wait for it); zero or negative
    // makes one that runs alongside the next ones, for |duration|.
    AnimePageItem(std::uint32_t itemType, std::uint32_t value, double seconds)
        : AnimePageItem(itemType, 0, seconds, value, 0)
    {
    }
    AnimePageItem(std::uint32_t itemType, std::int32_t curve, double seconds, std::uint32_t a, std::uint32_t b)
        : flags(seconds > 0.0 ? kPageItemActive | kPageItemSequential : kPageItemActive), type(itemType), valueA(a),
          valueB(b), duration(seconds > 0.0 ? seconds : -seconds), easing(curve)
    {
        queuedPageTime += duration;
    }
    static AnimePageItem Floats(std::uint32_t itemType, std::int32_t curve, double seconds, float a, float b)
    {
        return AnimePageItem(itemType, curve, seconds, std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b));
    }

    float FloatA() const { return std::bit_cast<float>(valueA); }
    float FloatB() const { return std::bit_cast<float>(valueB); }
    float StartFloatA() const { return std::bit_cast<float>(startA); }
    float StartFloatB() const { return std::bit_cast<float>(startB); }
    void SetStart(float a, float b)
    {
        startA = std::bit_cast<std::uint32_t>(a);
        startB = std::bit_cast<std::uint32_t>(b);
    }

    std::uint32_t flags;
    std::uint32_t type;
    std::uint32_t valueA;
    std::uint32_t valueB;
    double duration;
    std::int32_t easing;
    std::u16string text;
    std::uint32_t startA = 0;
    std::uint32_t startB = 0;
    std::int32_t started = 0;
    double elapsed = 0.0;
};

namespace rothmel {

class scene_model_t {
public:
    virtual ~scene_model_t() = default;
    // Hands a motion group name and its option to the model's motion choice.
    virtual void start_motion(std::u16string_view group, std::int32_t option) = 0;
    virtual void draw() = 0;

    // What a Rig2D stand asks of its character; a character without the part answers "none".
    // The character's own settings switch its mouth's lip sync on or off.
    virtual bool lip_sync_on() const { return false; }
    // Scripts switch the mouth's lip sync and set the playback speed (1 normal).
    virtual void set_lip_sync(bool) {}
    virtual void set_speed(double) {}
    // The memo a motion group carries for scripts, UTF-8; empty when there is none.
    virtual std::string motion_memo(std::string_view) { return {}; }
    virtual void set_mouth_open(float) {}
    // The point the eyes look at, in view coordinates (-1..1), and how much the look turns them.
    virtual D3DXVECTOR2 look_point() const { return {0.0f, 0.0f}; }
    virtual void set_look_point(D3DXVECTOR2) {}
    virtual void set_look_weight(float) {}
    // A client point in the character's view coordinates.
    virtual D3DXVECTOR2 view_point(float x, float y) const { return {x, y}; }
    // The name of the motion playing; empty when none plays.
    virtual std::string current_motion() const { return {}; }
    virtual void clear_idle_mark() {}
    virtual void reset_expression_fade() {}
    virtual void set_expression(std::string_view) {}
    virtual bool hit_area_contains(std::string_view, float, float) { return false; }
    virtual void start_random_motion(std::string_view) {}

    D3DXVECTOR2 pivot{0.0f, 0.0f};
    D3DXVECTOR2 position{0.0f, 0.0f};
    D3DXVECTOR2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // radians
    float opacity = 1.0f;   // 0..1
    bool drawn = false;
    std::u16string name;
    std::vector<AnimePageItem> page;
    D3DXVECTOR2 shake{0.0f, 0.0f};
    D3DXVECTOR2 restPosition{0.0f, 0.0f};
    double shakeClock = 0.0;
    std::int32_t moveFlag = 0;
    std::int32_t standSlot = 0;  // the slot of a Rig2D stand
};

}  // namespace rothmel
