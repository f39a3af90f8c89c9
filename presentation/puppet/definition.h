// Puppet definitions: what a puppet of a model or sprite name can show and do, read from the
// tagged-value document "btPuppet" (data\btPuppet.dat). One definition per (group, name) holds
// the motions with their steps and timeline events, the attachment points of the main part,
// the points the round shadow follows, where accessories attach, the default sword trail and
// the faces. Every puppet alive at the same time shares one loaded set.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/basic_string.h"

namespace rothmel {
class document_value_t;
}

namespace rothmel::puppet {

// Names of definitions, motions and steps: equal names of one load share one string.
using name_t = basic_string_t<char>;
struct name_hash {
    std::size_t operator()(const name_t& name) const noexcept { return std::hash<std::string_view>{}(name.view()); }
};
struct name_equal {
    bool operator()(const name_t& a, const name_t& b) const noexcept { return a.view() == b.view(); }
};

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

// One step of a motion: play an animation, wait, or stop.
struct anime_part_t {
    enum flag_t : std::uint32_t {
        has_real = 1,      // `real` follows: a wait of that many seconds
        has_integer = 2,   // `integer` follows: a repeat count
        has_start = 4,     // `start` follows: where the animation starts, seconds
        has_name = 8,      // `name` follows: the animation to play
        has_rate = 16,     // `rate` follows: the longest cross-fade, seconds
        end_mark = 0x80000000u,
    };

    std::uint32_t flags = 0;
    double real = 0.0;
    std::int32_t integer = 0;
    double start = 0.0;
    double rate = kNaN;
    name_t name;
};

struct anime_track_t {
    std::shared_ptr<const std::vector<anime_part_t>> parts;
    double delay = 0.0;
    double range_begin = 0.0;
    double range_end = kNaN;
    bool has_range = false;
};

// What callers time their own actions against: filled when the motion is compiled.
struct motion_timing_t {
    double delay = 0.0;
    double range_begin = 0.0;
    double range_end = 0.0;
    double length = 0.0;
    bool has_range = false;
};

// A sword trail's set-up for one swing (the arguments of a trail event).
struct locus_param_t {
    // Samples per second are granted the trail at most this often: more would only stall frames.
    static constexpr std::int32_t kMaxSampleRate = 240;

    double lifetime = std::numeric_limits<double>::max();
    std::uint32_t color = 0xFFFFFFFFu;
    float alpha = 1.0f;
    std::int32_t fade_ease = 20;
    double fade_time = 0.5;
    std::int32_t grow_ease = 20;
    double grow_time = 0.5;
    float grow_scale = 1.0f;
    std::int32_t sample_rate = 60;
    std::u16string texture;
    bool has_mode = false;
    std::int32_t mode = 0;
    bool has_repeat = false;
    float repeat = 1.0f;
};

// Where a shown accessory sits relative to its attachment point.
struct accessory_pose_t {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};  // yaw, pitch, roll
    float scale[3] = {1.0f, 1.0f, 1.0f};
};

// What timeline events act on: the puppet that plays the motion.
class event_target_t {
public:
    virtual ~event_target_t() = default;
    virtual void play_sound(const std::string& name, float volume) = 0;
    virtual void timeline_callback(std::int32_t code, double value) = 0;
    virtual void smoke(std::int32_t point, float value, bool cloud) = 0;
    virtual void show_accessory(std::int32_t slot, const accessory_pose_t& pose) = 0;
    virtual void hide_accessory(std::int32_t slot) = 0;
    virtual void begin_locus(std::int32_t slot, const std::shared_ptr<const locus_param_t>& param) = 0;
};

// A timeline event; its kind number is the one the file gives.
class event_t {
public:
    enum kind_t : std::int32_t { sound = 0, callback = 1, smoke = 2, show_accessory = 4, hide_accessory = 5, begin_locus = 6 };
    explicit event_t(kind_t kind) : kind(kind) {}
    virtual ~event_t() = default;
    virtual void fire(event_target_t& target) const = 0;
    const kind_t kind;
};

class sound_t final : public event_t {
public:
    sound_t() : event_t(sound) {}
    void fire(event_target_t& target) const override { target.play_sound(name, volume); }
    std::string name;
    float volume = 1.0f;
};

class callback_t final : public event_t {
public:
    callback_t() : event_t(callback) {}
    void fire(event_target_t& target) const override { target.timeline_callback(code, value); }
    std::int32_t code = 0;
    double value = 0.0;
};

class smoke_t final : public event_t {
public:
    smoke_t() : event_t(smoke) {}
    void fire(event_target_t& target) const override { target.smoke(number, value, cloud); }
    std::int32_t number = -1;  // attachment point index
    float value = 0.0f;        // size at scale 1
    bool cloud = false;
};

class sh_accessory_t : public event_t {
public:
    using event_t::event_t;
    std::int32_t slot = -1;
};

class show_accessory_t final : public sh_accessory_t {
public:
    show_accessory_t() : sh_accessory_t(show_accessory) {}
    void fire(event_target_t& target) const override { target.show_accessory(slot, pose); }
    accessory_pose_t pose;
};

class hide_accessory_t final : public sh_accessory_t {
public:
    hide_accessory_t() : sh_accessory_t(hide_accessory) {}
    void fire(event_target_t& target) const override { target.hide_accessory(slot); }
};

class begin_locus_t final : public event_t {
public:
    begin_locus_t() : event_t(begin_locus) {}
    void fire(event_target_t& target) const override { target.begin_locus(slot, param); }
    std::int32_t slot = -1;  // -1: the main part
    std::shared_ptr<const locus_param_t> param;
};

// One motion, shared by every puppet of the set that plays it.
struct anime_inf_t {
    // The steps as read; consumed by the compile, so a motion with a track is not compiled yet.
    std::unique_ptr<anime_track_t> track = std::make_unique<anime_track_t>();
    // The compiled steps by time (equal times in order); the end mark has flags end_mark.
    std::multimap<double, anime_part_t> timeline;
    std::multimap<double, std::unique_ptr<event_t>> events;
    motion_timing_t timing;
    name_t next_motion;
    std::int32_t next_face = -1;
    bool next_face_flag = false;
    float motion_factor = kNaNf;
};

using motion_map_t = std::unordered_map<name_t, std::shared_ptr<anime_inf_t>, name_hash, name_equal>;

struct locus_def_t {
    std::u16string texture;
    std::uint32_t mode = 0;
    float repeat = 1.0f;
    std::int32_t point_a = -1;
    std::int32_t point_b = -1;
};

struct face_frame_def_t {
    double duration = 0.0;
    std::int32_t picture = -1;  // index into the animation's pictures
};

struct face_anime_t {
    std::vector<std::string> pictures;
    std::vector<face_frame_def_t> frames;
};

// A face: none, a still picture by name, or an animation.
using face_entry_t = std::variant<std::monostate, std::string, face_anime_t>;

struct face_def_t {
    std::vector<face_entry_t> entries;  // by face number
    std::string material;               // the model material that shows the face
};

struct definition_t {
    motion_map_t motions;
    // Motions made for names the definition lacks: the animation of that name once or looping.
    motion_map_t single_motions;
    motion_map_t looping_motions;
    std::int32_t sprite_flag = 0;
    std::int32_t model_flag = 0;
    std::vector<std::string> points;
    std::vector<std::int32_t> shadow_points;
    std::unique_ptr<locus_def_t> locus;
    std::unique_ptr<std::vector<std::int32_t>> accessory_points;
    std::unique_ptr<face_def_t> faces;
};

using definition_map_t = std::unordered_map<name_t, definition_t, name_hash, name_equal>;

// A loaded set: definitions by group code ('M' models, 'S' sprites, others) and name.
struct shared_t {
    std::map<std::int32_t, definition_map_t> groups;

    // Finds or adds; a name the file does not hold gets an empty definition in this set.
    definition_t& definition(std::int32_t group, const name_t& name) { return groups[group][name]; }
};

// The set a document holds; malformed members are skipped, nothing is reported.
shared_t read_definitions(const document_value_t& root);
shared_t read_definitions(const std::uint8_t* begin, const std::uint8_t* end);
// The set of data\btPuppet.dat; empty, with one debug line, when the file cannot be read.
shared_t load_definitions();
// The set every live puppet shares: loaded when nobody holds one.
std::shared_ptr<shared_t> acquire_definitions();

// The smallest double above x (NaN and +infinity stay).
double next_above(double x);

// Compiles the motion's steps into its timeline and timing and drops its track; a motion
// without a track is left as it is. `variant_length` gives an animation's length in seconds.
void compile_motion(anime_inf_t& motion, const std::function<double(const name_t&)>& variant_length);

}  // namespace rothmel::puppet
