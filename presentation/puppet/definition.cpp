/*
 * Turns a tagged document into the set of puppet definitions. read_root walks groups, then
 * definitions, then members; a member is either a setting of the definition or a motion with its
 * steps, timing and events. The conversion helpers return an empty optional for values that do not
 * convert, and elements_t builds on them to read positional arrays with defaults, so malformed
 * entries are mostly skipped or defaulted instead of stopping the load. acquire_definitions shares
 * one loaded set among its holders.
 */
#include "presentation/puppet/definition.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/string_cast.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_value.h"

namespace rothmel::puppet {
namespace {

constexpr std::int32_t kDataFileKind = 4;

using array_t = document_value_t::array_t;

// A scalar converted by one of the tagged value conversions; containers do not convert.
template <class Read>
auto convert(const document_value_t& node, Read read) -> std::optional<decltype(read(nullptr, nullptr, nullptr).value)>
{
    if (!node.is_scalar())
        return std::nullopt;
    // The return type above comes from an unevaluated call with null pointers; this is the only
    // call that really runs.
    const auto result = read(node.tag(), node.buffer_end(), node.strings().get());
    return result.converted ? std::optional(result.value) : std::nullopt;
}

std::optional<std::int32_t> to_int(const document_value_t& node)
{
    return convert(node, [](auto... a) { return read_tagged_int(a...); });
}
std::optional<std::uint32_t> to_uint(const document_value_t& node)
{
    return convert(node, [](auto... a) { return read_tagged_uint(a...); });
}
std::optional<double> to_double(const document_value_t& node)
{
    return convert(node, [](auto... a) { return read_tagged_double(a...); });
}
std::optional<float> to_float(const document_value_t& node)
{
    return convert(node, [](auto... a) { return read_tagged_float(a...); });
}
std::optional<bool> to_bool(const document_value_t& node)
{
    return convert(node, [](auto... a) { return tagged_value_to_bool(a...); });
}

// The text form of a scalar; containers have none.
std::optional<std::string> to_text(const document_value_t& node)
{
    if (!node.is_scalar())
        return std::nullopt;
    auto result = tagged_value_to_text(node.tag(), node.buffer_end(), node.strings().get());
    return result.converted ? std::optional(std::move(result.value)) : std::nullopt;
}

// Strings only (string and interned-string tags); anything else is the empty string.
std::string to_string(const document_value_t& node)
{
    if (!node.is_string())
        return {};
    const auto result = tagged_string_bytes(node.tag(), node.buffer_end(), node.strings().get());
    return result.converted ? std::string(result.value) : std::string();
}

std::u16string widen(const std::string& text)
{
    return string_cast_t<char16_t, char>::make<std::u16string>(text.data(), static_cast<std::int32_t>(text.size()));
}

// Goes by the stored tag alone, so text and booleans are refused even where a conversion might
// accept them.
bool is_number(const document_value_t& node)
{
    const unsigned type = node.scalar_type();
    return type == tagged_int || type == tagged_uint || type == tagged_real;
}

// Takes the elements of an array in turn; past the end each reader gives its default, and a
// reader moves past its element also when it does not convert.
class elements_t {
public:
    // Holds a reference to the array, which must outlive the reader. first skips leading elements
    // that the caller has already read.
    elements_t(const array_t& array, std::size_t first) : array_(array), next_(first) {}

    bool more() const { return next_ < array_.size(); }
    std::int32_t take_int(std::int32_t fallback) { return take(to_int, fallback); }
    std::uint32_t take_uint(std::uint32_t fallback) { return take(to_uint, fallback); }
    double take_double(double fallback) { return take(to_double, fallback); }
    float take_float(float fallback) { return take(to_float, fallback); }
    bool take_bool(bool fallback) { return take(to_bool, fallback); }
    std::string take_string() { return more() ? to_string(array_[next_++]) : std::string(); }
    const document_value_t* take_node() { return more() ? &array_[next_++] : nullptr; }

private:
    template <class Reader, class T>
    T take(Reader reader, T fallback)
    {
        if (!more())
            return fallback;
        // The position advances before the conversion result is known, so one bad element gives
        // its default without shifting the fields after it.
        return reader(array_[next_++]).value_or(fallback);
    }

    const array_t& array_;
    std::size_t next_;
};

// Rounds an opacity to the nearest byte and saturates: 0.5 gives 127.5 + 0.5 = 128, 2.0 gives 255,
// and negative values give 0.
std::uint32_t alpha_byte(float alpha)
{
    const double scaled = static_cast<double>(alpha) * 255.0 + 0.5;
    // Written as a negated comparison so that NaN also ends here; converting NaN to an integer
    // would be undefined.
    if (!(scaled >= 1.0))
        return 0;
    return scaled >= 255.0 ? 255u : static_cast<std::uint32_t>(scaled);
}

// Reads the fields strictly by position, so the order of these calls is the data format. Fields
// missing at the end keep the defaults of locus_param_t.
std::shared_ptr<const locus_param_t> read_locus_param(elements_t& in)
{
    auto param = std::make_shared<locus_param_t>();
    param->lifetime = in.take_double(param->lifetime);
    param->color = in.take_uint(param->color);
    param->alpha = in.take_float(param->alpha);
    // The opacity field replaces the top byte of the colour, whatever the data held there: colour
    // 0x11223344 with opacity 1 becomes 0xFF223344.
    param->color = (param->color & 0xFFFFFFu) | (alpha_byte(param->alpha) << 24);
    param->fade_ease = in.take_int(param->fade_ease);
    param->fade_time = in.take_double(param->fade_time);
    param->grow_ease = in.take_int(param->grow_ease);
    param->grow_time = in.take_double(param->grow_time);
    param->grow_scale = in.take_float(param->grow_scale);
    // The clamp keeps the rate at 1 or more and within the type's limit, also for zero or negative
    // data.
    param->sample_rate = std::clamp(in.take_int(param->sample_rate), 1, locus_param_t::kMaxSampleRate);
    param->texture = widen(in.take_string());
    if (in.more()) {
        // The flag records that the data really gave a mode, so a missing or unconvertible one can
        // be told from a given 0. Only the low two bits count: 5 is stored as 1.
        if (const auto mode = to_int(*in.take_node())) {
            param->has_mode = true;
            param->mode = *mode & 3;
        }
    }
    if (in.more()) {
        if (const auto repeat = to_float(*in.take_node())) {
            param->has_repeat = true;
            param->repeat = *repeat;
        }
    }
    return param;
}

// Builds the event for a kind from the elements after kind and time. An unknown kind gives null,
// which read_events drops.
std::unique_ptr<event_t> read_event(std::int32_t kind, elements_t& in)
{
    switch (kind) {
    case event_t::sound: {
        auto event = std::make_unique<sound_t>();
        event->name = in.take_string();
        event->volume = in.take_float(event->volume);
        return event;
    }
    case event_t::callback: {
        auto event = std::make_unique<callback_t>();
        event->code = in.take_int(event->code);
        event->value = in.take_double(event->value);
        return event;
    }
    case event_t::smoke: {
        auto event = std::make_unique<smoke_t>();
        event->number = in.take_int(event->number);
        event->value = in.take_float(event->value);
        event->cloud = in.take_bool(event->cloud);
        return event;
    }
    case event_t::show_accessory: {
        auto event = std::make_unique<show_accessory_t>();
        event->slot = in.take_int(event->slot);
        // Nine numbers in a row: three each for position, rotation and scale. A short array leaves
        // the remaining ones at the pose's defaults.
        for (float* values : {event->pose.position, event->pose.rotation, event->pose.scale})
            for (int axis = 0; axis < 3; ++axis)
                values[axis] = in.take_float(values[axis]);
        return event;
    }
    case event_t::hide_accessory: {
        auto event = std::make_unique<hide_accessory_t>();
        event->slot = in.take_int(event->slot);
        return event;
    }
    case event_t::begin_locus: {
        auto event = std::make_unique<begin_locus_t>();
        event->slot = in.take_int(event->slot);
        event->param = read_locus_param(in);
        return event;
    }
    default:
        return nullptr;
    }
}

class reader_t {
public:
    // Keeps a reference to the set it fills, so the set must outlive the reader. The name tables
    // below last only as long as the reader.
    explicit reader_t(shared_t& set) : set_(set) {}

    void read_root(const document_object_t& root)
    {
        for (const auto& [key, group] : root) {
            // Groups are named by a single character; longer keys and values that are not objects
            // are ignored.
            if (key.size() != 1 || !group.is_object())
                continue;
            read_group(key[0], *group.as_object());
        }
    }

private:
    void read_group(char key, const document_object_t& group)
    {
        // The lower-case keys m and s share the codes of M and S, so both spellings fill the same
        // definitions; only the flags set below tell them apart.
        const std::int32_t code = key == 'm' ? 'M' : key == 's' ? 'S' : static_cast<unsigned char>(key);
        for (const auto& [name, members] : group) {
            if (!members.is_object())
                continue;
            // The definition is looked up on the first member, so a name with an empty object
            // creates nothing.
            definition_t* definition = nullptr;
            for (const auto& [member_key, value] : *members.as_object()) {
                if (definition == nullptr)
                    definition = &set_.definition(code, intern(definition_names_, name));
                // Exactly two characters starting with a dot mark a setting, such as .l; a longer
                // key such as .run is read as a motion name.
                if (member_key.size() == 2 && member_key[0] == '.') {
                    read_setting(*definition, member_key[1], value);
                } else {
                    // Set only when a motion is read, so a definition that has only settings keeps
                    // the flags it had.
                    definition->sprite_flag = key == 's' ? 1 : 0;
                    definition->model_flag = key == 'm' ? 1 : 0;
                    read_motion(*definition, intern(motion_names_, member_key), value);
                }
            }
        }
    }

    static name_t intern(std::unordered_set<name_t, name_hash, name_equal>& names, std::string_view text)
    {
        // emplace leaves an existing element alone, so equal texts return the name that was stored
        // first.
        return *names.emplace(text).first;
    }

    // Settings differ in how they treat earlier data: the two point lists are appended to, while
    // accessory points and faces are replaced. Unknown letters are ignored.
    static void read_setting(definition_t& definition, char which, const document_value_t& value)
    {
        switch (which) {
        case 'l':
            read_points(definition, value);
            break;
        case 's':
            read_shadow_points(definition, value);
            break;
        case 'a':
            read_accessory_points(definition, value);
            break;
        case 'r':
            read_locus(definition, value);
            break;
        case 'f':
            read_faces(definition, value);
            break;
        default:
            break;
        }
    }

    // A lone scalar counts as a list of one. Elements without a text form are left out, so those
    // after them move up one place.
    static void read_points(definition_t& definition, const document_value_t& value)
    {
        if (const array_t* array = value.as_array()) {
            for (const document_value_t& element : *array)
                if (auto text = to_text(element))
                    definition.points.push_back(std::move(*text));
        } else if (auto text = to_text(value)) {
            definition.points.push_back(std::move(*text));
        }
    }

    // Same rules as read_points, with integers: an element that does not convert is left out and
    // leaves no gap.
    static void read_shadow_points(definition_t& definition, const document_value_t& value)
    {
        if (const array_t* array = value.as_array()) {
            for (const document_value_t& element : *array)
                if (const auto index = to_int(element))
                    definition.shadow_points.push_back(*index);
        } else if (const auto index = to_int(value)) {
            definition.shadow_points.push_back(*index);
        }
    }

    // Removes -1 only from the end, so that inner positions keep their meaning: {3, -1, 5, -1}
    // becomes {3, -1, 5}.
    static void drop_trailing_none(std::vector<std::int32_t>& list)
    {
        while (!list.empty() && list.back() == -1)
            list.pop_back();
    }

    static void read_accessory_points(definition_t& definition, const document_value_t& value)
    {
        std::vector<std::int32_t> points;
        if (const array_t* array = value.as_array()) {
            // Unlike the other point lists, a bad element becomes -1 here and is not skipped,
            // because the position in the list must be kept.
            for (const document_value_t& element : *array)
                points.push_back(to_int(element).value_or(-1));
            drop_trailing_none(points);
        } else if (const auto index = to_int(value); index && *index != -1) {
            points.push_back(*index);
        }
        // A null pointer stands for no accessory points, so an empty list also clears what an
        // earlier setting stored.
        if (points.empty())
            definition.accessory_points.reset();
        else
            definition.accessory_points = std::make_unique<std::vector<std::int32_t>>(std::move(points));
    }

    static void read_locus(definition_t& definition, const document_value_t& value)
    {
        const array_t* array = value.as_array();
        if (array == nullptr)
            return;
        elements_t in(*array, 0);
        // A braced list evaluates its elements from left to right, which the order of these two
        // reads relies on.
        std::vector<std::int32_t> ends{in.take_int(-1), in.take_int(-1)};
        drop_trailing_none(ends);
        // Both ends are needed. {4, -1} is trimmed to one entry and removes any earlier locus,
        // whereas a value that is not an array leaves it as it was.
        if (ends.size() < 2) {
            definition.locus.reset();
            return;
        }
        // An existing record is reused, so an array of just two points changes the ends and keeps
        // the texture, mode and repeat already set.
        if (!definition.locus)
            definition.locus = std::make_unique<locus_def_t>();
        locus_def_t& locus = *definition.locus;
        locus.point_a = ends[0];
        locus.point_b = ends[1];
        if (array->size() > 2) {
            locus.texture = widen(in.take_string());
            locus.mode = in.take_uint(locus.mode);
            locus.repeat = in.take_float(locus.repeat);
        }
    }

    // The caller must pass at least two elements: the pictures first, then the groups of frames.
    static face_entry_t read_face_anime(const array_t& array)
    {
        face_anime_t anime;
        if (const array_t* pictures = array[0].as_array()) {
            for (const document_value_t& picture : *pictures)
                if (auto text = to_text(picture))
                    anime.pictures.push_back(std::move(*text));
        } else if (auto text = to_text(array[0])) {
            anime.pictures.push_back(std::move(*text));
        }
        if (const array_t* groups = array[1].as_array()) {
            for (const document_value_t& group : *groups) {
                const array_t* entries = group.as_array();
                if (entries == nullptr || entries->size() < 2)
                    continue;
                const double duration = to_double((*entries)[0]).value_or(0.0);
                // The negated test also refuses NaN. A group without a positive duration is
                // dropped whole.
                if (!(duration > 0.0))
                    continue;
                // Each number after the duration becomes a frame of its own with the full
                // duration: [0.1, 0, 1] gives two frames of 0.1, not two that share it.
                for (std::size_t i = 1; i < entries->size(); ++i)
                    anime.frames.push_back({duration, to_int((*entries)[i]).value_or(-1)});
            }
        }
        // Without a single usable frame the entry is stored as empty, even if pictures were read.
        if (anime.frames.empty())
            return std::monostate{};
        return anime;
    }

    // Reads the material name from the first element and one entry from each later one. Bad
    // elements still add an empty entry, so element i always ends up as entry i - 1. The result
    // replaces earlier faces as a whole.
    static void read_faces(definition_t& definition, const document_value_t& value)
    {
        const array_t* array = value.as_array();
        if (array == nullptr || array->empty())
            return;
        auto faces = std::make_unique<face_def_t>();
        faces->material = to_text((*array)[0]).value_or(std::string());
        for (std::size_t i = 1; i < array->size(); ++i) {
            const document_value_t& entry = (*array)[i];
            if (const array_t* anime = entry.as_array())
                faces->entries.push_back(anime->size() >= 2 ? read_face_anime(*anime) : face_entry_t{});
            else if (entry.scalar_type() == tagged_null || entry.is_object())
                faces->entries.emplace_back();
            else
                faces->entries.emplace_back(to_text(entry).value_or(std::string()));
        }
        definition.faces = std::move(faces);
    }

    // Creates the motion on first use, so callers ask for it only once they have something to
    // store.
    anime_inf_t& motion(definition_t& definition, const name_t& name)
    {
        std::shared_ptr<anime_inf_t>& entry = definition.motions[name];
        if (!entry)
            entry = std::make_shared<anime_inf_t>();
        return *entry;
    }

    // Looks up without creating, so that settings which stored nothing do not leave an empty
    // motion behind.
    anime_inf_t* existing_motion(definition_t& definition, const name_t& name)
    {
        const auto found = definition.motions.find(name);
        return found != definition.motions.end() ? found->second.get() : nullptr;
    }

    // A value that is not an object is taken as the bare list of steps. An object holds separate
    // settings chosen by the second character of a two-character key; the first character is not
    // checked.
    void read_motion(definition_t& definition, const name_t& name, const document_value_t& value)
    {
        const document_object_t* settings = value.as_object();
        if (settings == nullptr) {
            read_steps(definition, name, value);
            return;
        }
        for (const auto& [key, setting] : *settings) {
            if (key.size() != 2)
                continue;
            switch (key[1]) {
            case 'A':
                read_steps(definition, name, setting);
                break;
            case 'E':
                read_events(definition, name, setting);
                break;
            case 'L':
            case 'H':
            case 'D':
            case 'P':
                read_timing(definition, name, key[1], setting);
                break;
            default:
                break;
            }
        }
        // Has to follow the loop: the delay and the range may come in either order, and the shift
        // needs their final values.
        apply_delay(existing_motion(definition, name));
    }

    // A positive delay also shifts the range: delay 0.5 with range 1 to 2 gives 1.5 to 2.5. A
    // negative one marks a range that already counts the delay, so -0.5 becomes 0.5 and the range
    // stays.
    static void apply_delay(anime_inf_t* motion)
    {
        if (motion == nullptr || !motion->track)
            return;
        anime_track_t& track = *motion->track;
        if (track.delay > 0.0) {
            track.range_begin += track.delay;
            track.range_end += track.delay;
        } else if (track.delay < 0.0) {
            track.delay = -track.delay;
        }
    }

    void read_timing(definition_t& definition, const name_t& name, char which, const document_value_t& value)
    {
        // Tested before motion is called, so a value of the wrong type does not create a motion.
        if (!is_number(value))
            return;
        const double number = to_double(value).value_or(0.0);
        anime_inf_t& target = motion(definition, name);
        anime_track_t& track = *target.track;
        switch (which) {
        case 'L':
            track.delay = number;
            break;
        case 'H':
            track.range_begin = number;
            // Either end alone sets the flag; the other end then keeps its current value.
            track.has_range = true;
            break;
        case 'D':
            track.range_end = number;
            track.has_range = true;
            break;
        default:
            target.motion_factor = to_float(value).value_or(kNaNf);
            break;
        }
    }

    // The first element holds the flags, and they decide which values follow. Only present values
    // take up a place, always in the order tested here: flags for rate and name alone mean that
    // element 1 is the rate and element 2 the name.
    std::optional<anime_part_t> read_step(const document_value_t& value)
    {
        const array_t* array = value.as_array();
        if (array == nullptr || array->empty())
            return std::nullopt;
        const auto flags = to_int((*array)[0]);
        if (!flags)
            return std::nullopt;
        anime_part_t step;
        // Clears the top bit, so -1 in the data becomes 0x7FFFFFFF.
        step.flags = static_cast<std::uint32_t>(*flags) & 0x7FFFFFFFu;
        elements_t in(*array, 1);
        if (step.flags & anime_part_t::has_real)
            step.real = in.take_double(step.real);
        if (step.flags & anime_part_t::has_integer) {
            step.integer = in.take_int(step.integer);
            // The integer is copied into the real field as well. With both flags set, both
            // elements are consumed and the integer wins.
            step.real = step.integer;
        }
        if (step.flags & anime_part_t::has_rate)
            step.rate = in.take_double(step.rate);
        if (step.flags & anime_part_t::has_start)
            step.start = in.take_double(step.start);
        if ((step.flags & anime_part_t::has_name) && in.more()) {
            // Shares the table used for motion keys, so a step and the motion it names get the
            // same stored name.
            if (auto text = to_text(*in.take_node()))
                step.name = intern(motion_names_, *text);
        }
        return step;
    }

    void read_steps(definition_t& definition, const name_t& name, const document_value_t& value)
    {
        const array_t* array = value.as_array();
        if (array == nullptr)
            return;
        auto steps = std::make_shared<std::vector<anime_part_t>>();
        for (const document_value_t& element : *array)
            if (auto step = read_step(element))
                steps->push_back(std::move(*step));
        // A list without a usable step neither creates a motion nor erases the steps read before.
        if (steps->empty())
            return;
        motion(definition, name).track->parts = std::move(steps);
    }

    // Each entry is an array of kind, time and then the fields of that kind. Entries that are too
    // short, have no usable time or are of an unknown kind are left out.
    void read_events(definition_t& definition, const name_t& name, const document_value_t& value)
    {
        const array_t* array = value.as_array();
        if (array == nullptr)
            return;
        // Keeps the events sorted by time; those with equal times stay in the order of the data.
        std::multimap<double, std::unique_ptr<event_t>> events;
        for (const document_value_t& element : *array) {
            const array_t* entry = element.as_array();
            if (entry == nullptr || entry->size() < 2)
                continue;
            const std::int32_t kind = to_int((*entry)[0]).value_or(0);
            const auto time = to_double((*entry)[1]);
            // NaN has no place in the map's ordering and would break its sorting, so it is refused
            // along with a missing time.
            if (!time || std::isnan(*time))
                continue;
            elements_t in(*entry, 2);
            if (auto event = read_event(kind, in))
                events.emplace(*time, std::move(event));
        }
        // The new events replace the earlier ones as a whole, but only if at least one was read.
        if (!events.empty())
            motion(definition, name).events = std::move(events);
    }

    shared_t& set_;
    std::unordered_set<name_t, name_hash, name_equal> motion_names_;
    std::unordered_set<name_t, name_hash, name_equal> definition_names_;
};

}  // namespace

// A root that is not an object gives an empty set.
shared_t read_definitions(const document_value_t& root)
{
    shared_t set;
    if (const document_object_t* object = root.as_object())
        reader_t(set).read_root(*object);
    return set;
}

shared_t read_definitions(const std::uint8_t* begin, const std::uint8_t* end)
{
    document_value_t root;
    const std::uint8_t* cursor = begin;
    parse_tagged_document(root, cursor, end, false);
    return read_definitions(root);
}

shared_t load_definitions()
{
    const std::u16string path = CreateFileName(kDataFileKind, u"btPuppet");
    std::uint32_t size = 0;
    const local_bytes_t bytes = LoadFile(path, &size);
    if (!bytes) {
        DebugPrintf("btPuppet: no puppet definitions (data\\btPuppet.dat cannot be read); puppets show only their "
                    "models and sprites");
        // A file that cannot be read is logged and gives an empty set, so callers need no separate
        // error path.
        return {};
    }
    return read_definitions(bytes.get(), bytes.get() + size);
}

std::shared_ptr<shared_t> acquire_definitions()
{
    // Held weakly, so the set is freed with its last holder and the next call reads the file
    // again. Callers must keep the returned pointer for as long as they use the definitions.
    static std::weak_ptr<shared_t> current;
    std::shared_ptr<shared_t> set = current.lock();
    if (!set) {
        set = std::make_shared<shared_t>(load_definitions());
        current = set;
    }
    return set;
}

}  // namespace rothmel::puppet
