/*
 * Checks the companion sections of a character source and turns them into JSON files. For each
 * kind a function checks the structure and the names it refers to, then returns the content with
 * counts, version or type filled in. Companions serialises each result, collects it and records
 * its path in the settings file, which is therefore finished last. The first fault throws
 * SourceError and no list of files is returned.
 */
#include "tools/rigtool/rig_companions.h"

#include <cmath>

namespace rigtool {

namespace {

using Object = picojson::object;
using Array = picojson::array;

// Marked noreturn because callers such as ListOf and RecordOf read the value right after it as if
// the check had passed.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw SourceError(where + ": " + what);
}

const picojson::value& Member(const Object& object, const char* key)
{
    // Gives a missing key something to refer to, so callers treat "absent" and "null" alike.
    // Otherwise the result points into the object and lives no longer than it does.
    static const picojson::value null;
    const auto found = object.find(key);
    return found == object.end() ? null : found->second;
}

// Returns a reference into the value, with no copy; a missing member arrives as null and fails
// here.
const Object& RecordOf(const picojson::value& value, const std::string& where)
{
    if (!value.is<Object>())
        Fail(where, "expected an object");
    return value.get<Object>();
}

const Array& ListOf(const picojson::value& value, const std::string& where)
{
    static const Array empty;
    // An absent list counts as an empty one, which makes list members optional; any other type is
    // a fault.
    if (value.is<picojson::null>())
        return empty;
    if (!value.is<Array>())
        Fail(where, "expected a list");
    return value.get<Array>();
}

// Unlike a list, a text is required: null fails.
std::string TextOf(const picojson::value& value, const std::string& where)
{
    if (!value.is<std::string>())
        Fail(where, "expected a text");
    return value.get<std::string>();
}

picojson::value Count(std::size_t n)
{
    return picojson::value(static_cast<std::int64_t>(n));
}

void NeedParameter(const RigSource& source, const picojson::value& id, const std::string& where)
{
    // The id must be a text before it is looked up, so a missing Id is reported as such and not as
    // an unknown name.
    const std::string text = TextOf(id, where);
    if (IndexOf(source.parameters, text) < 0)
        Fail(where, "names the unknown parameter \"" + text + "\"");
}

void NeedPart(const RigSource& source, const picojson::value& id, const std::string& where)
{
    const std::string text = TextOf(id, where);
    if (IndexOf(source.parts, text) < 0)
        Fail(where, "names the unknown part \"" + text + "\"");
}

// Segments: a first point, then per segment its code and points (three for a Bezier, else one).
std::size_t CountSegments(const Array& segments, std::size_t& points, const std::string& where)
{
    // Checks the entire list before the walk, so the get<double> calls further down cannot meet
    // another type. An infinite number or NaN is refused as well.
    for (const auto& item : segments) {
        if (!item.is<double>() || !std::isfinite(item.get<double>()))
            Fail(where, "segments hold numbers only");
    }
    if (segments.size() < 2)
        Fail(where, "segments start with a point");
    std::size_t count = 0;
    // Added to the caller's running total over all curves, not set; only the segment count is the
    // return value.
    points += 1;
    for (std::size_t p = 2; p < segments.size();) {
        const double code = segments[p].get<double>();
        if (code != 0 && code != 1 && code != 2 && code != 3)
            Fail(where, "segment code " + segments[p].to_str() + " is not 0 to 3");
        const std::size_t segmentPoints = code == 1 ? 3 : 1;
        // A code of 1 at p = 2 takes itself and six coordinates, so the list must hold at least 2
        // + 1 + 6 = 9 numbers.
        if (p + 1 + 2 * segmentPoints > segments.size())
            Fail(where, "the last segment lacks points");
        points += segmentPoints;
        // The list 0 0, 0 1 1, 1 2 2 3 3 4 4 moves p from 2 to 5 to 12: two segments and 1 + 1 + 3
        // = 5 points. A list with just a first point has no segments and one point.
        p += 1 + 2 * segmentPoints;
        ++count;
    }
    return count;
}

picojson::value Motion(const RigSource& source, const Object& motion, const std::string& where)
{
    // A copy of all members, so keys not known here reach the file unchanged; only Meta and
    // Version are replaced.
    Object out = motion;
    // A Meta that is missing or of another type becomes an empty object and then fails for want of
    // a Duration.
    Object meta = Member(motion, "Meta").is<Object>() ? Member(motion, "Meta").get<Object>() : Object{};
    if (!Member(meta, "Duration").is<double>() || Member(meta, "Duration").get<double>() <= 0)
        Fail(where, "Meta needs a positive Duration");
    // Fps may be left out and then becomes 30; Duration has no default.
    if (!Member(meta, "Fps").is<double>())
        meta["Fps"] = picojson::value(30.0);
    std::size_t segments = 0, points = 0;
    const Array& curves = ListOf(Member(motion, "Curves"), where + " Curves");
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::string at = where + " curve " + std::to_string(i);
        const Object& curve = RecordOf(curves[i], at);
        const std::string target = TextOf(Member(curve, "Target"), at + " Target");
        // The target decides where the Id is looked up: parameters, parts or, for Model, nowhere.
        if (target == "Parameter")
            NeedParameter(source, Member(curve, "Id"), at);
        else if (target == "PartOpacity")
            NeedPart(source, Member(curve, "Id"), at);
        else if (target != "Model")
            Fail(at, "Target is Parameter, PartOpacity or Model");
        segments += CountSegments(ListOf(Member(curve, "Segments"), at), points, at);
    }
    std::size_t userDataSize = 0;
    const Array& userData = ListOf(Member(motion, "UserData"), where + " UserData");
    for (std::size_t i = 0; i < userData.size(); ++i) {
        const Object& event = RecordOf(userData[i], where + " UserData");
        if (!Member(event, "Time").is<double>())
            Fail(where + " UserData " + std::to_string(i), "needs a Time");
        // Counts the bytes of each text and one more: "hi" and "bye" give 3 + 4 = 7.
        userDataSize += TextOf(Member(event, "Value"), where + " UserData Value").size() + 1;
    }
    // Set after the walk, so they replace whatever counts the source states.
    meta["CurveCount"] = Count(curves.size());
    meta["TotalSegmentCount"] = Count(segments);
    meta["TotalPointCount"] = Count(points);
    meta["UserDataCount"] = Count(userData.size());
    meta["TotalUserDataSize"] = Count(userDataSize);
    out["Meta"] = picojson::value(meta);
    out["Version"] = picojson::value(3.0);
    return picojson::value(out);
}

picojson::value Expression(const RigSource& source, const Object& expression, const std::string& where)
{
    // Only checks; no entry is altered. An expression without Parameters passes, but within an
    // entry Id, Blend and Value are all required.
    for (const auto& item : ListOf(Member(expression, "Parameters"), where + " Parameters")) {
        const Object& entry = RecordOf(item, where + " Parameters");
        NeedParameter(source, Member(entry, "Id"), where + " Parameters");
        const std::string blend = TextOf(Member(entry, "Blend"), where + " Blend");
        if (blend != "Add" && blend != "Multiply" && blend != "Overwrite")
            Fail(where, "Blend is Add, Multiply or Overwrite, not \"" + blend + "\"");
        if (!Member(entry, "Value").is<double>())
            Fail(where, "every parameter needs a Value");
    }
    Object out = expression;
    // Set on the copy, so a Type given in the source is overwritten.
    out["Type"] = picojson::value("Rig2D Expression");
    return picojson::value(out);
}

picojson::value Physics(const RigSource& source, const Object& physics)
{
    const std::string where = "physics";
    std::size_t inputs = 0, outputs = 0, vertices = 0;
    const Array& settings = ListOf(Member(physics, "PhysicsSettings"), where + " PhysicsSettings");
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const std::string at = where + " setting " + std::to_string(i);
        const Object& setting = RecordOf(settings[i], at);
        // Needed before the outputs are read, since their VertexIndex is checked against it.
        const std::size_t particles = ListOf(Member(setting, "Vertices"), at + " Vertices").size();
        if (particles < 2)
            Fail(at, "a strand needs at least two Vertices");
        for (const char* side : {"Input", "Output"}) {
            const Array& list = ListOf(Member(setting, side), at + " " + side);
            for (const auto& item : list) {
                const Object& entry = RecordOf(item, at + " " + side);
                const Object& slot = RecordOf(Member(entry, side[0] == 'I' ? "Source" : "Destination"), at + " " + side);
                NeedParameter(source, Member(slot, "Id"), at + " " + side);
                const std::string type = TextOf(Member(entry, "Type"), at + " Type");
                if (type != "X" && type != "Y" && type != "Angle")
                    Fail(at, "Type is X, Y or Angle, not \"" + type + "\"");
                if (side[0] == 'O') {
                    const picojson::value& vertex = Member(entry, "VertexIndex");
                    // With three vertices, 1 and 2 are accepted while 0 and 3 are refused. Inputs
                    // are not asked for a VertexIndex.
                    if (!vertex.is<double>() || vertex.get<double>() < 1 || vertex.get<double>() >= particles)
                        Fail(at, "an output's VertexIndex names a vertex after the first");
                }
            }
            (side[0] == 'I' ? inputs : outputs) += list.size();
        }
        vertices += particles;
    }
    // Meta is optional here; its other members are kept and the four counts replaced.
    Object meta = Member(physics, "Meta").is<Object>() ? Member(physics, "Meta").get<Object>() : Object{};
    meta["PhysicsSettingCount"] = Count(settings.size());
    meta["TotalInputCount"] = Count(inputs);
    meta["TotalOutputCount"] = Count(outputs);
    meta["VertexCount"] = Count(vertices);
    Object out = physics;
    out["Meta"] = picojson::value(meta);
    out["Version"] = picojson::value(3.0);
    return picojson::value(out);
}

picojson::value Pose(const RigSource& source, const Object& pose)
{
    // Groups is a list of lists. Each entry names a part, and its Link, which may be missing,
    // names further parts.
    for (const auto& group : ListOf(Member(pose, "Groups"), "pose Groups")) {
        for (const auto& item : ListOf(group, "pose group")) {
            const Object& entry = RecordOf(item, "pose group");
            NeedPart(source, Member(entry, "Id"), "pose");
            for (const auto& link : ListOf(Member(entry, "Link"), "pose Link"))
                NeedPart(source, link, "pose Link");
        }
    }
    Object out = pose;
    out["Type"] = picojson::value("Rig2D Pose");
    return picojson::value(out);
}

picojson::value UserData(const RigSource& source, const Array& list)
{
    std::size_t size = 0;
    for (const auto& item : list) {
        const Object& entry = RecordOf(item, "userData");
        const std::string id = TextOf(Member(entry, "Id"), "userData Id");
        if (IndexOf(source.meshes, id) < 0)
            Fail("userData", "names the unknown mesh \"" + id + "\"");
        // The same count as in Motion: the text's bytes plus one.
        size += TextOf(Member(entry, "Value"), "userData Value").size() + 1;
    }
    // Meta is made from nothing here, as the source gives just the list; its entries go into the
    // file as they are.
    Object meta;
    meta["UserDataCount"] = Count(list.size());
    meta["TotalUserDataSize"] = Count(size);
    Object out;
    out["Version"] = picojson::value(3.0);
    out["Meta"] = picojson::value(meta);
    out["UserData"] = picojson::value(list);
    return picojson::value(out);
}

std::string Serialised(const picojson::value& value)
{
    return value.serialize(true);
}

// Good for one Build: files_ keeps growing, so a second call would return the first call's files
// again. It holds only a reference to the source, which must outlive it.
class Companions {
public:
    explicit Companions(const RigSource& source) : s_(source) {}

    std::vector<OutputFile> Build(const std::string& moldFile, const std::string& textureFile)
    {
        const Object& root = s_.root;
        Object references;
        references["Mold"] = picojson::value(moldFile);
        references["Textures"] = picojson::value(Array{picojson::value(textureFile)});
        // The three sections below are optional: when one is missing or of another type, neither
        // its file nor its reference is made. The content is checked before Add runs, so a faulty
        // section adds no file.
        if (Member(root, "physics").is<Object>())
            references["Physics"] = Add(s_.name + ".rigphysics.json", Physics(s_, Member(root, "physics").get<Object>()));
        if (Member(root, "pose").is<Object>())
            references["Pose"] = Add(s_.name + ".rigpose.json", Pose(s_, Member(root, "pose").get<Object>()));
        if (Member(root, "userData").is<Array>())
            references["UserData"] = Add(s_.name + ".riguserdata.json", UserData(s_, Member(root, "userData").get<Array>()));
        // Unlike the references above, Expressions and Motions are written even when they are
        // empty.
        references["Expressions"] = picojson::value(Expressions());
        references["Motions"] = picojson::value(Motions());
        const Object& model = Member(root, "model").is<Object>() ? Member(root, "model").get<Object>() : Object{};
        if (Member(model, "Layout").is<Object>())
            references["Layout"] = Member(model, "Layout");
        Object settings;
        settings["Version"] = picojson::value(3.0);
        settings["FileReferences"] = picojson::value(references);
        settings["Groups"] = picojson::value(Groups(model));
        settings["HitAreas"] = picojson::value(HitAreas(model));
        // Built last, because it needs the paths collected on the way, but put first in the list.
        files_.insert(files_.begin(), {s_.name + ".rigmodel.json", Serialised(picojson::value(settings))});
        return files_;
    }

private:
    // Returns the path as a JSON value, so one call both stores the file and gives the reference
    // to it.
    picojson::value Add(const std::string& path, const picojson::value& content)
    {
        files_.push_back({path, Serialised(content)});
        return picojson::value(path);
    }

    // A named entry: its "name" makes the file name, its "settings" go into the settings file.
    Object Entry(const picojson::value& item, const char* body, const std::string& where, std::string& name,
                 const Object*& content)
    {
        const Object& entry = RecordOf(item, where);
        name = TextOf(Member(entry, "name"), where + " name");
        // The name becomes part of a path, so an empty one or one with a slash or backslash, such
        // as "a/b", is refused.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos)
            Fail(where, "a name is a plain file name");
        // Points into the source tree and not at a copy, so it stays valid while the source does.
        content = &RecordOf(Member(entry, body), where + " \"" + name + "\" " + body);
        // A copy, so the caller can add Name and File without changing the source; without
        // settings it starts empty.
        return Member(entry, "settings").is<Object>() ? Member(entry, "settings").get<Object>() : Object{};
    }

    void CheckLipIds(const Object& settings, const std::string& where)
    {
        // LipId is optional, but each id it lists must be a known parameter.
        for (const auto& id : ListOf(Member(settings, "LipId"), where + " LipId"))
            NeedParameter(s_, id, where + " LipId");
    }

    Array Expressions()
    {
        Array list;
        for (const auto& item : ListOf(Member(s_.root, "expressions"), "expressions")) {
            std::string name;
            const Object* content = nullptr;
            Object settings = Entry(item, "expression", "expression", name, content);
            const std::string where = "expression \"" + name + "\"";
            CheckLipIds(settings, where);
            // Set after the settings were copied, so Name and File from the source give way to
            // these.
            settings["Name"] = picojson::value(name);
            settings["File"] = Add("expressions/" + name + ".rigexp.json", Expression(s_, *content, where));
            list.push_back(picojson::value(settings));
        }
        return list;
    }

    Object Motions()
    {
        Object groups;
        const picojson::value& motions = Member(s_.root, "motions");
        if (motions.is<picojson::null>())
            return groups;
        // picojson objects are ordered maps, so groups come out sorted by name, while motions
        // within a group keep their source order.
        for (const auto& [group, members] : RecordOf(motions, "motions")) {
            Array list;
            const Array& entries = ListOf(members, "motion group \"" + group + "\"");
            for (const auto& item : entries) {
                std::string name;
                const Object* content = nullptr;
                Object settings = Entry(item, "motion", "motion group \"" + group + "\"", name, content);
                const std::string where = "motion \"" + name + "\"";
                CheckLipIds(settings, where);
                const picojson::value& jump = Member(settings, "JumpIndex");
                // Optional. In a group of three motions, -1 to 2 are accepted and 3 is refused.
                // The bound is the size of the whole group, so a motion may name one that comes
                // after it.
                if (jump.is<double>() && (jump.get<double>() < -1 || jump.get<double>() >= entries.size()))
                    Fail(where, "JumpIndex names no motion of its group");
                // The group is not part of the path; all motions share one folder.
                settings["File"] = Add("motions/" + name + ".rigmotion.json", Motion(s_, *content, where));
                list.push_back(picojson::value(settings));
            }
            groups[group] = picojson::value(list);
        }
        return groups;
    }

    Array Groups(const Object& model)
    {
        const Array& groups = ListOf(Member(model, "Groups"), "model Groups");
        for (const auto& item : groups) {
            const Object& group = RecordOf(item, "model Groups");
            const std::string where = "group \"" + TextOf(Member(group, "Name"), "model Groups Name") + "\"";
            for (const auto& id : ListOf(Member(group, "Ids"), where))
                NeedParameter(s_, id, where);
        }
        // Returned as given: the loop only checks that every group has a Name and lists known
        // parameters.
        return groups;
    }

    Array HitAreas(const Object& model)
    {
        const Array& areas = ListOf(Member(model, "HitAreas"), "model HitAreas");
        for (const auto& item : areas) {
            const Object& area = RecordOf(item, "model HitAreas");
            const std::string id = TextOf(Member(area, "Id"), "hit area Id");
            if (IndexOf(s_.meshes, id) < 0)
                Fail("hit area \"" + id + "\"", "names no mesh");
            // Called for its check alone: it throws when Name is missing or not a text, and the
            // result is dropped.
            TextOf(Member(area, "Name"), "hit area \"" + id + "\" Name");
        }
        return areas;
    }

    const RigSource& s_;
    // Filled by Add in the order the sections are built; Build then inserts the settings file at
    // the front.
    std::vector<OutputFile> files_;
};

}  // namespace

std::vector<OutputFile> CompanionFiles(const RigSource& source, const std::string& moldFile,
                                       const std::string& textureFile)
{
    // The temporary lasts until the end of this statement, and Build returns a copy of its list,
    // so nothing refers to it afterwards.
    return Companions(source).Build(moldFile, textureFile);
}

}  // namespace rigtool
