/*
 * Finds table rows by id, reads their fixed-width texts, builds the model path of an actor row and
 * maps a state number to the motion it plays. The path is made in stages: record_text cuts the
 * name, the folder value picks the folder, and normalise_below_mesh joins in for names that climb
 * or start with a separator. The cached names come from motion_of_state, so the cache follows any
 * change made there up to kRunState.
 */
#include "presentation/interface/actor_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/debug_log.h"
#include "zentlib/data/tables.h"

namespace rothmel::Interface {

const actorinf_t* find_actor_record(std::int32_t id)
{
    return find_record_by_id(tables::btActor.begin(), tables::btActor.end(), id);
}

const singlyinf_t* find_singly_record(std::int32_t id)
{
    return find_record_by_id(tables::btSingly.begin(), tables::btSingly.end(), id);
}

const effectinf_t* find_effect_record(std::int32_t id)
{
    return find_record_by_id(tables::btEffect.begin(), tables::btEffect.end(), id);
}

std::string record_text(const char* field, std::size_t width)
{
    // A text that fills its field has no terminator, so a null result means that the whole width
    // is text.
    const void* end = std::memchr(field, 0, width);
    return std::string(field, end != nullptr ? static_cast<const char*>(end) : field + width);
}

std::string record_model_name(const actorinf_t& record)
{
    return record_text(record.model_name, sizeof record.model_name);
}

std::string record_motion_name(const actorinf_t& record)
{
    return record_text(record.motion_name, sizeof record.motion_name);
}

bool normalise_below_mesh(const std::string& path, std::string& out)
{
    // The stack starts with the mesh folder itself, so one ".." may step out of it. For "..\..\X"
    // the second ".." meets an empty stack and the path is refused.
    std::vector<std::string> parts{"MESH"};
    std::size_t start = 0;
    // Running up to and including size() handles the last part; an empty part there is skipped,
    // and start then lies past the end.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
            continue;
        }
        // On Windows a colon names a drive or a stream, which would ignore the folder in front of
        // it.
        if (part.find(':') != std::string::npos)
            return false;
        parts.push_back(part);
    }
    if (parts.empty())
        return false;
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // MESH is left out because the result is relative to it: "ENEMY\..\X" leaves {MESH, X} and
        // gives "X", while "..\OBJ\A" leaves {OBJ, A} and gives "..\OBJ\A".
        if (i == 0 && parts[0] == "MESH")
            continue;
        if (!joined.empty())
            joined += '\\';
        joined += parts[i];
    }
    // Outside the mesh folder the path is given relative to it again.
    out = parts[0] == "MESH" ? joined : "..\\" + joined;
    return true;
}

std::optional<std::u16string> model_path(const actorinf_t& record)
{
    float folder_value;
    std::memcpy(&folder_value, &record.folder_value, sizeof folder_value);
    const std::string name = record_model_name(record);
    std::string path = std::string(folder_value >= 0.0f ? "ENEMY" : "OBJ") + "\\" + name;
    if (name.starts_with("..") || name.starts_with("\\") || name.starts_with("/") ||
        name.find("..") != std::string::npos) {
        std::string resolved;
        // A name that starts with ".." counts from the mesh folder; others keep their prefix, so
        // "\X" becomes "ENEMY\X" once the empty part is dropped.
        const std::string relative = name.starts_with("..") ? name : path;
        if (!normalise_below_mesh(relative, resolved)) {
            DebugPrintf("btActor %d: model \"%s\" leaves the data folder; not loaded", record.id, name.c_str());
            return std::nullopt;
        }
        path = resolved;
    }
    std::u16string wide;
    for (const char c : path)
        wide.push_back(static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c))));
    return wide;
}

state_motion_t motion_of_state(std::int32_t state)
{
    static constexpr state_motion_t kLow[] = {
        {"", -1, false},         {"STAND", 6, false},   {"HUNGRY", 7, false}, {"HUNGRY", 6, false},
        {"FREEZE", 1, false},    {"HUG", 5, false},     {"DAMAGE", 0, true},  {"DEAD", 2, true},
        {"READY", 3, true},      {"CHARGE", 3, true},   {"CAST", 3, true},
    };
    if (state >= 0 && state <= 10)
        return kLow[state];
    if (state >= 11 && state <= 110)
        return {"DAMAGE", 0, true};
    if (state == kRunState)
        return {"RUN", 5, false};
    return kLow[0];
}

const basic_string_t<char>& motion_name_of_state(std::int32_t state)
{
    static const std::vector<basic_string_t<char>> names = [] {
        std::vector<basic_string_t<char>> made;
        made.reserve(kRunState + 1);
        for (std::int32_t each = 0; each <= kRunState; ++each) {
            const char* name = motion_of_state(each).name;
            // The damage states share one name: one block for all of them.
            if (!made.empty() && made.back().view() == std::string_view(name)) {
                made.push_back(made.back());
            } else {
                made.emplace_back(name);
            }
        }
        return made;
    }();
    return state >= 0 && state <= kRunState ? names[static_cast<std::size_t>(state)] : names.front();
}

}  // namespace rothmel::Interface
