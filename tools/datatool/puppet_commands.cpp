/*
 * Prints a parsed puppet definition file as indented text. dump_puppet_definitions has
 * read_definitions parse the bytes, then walks groups, definitions and motions, each level passing
 * its object and the same stream on to the next dump function. Optional parts are printed only
 * when they are present or differ from their default. Definitions and motions are visited through
 * by_name, which holds pointers into the parsed set, so that set must stay alive and unchanged
 * until the dump ends.
 */
#include "tools/datatool/puppet_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/string_cast.h"
#include "presentation/puppet/definition.h"
#include "tools/datatool/json_values.h"

namespace rothmel::datatool {
namespace {

using namespace puppet;

// Texture names are UTF-16, while the output stream and quoted work on narrow text.
std::string narrow(const std::u16string& text)
{
    return string_cast_t<char, char16_t>::make<std::string>(text.data(), static_cast<std::int32_t>(text.size()));
}

// Sorts pointers to the map's own entries instead of copies, so the output order does not depend
// on how the map iterates. The pointers are good only while the map lives and is not changed.
template <class Map>
std::vector<typename Map::const_pointer> by_name(const Map& map)
{
    std::vector<typename Map::const_pointer> entries;
    for (const auto& entry : map)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->first.view() < b->first.view(); });
    return entries;
}

std::string group_name(std::int32_t code)
{
    // Codes 0x21 to 0x7E print as the character itself, so 0x41 gives "A". The space is left out
    // because it could not be seen in the group line.
    if (code > 0x20 && code < 0x7F)
        return std::string(1, static_cast<char>(code));
    return "\\x" + std::to_string(code);
}

void dump_step(const anime_part_t& step, std::ostream& out)
{
    // The raw flag word comes first. Each value after it is printed only if its bit is set, so a
    // field the step does not use never shows up as a misleading number.
    out << "[flags " << step.flags;
    if (step.flags & anime_part_t::has_real)
        out << " wait " << double_text(step.real);
    if (step.flags & anime_part_t::has_integer)
        out << " count " << step.integer;
    if (step.flags & anime_part_t::has_rate)
        out << " rate " << double_text(step.rate);
    if (step.flags & anime_part_t::has_start)
        out << " start " << double_text(step.start);
    if (step.flags & anime_part_t::has_name)
        out << " name " << quoted(step.name.view());
    out << "]";
}

void dump_locus_param(const locus_param_t& param, std::ostream& out)
{
    // std::hex stays in force on the stream, so std::dec must follow the colour at once. Otherwise
    // fade_ease and every later integer would come out in hexadecimal.
    out << " lifetime " << double_text(param.lifetime) << " colour 0x" << std::hex << param.color << std::dec
        << " fade " << param.fade_ease << "/" << double_text(param.fade_time) << " grow " << param.grow_ease << "/"
        << double_text(param.grow_time) << "x" << float_text(param.grow_scale) << " rate " << param.sample_rate;
    if (!param.texture.empty())
        out << " texture " << quoted(narrow(param.texture));
    if (param.has_mode)
        out << " mode " << param.mode;
    if (param.has_repeat)
        out << " repeat " << float_text(param.repeat);
}

void dump_event(double time, const event_t& event, std::ostream& out)
{
    out << "      at " << double_text(time) << ": ";
    // The kind alone tells which derived type the event has, as the static_casts check nothing. A
    // new kind needs its own case here; without one only its time and the line end are printed.
    switch (event.kind) {
    case event_t::sound: {
        const auto& sound = static_cast<const sound_t&>(event);
        out << "sound " << quoted(sound.name) << " volume " << float_text(sound.volume);
        break;
    }
    case event_t::callback: {
        const auto& callback = static_cast<const callback_t&>(event);
        out << "callback " << callback.code << " value " << double_text(callback.value);
        break;
    }
    case event_t::smoke: {
        const auto& smoke = static_cast<const smoke_t&>(event);
        out << (smoke.cloud ? "smoke cloud" : "smoke puff") << " at point " << smoke.number << " size "
            << float_text(smoke.value);
        break;
    }
    case event_t::show_accessory: {
        const auto& show = static_cast<const show_accessory_t&>(event);
        out << "show accessory " << show.slot;
        for (const float* values : {show.pose.position, show.pose.rotation, show.pose.scale})
            out << " (" << float_text(values[0]) << ", " << float_text(values[1]) << ", " << float_text(values[2]) << ")";
        break;
    }
    case event_t::hide_accessory:
        out << "hide accessory " << static_cast<const hide_accessory_t&>(event).slot;
        break;
    case event_t::begin_locus: {
        const auto& locus = static_cast<const begin_locus_t&>(event);
        // Slot -1 stands for the main part and any other slot is an accessory, so slot 2 gives
        // "trail on accessory 2". The event's param must be set, since it is dereferenced next.
        out << "trail on " << (locus.slot == -1 ? std::string("the main part") : "accessory " + std::to_string(locus.slot));
        dump_locus_param(*locus.param, out);
        break;
    }
    }
    out << "\n";
}

void dump_motion(const name_t& name, const anime_inf_t& motion, std::ostream& out)
{
    out << "    motion " << quoted(name.view()) << ":";
    // Every motion must have a track. Its parts may be null, which prints "no steps"; a list that
    // is there but empty leaves nothing after the colon.
    const anime_track_t& track = *motion.track;
    if (track.parts) {
        for (const anime_part_t& step : *track.parts) {
            out << " ";
            dump_step(step, out);
        }
    } else {
        out << " no steps";
    }
    out << "\n";
    if (track.delay != 0.0)
        out << "      delay " << double_text(track.delay) << "\n";
    if (track.has_range)
        out << "      range " << double_text(track.range_begin) << " to " << double_text(track.range_end) << "\n";
    // NaN marks a motion without a factor. It needs isnan because NaN compares unequal even to
    // itself; a factor of 0 is a real value and is printed.
    if (!std::isnan(motion.motion_factor))
        out << "      front bias " << float_text(motion.motion_factor) << "\n";
    for (const auto& [time, event] : motion.events)
        dump_event(time, *event, out);
}

void dump_faces(const face_def_t& faces, std::ostream& out)
{
    out << "    faces on material " << quoted(faces.material) << "\n";
    for (std::size_t i = 0; i < faces.entries.size(); ++i) {
        out << "      " << i << ": ";
        const face_entry_t& entry = faces.entries[i];
        // An entry holds one picture, an animation or neither. The last case still prints its
        // number with "none", so the numbers stay equal to the positions in the list.
        if (const auto* still = std::get_if<std::string>(&entry)) {
            out << "picture " << quoted(*still);
        } else if (const auto* anime = std::get_if<face_anime_t>(&entry)) {
            out << "pictures";
            for (const std::string& picture : anime->pictures)
                out << " " << quoted(picture);
            out << ", frames";
            for (const face_frame_def_t& frame : anime->frames)
                out << " " << double_text(frame.duration) << "s:" << frame.picture;
        } else {
            out << "none";
        }
        out << "\n";
    }
}

void dump_definition(const name_t& name, const definition_t& definition, std::ostream& out)
{
    out << "  definition " << quoted(name.view()) << " (model flag " << definition.model_flag << ", sprite flag "
        << definition.sprite_flag << ")\n";
    if (!definition.points.empty()) {
        out << "    points:";
        for (std::size_t i = 0; i < definition.points.size(); ++i)
            out << " " << i << "=" << quoted(definition.points[i]);
        out << "\n";
    }
    if (!definition.shadow_points.empty()) {
        out << "    shadow points:";
        for (const std::int32_t index : definition.shadow_points)
            out << " " << index;
        out << "\n";
    }
    // Tested for presence, not for emptiness: a list that is given but empty prints the bare
    // heading, while a missing one prints nothing.
    if (definition.accessory_points) {
        out << "    accessory points:";
        for (const std::int32_t index : *definition.accessory_points)
            out << " " << index;
        out << "\n";
    }
    if (const locus_def_t* locus = definition.locus.get())
        out << "    trail between points " << locus->point_a << " and " << locus->point_b << ", texture "
            << quoted(narrow(locus->texture)) << ", mode " << locus->mode << "\n";
    if (definition.faces)
        dump_faces(*definition.faces, out);
    for (const auto* motion : by_name(definition.motions))
        dump_motion(motion->first, *motion->second, out);
}

}  // namespace

void dump_puppet_definitions(const std::vector<std::uint8_t>& bytes, std::ostream& out)
{
    // Kept in a named variable because the loops below and the by_name results refer into it.
    const shared_t set = read_definitions(bytes.data(), bytes.data() + bytes.size());
    if (set.groups.empty())
        out << "no puppet definitions\n";
    for (const auto& [code, definitions] : set.groups) {
        out << "group " << group_name(code) << "\n";
        for (const auto* definition : by_name(definitions))
            dump_definition(definition->first, definition->second, out);
    }
}

}  // namespace rothmel::datatool
