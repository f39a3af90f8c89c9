/*
 * Reads a parsed JSON value into a RigSource and stops with a SourceError at the first fault.
 * Small typed accessors come first; the section readers use them and turn names into indices. The
 * sections are read in a fixed order, parameters, parts, deformers, meshes, glues, because each
 * looks up names in lists filled before it. Later stages can thus use the indices, sizes and form
 * counts without checking them again.
 */
#include "tools/rigtool/rig_source.h"

#include <cmath>
#include <set>

#include "rig2d/core/facet_core.h"
#include "rig2d/core/mold3_layout.h"

namespace rigtool {

namespace {

using Object = picojson::object;
using Array = picojson::array;

// Never returns, so callers go on to use a value directly after its check.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw SourceError(where + ": " + what);
}

// An explicit null counts as a missing key, so it takes the default as well. The pointer leads
// into the object and is valid only while that object lives unchanged.
const picojson::value* Find(const Object& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->second.is<picojson::null>() ? nullptr : &found->second;
}

double Number(const picojson::value& value, const std::string& where)
{
    // The type is tested first, since the value may only be read as a number once it is known to
    // be one.
    if (!value.is<double>() || !std::isfinite(value.get<double>()))
        Fail(where, "expected a finite number");
    return value.get<double>();
}

// The fallback is for a missing key only; a value of the wrong type fails instead of being
// replaced. The other readers ending in "Or" do the same.
double NumberOr(const Object& object, const char* key, double fallback, const std::string& where)
{
    const picojson::value* value = Find(object, key);
    return value ? Number(*value, where + " " + key) : fallback;
}

std::string Text(const picojson::value& value, const std::string& where)
{
    if (!value.is<std::string>())
        Fail(where, "expected a text");
    return value.get<std::string>();
}

std::string TextOr(const Object& object, const char* key, const std::string& fallback, const std::string& where)
{
    const picojson::value* value = Find(object, key);
    return value ? Text(*value, where + " " + key) : fallback;
}

bool FlagOr(const Object& object, const char* key, bool fallback, const std::string& where)
{
    const picojson::value* value = Find(object, key);
    if (!value)
        return fallback;
    // Numbers do not pass for flags: 0 and 1 are rejected.
    if (!value->is<bool>())
        Fail(where + " " + key, "expected true or false");
    return value->get<bool>();
}

const Array& List(const picojson::value& value, const std::string& where)
{
    if (!value.is<Array>())
        Fail(where, "expected a list");
    return value.get<Array>();
}

const Array& ListOr(const Object& object, const char* key, const std::string& where)
{
    // Static because a reference is returned: it gives a missing list something lasting to refer
    // to, and callers can loop without a test.
    static const Array empty;
    const picojson::value* value = Find(object, key);
    return value ? List(*value, where + " " + key) : empty;
}

const Object& Record(const picojson::value& value, const std::string& where)
{
    if (!value.is<Object>())
        Fail(where, "expected an object");
    return value.get<Object>();
}

template <std::size_t N>
std::array<double, N> Numbers(const Object& object, const char* key, const std::string& where)
{
    const picojson::value* value = Find(object, key);
    // Missing, not a list and wrong length share one message. The order of the tests matters, as
    // each needs the one before it to have passed.
    if (!value || !value->is<Array>() || value->get<Array>().size() != N)
        Fail(where, std::string("\"") + key + "\" needs " + std::to_string(N) + " numbers");
    std::array<double, N> numbers{};
    for (std::size_t i = 0; i < N; ++i)
        numbers[i] = Number(value->get<Array>()[i], where + " " + key);
    return numbers;
}

template <std::size_t N>
std::array<double, N> NumbersOr(const Object& object, const char* key, std::array<double, N> fallback,
                                const std::string& where)
{
    return Find(object, key) ? Numbers<N>(object, key, where) : fallback;
}

// Uniqueness holds within the set passed in. Each section brings its own, so a part and a mesh may
// share an id but two meshes may not.
std::string Id(const Object& object, const std::string& kind, std::set<std::string>& seen)
{
    const picojson::value* value = Find(object, "id");
    if (!value || !value->is<std::string>() || value->get<std::string>().empty())
        Fail(kind, "every entry needs a text \"id\"");
    const std::string id = value->get<std::string>();
    // The size is in bytes, not characters, so letters outside ASCII use up more than one in
    // UTF-8.
    if (id.size() >= mold3::kIdSize)
        Fail(kind + " \"" + id + "\"", "an id has at most 63 bytes");
    if (!seen.insert(id).second)
        Fail(kind + " \"" + id + "\"", "the id is used twice");
    return id;
}

// The index of a named object declared before the one being read, -1 for none.
template <class T>
int Earlier(const Object& object, const char* key, const std::vector<T>& list, const std::string& where)
{
    const std::string id = TextOr(object, key, "", where);
    // An empty text means none, just like a missing key.
    if (id.empty())
        return -1;
    // The entry being read joins its list only after this lookup, so it cannot name itself or
    // anything after it. Chains of parents therefore cannot loop, and a parent's index is always
    // lower than its child's.
    const int index = IndexOf(list, id);
    if (index < 0)
        Fail(where, std::string(key) + " \"" + id + "\" is not declared before it");
    return index;
}

// Every field has a default that leaves the object as it is, so an empty object is the rest form.
Form ReadForm(const picojson::value& value, const std::string& where)
{
    const Object& object = Record(value, where);
    Form form;
    const auto move = NumbersOr<2>(object, "move", {0, 0}, where);
    form.moveX = move[0];
    form.moveY = move[1];
    const picojson::value* scale = Find(object, "scale");
    // One number scales both directions, so 1.5 means the same as the pair 1.5, 1.5. Anything that
    // is neither a number nor a pair fails in the other branch.
    if (scale && scale->is<double>()) {
        form.scaleX = form.scaleY = Number(*scale, where + " scale");
    } else {
        const auto pair = NumbersOr<2>(object, "scale", {1, 1}, where);
        form.scaleX = pair[0];
        form.scaleY = pair[1];
    }
    form.lean = NumberOr(object, "lean", 0, where);
    form.angle = NumberOr(object, "angle", 0, where);
    form.opacity = NumberOr(object, "opacity", 1, where);
    if (form.opacity < 0 || form.opacity > 1)
        Fail(where, "opacity lies within 0 to 1");
    form.order = NumberOr(object, "order", 500, where);
    // The limits are those of the draw order group that the mold layout writes.
    if (form.order < 0 || form.order > 1000)
        Fail(where, "order lies within 0 to 1000");
    const auto multiply = NumbersOr<3>(object, "multiply", {1, 1, 1}, where);
    const auto screen = NumbersOr<3>(object, "screen", {0, 0, 0}, where);
    std::copy(multiply.begin(), multiply.end(), form.multiply.begin());
    std::copy(screen.begin(), screen.end(), form.screen.begin());
    return form;
}

// Resolves the parameters an object depends on and reads one form for each combination of their
// keys. The result has at least one form in every case.
Binding ReadBinding(const Object& object, const std::vector<Parameter>& parameters, const std::string& where)
{
    Binding binding;
    // Starts at 1, the empty product, so an unbound object may have one form. Two parameters with
    // three and two keys need 3 * 2 = 6.
    std::size_t combinations = 1;
    for (const auto& item : ListOr(object, "bind", where)) {
        const std::string id = Text(item, where + " bind");
        const int index = IndexOf(parameters, id);
        if (index < 0)
            Fail(where, "binds the unknown parameter \"" + id + "\"");
        // Blend shape parameters drive offsets through a mesh's own "blendShapes" and are kept out
        // of the key combinations.
        if (parameters[index].blendShape)
            Fail(where, "binds the blend shape parameter \"" + id + "\" as a keyform parameter");
        // Naming a parameter twice would count its keys twice, while the mold layout makes only
        // one row per parameter and list.
        for (int bound : binding.parameters) {
            if (bound == index)
                Fail(where, "binds \"" + id + "\" twice");
        }
        binding.parameters.push_back(index);
        combinations *= parameters[index].keys.size();
    }
    const Array& forms = ListOr(object, "forms", where);
    // An unbound object may leave its forms out and gets a single rest form. With parameters there
    // is no sensible default, so the forms must be given.
    if (forms.empty()) {
        if (!binding.parameters.empty())
            Fail(where, "is bound to parameters but has no forms");
        binding.forms.push_back(Form{});
        return binding;
    }
    if (forms.size() != combinations)
        Fail(where, "has " + std::to_string(forms.size()) + " forms for " + std::to_string(combinations)
                        + " key combinations");
    // Forms keep the order of the source; nothing here rearranges them to suit the key
    // combinations.
    for (std::size_t i = 0; i < forms.size(); ++i)
        binding.forms.push_back(ReadForm(forms[i], where + " form " + std::to_string(i)));
    return binding;
}

void ReadParameters(const Array& list, RigSource& source)
{
    std::set<std::string> seen;
    for (const auto& item : list) {
        const Object& object = Record(item, "parameter");
        Parameter p;
        p.id = Id(object, "parameter", seen);
        const std::string where = "parameter \"" + p.id + "\"";
        p.minimum = NumberOr(object, "min", 0, where);
        p.maximum = NumberOr(object, "max", 1, where);
        // Without a default the parameter rests at its minimum, which need not be 0: with min -30
        // and max 30 it starts at -30.
        p.defaultValue = NumberOr(object, "default", p.minimum, where);
        if (p.minimum > p.maximum || p.defaultValue < p.minimum || p.defaultValue > p.maximum)
            Fail(where, "needs min <= default <= max");
        p.repeat = FlagOr(object, "repeat", false, where);
        p.blendShape = FlagOr(object, "blendShape", false, where);
        for (const auto& key : ListOr(object, "keys", where))
            p.keys.push_back(Number(key, where + " keys"));
        // Without keys the two ends serve as keys. If min equals max these two are equal and the
        // check below rejects them, so such a parameter has to list its single key itself.
        if (p.keys.empty())
            p.keys = {p.minimum, p.maximum};
        for (std::size_t k = 1; k < p.keys.size(); ++k) {
            // Equal neighbours fail too, so every key value occurs once. A single key passes, as
            // the loop starts at the second.
            if (p.keys[k] <= p.keys[k - 1])
                Fail(where, "keys must ascend");
        }
        // An index among the keys, not a key value: with the keys -1, 0 and 1, the key 0 is chosen
        // by baseKey 1. It is read for every parameter, and the mold layout uses it for blend
        // shapes.
        p.baseKey = static_cast<int>(NumberOr(object, "baseKey", 0, where));
        if (p.baseKey < 0 || p.baseKey >= static_cast<int>(p.keys.size()))
            Fail(where, "baseKey is not one of its keys");
        source.parameters.push_back(std::move(p));
    }
}

void ReadParts(const Array& list, RigSource& source)
{
    std::set<std::string> seen;
    for (const auto& item : list) {
        const Object& object = Record(item, "part");
        Part part;
        part.id = Id(object, "part", seen);
        const std::string where = "part \"" + part.id + "\"";
        // A part can only sit inside a part listed above it.
        part.parent = Earlier(object, "parent", source.parts, where);
        part.visible = FlagOr(object, "visible", true, where);
        source.parts.push_back(std::move(part));
    }
}

void ReadDeformers(const Array& list, RigSource& source)
{
    std::set<std::string> seen;
    for (const auto& item : list) {
        const Object& object = Record(item, "deformer");
        Deformer d;
        d.id = Id(object, "deformer", seen);
        const std::string where = "deformer \"" + d.id + "\"";
        d.warp = Find(object, "warp") != nullptr;
        // The two tests are equal when both keys are present or both are missing, so one
        // comparison refuses either case.
        if (d.warp == (Find(object, "rotation") != nullptr))
            Fail(where, "is either a \"warp\" or a \"rotation\"");
        if (d.warp) {
            d.rect = Numbers<4>(object, "warp", where);
            const auto grid = NumbersOr<2>(object, "grid", {1, 1}, where);
            // The grid gives columns first and then rows. Fractions are cut off, so 2.9 counts as
            // 2.
            d.columns = static_cast<int>(grid[0]);
            d.rows = static_cast<int>(grid[1]);
            // The mold layout divides by the width, the height and both cell counts, so none of
            // them may be 0.
            if (d.rect[2] <= 0 || d.rect[3] <= 0 || d.columns < 1 || d.rows < 1 || d.columns > 16 || d.rows > 16)
                Fail(where, "needs a positive size and a grid of 1 to 16 cells each way");
            // Read for warps only; a "quad" on a rotation is ignored.
            d.quadSource = FlagOr(object, "quad", false, where);
        } else {
            d.origin = Numbers<2>(object, "rotation", where);
        }
        d.part = Earlier(object, "part", source.parts, where);
        // Appending the deformer comes last, after this lookup, so parents precede their children
        // in the list.
        d.parent = Earlier(object, "parent", source.deformers, where);
        d.binding = ReadBinding(object, source.parameters, where);
        source.deformers.push_back(std::move(d));
    }
}

// At most one of the two blend bits is set, and "normal" sets neither. The other two flags are
// independent bits added on top.
std::uint8_t BlendFlags(const Object& object, const std::string& where)
{
    const std::string blend = TextOr(object, "blend", "normal", where);
    std::uint8_t flags = 0;
    if (blend == "additive")
        flags = kFctBlendAdditive;
    else if (blend == "multiplicative")
        flags = kFctBlendMultiplicative;
    else if (blend != "normal")
        Fail(where, "blend is normal, additive or multiplicative");
    if (FlagOr(object, "doubleSided", false, where))
        flags |= kFctDoubleSided;
    if (FlagOr(object, "invertedMask", false, where))
        flags |= kFctInvertedMask;
    return flags;
}

Shape ReadShape(const Object& object, const std::string& where)
{
    Shape shape;
    shape.ellipse = Find(object, "ellipse") != nullptr;
    // As with deformers, equal tests mean that both or neither were given.
    if (shape.ellipse == (Find(object, "rect") != nullptr))
        Fail(where, "is either an \"ellipse\" or a \"rect\"");
    shape.numbers = Numbers<4>(object, shape.ellipse ? "ellipse" : "rect", where);
    if (shape.numbers[2] <= 0 || shape.numbers[3] <= 0)
        Fail(where, "needs a positive size");
    // Segments and cells are read and checked for both kinds of shape, so a rectangle with
    // "segments": 2 is refused as well.
    shape.segments = static_cast<int>(NumberOr(object, "segments", 16, where));
    const auto cells = NumbersOr<2>(object, "cells", {1, 1}, where);
    shape.cells = {static_cast<int>(cells[0]), static_cast<int>(cells[1])};
    if (shape.segments < 3 || shape.segments > 64 || shape.cells[0] < 1 || shape.cells[1] < 1 || shape.cells[0] > 16
        || shape.cells[1] > 16)
        Fail(where, "needs 3 to 64 segments and 1 to 16 cells each way");
    return shape;
}

void ReadBlendShapes(const Object& object, const RigSource& source, Mesh& mesh, const std::string& where)
{
    for (const auto& item : ListOr(object, "blendShapes", where)) {
        const Object& entry = Record(item, where + " blendShapes");
        BlendShape shape;
        const std::string id = TextOr(entry, "parameter", "", where);
        shape.parameter = IndexOf(source.parameters, id);
        // The first test guards the second: an unknown name gives a negative index, which must not
        // reach the list.
        if (shape.parameter < 0 || !source.parameters[shape.parameter].blendShape)
            Fail(where, "a blend shape needs a blend shape parameter, not \"" + id + "\"");
        const Array& forms = ListOr(entry, "forms", where);
        // The base key needs its form too: a parameter with three keys takes three forms. The mold
        // layout writes the key count and the form count separately and relies on their being
        // equal.
        if (forms.size() != source.parameters[shape.parameter].keys.size())
            Fail(where, "a blend shape has one form per key of \"" + id + "\"");
        for (std::size_t i = 0; i < forms.size(); ++i)
            shape.forms.push_back(ReadForm(forms[i], where + " blend form " + std::to_string(i)));
        mesh.blendShapes.push_back(std::move(shape));
    }
}

void ReadMeshes(const Array& list, RigSource& source)
{
    std::set<std::string> seen;
    // Runs parallel to the meshes of the source: both gain one entry per item, and the loop at the
    // end pairs them by index. That requires the source to hold no meshes when this starts.
    std::vector<std::vector<std::string>> maskIds;
    for (const auto& item : list) {
        const Object& object = Record(item, "mesh");
        Mesh mesh;
        mesh.id = Id(object, "mesh", seen);
        const std::string where = "mesh \"" + mesh.id + "\"";
        mesh.part = Earlier(object, "part", source.parts, where);
        mesh.parent = Earlier(object, "parent", source.deformers, where);
        mesh.shape = ReadShape(object, where);
        // The colour stays text and the layers stay raw JSON; only their outer types are checked
        // here.
        mesh.colour = TextOr(object, "colour", "#FFFFFFFF", where);
        mesh.soft = FlagOr(object, "soft", false, where);
        mesh.layers = ListOr(object, "layers", where);
        mesh.flags = BlendFlags(object, where);
        // Comes after the parameters were read, as do the blend shapes, because both check names
        // and key counts against them.
        mesh.binding = ReadBinding(object, source.parameters, where);
        ReadBlendShapes(object, source, mesh, where);
        std::vector<std::string> masks;
        for (const auto& mask : ListOr(object, "masks", where))
            masks.push_back(Text(mask, where + " masks"));
        maskIds.push_back(std::move(masks));
        source.meshes.push_back(std::move(mesh));
    }
    // Masks may name meshes declared later: resolved once all are known.
    for (std::size_t m = 0; m < source.meshes.size(); ++m) {
        for (const std::string& id : maskIds[m]) {
            const int index = IndexOf(source.meshes, id);
            // A mesh may not mask itself. Two meshes may mask each other, as the order of
            // declaration plays no part here.
            if (index < 0 || index == static_cast<int>(m))
                Fail("mesh \"" + source.meshes[m].id + "\"", "mask \"" + id + "\" is not another mesh");
            source.meshes[m].masks.push_back(index);
        }
    }
}

void ReadGlues(const Array& list, RigSource& source)
{
    std::set<std::string> seen;
    for (const auto& item : list) {
        const Object& object = Record(item, "glue");
        Glue glue;
        glue.id = Id(object, "glue", seen);
        const std::string where = "glue \"" + glue.id + "\"";
        // All meshes are known by now, so either side may name any of them. A missing name ends in
        // the same check as an unknown one.
        glue.a = IndexOf(source.meshes, TextOr(object, "a", "", where));
        glue.b = IndexOf(source.meshes, TextOr(object, "b", "", where));
        // The mold layout uses both indices directly on its geometry, so neither may be negative.
        if (glue.a < 0 || glue.b < 0 || glue.a == glue.b)
            Fail(where, "\"a\" and \"b\" name two different meshes");
        // The reach is a distance in canvas units between resting vertices. The weight is given to
        // both vertices of every pair.
        glue.reach = NumberOr(object, "reach", 4, where);
        glue.weight = NumberOr(object, "weight", 0.5, where);
        glue.intensity = NumberOr(object, "intensity", 1, where);
        source.glues.push_back(std::move(glue));
    }
}

}  // namespace

RigSource ReadRigSource(const picojson::value& value)
{
    RigSource source;
    // The source keeps its own copy of the whole object, and the sections below are read from that
    // copy.
    source.root = Record(value, "source");
    const Object& root = source.root;
    source.name = TextOr(root, "name", "", "source");
    // The name has to be a single path component without an extension, so "walker/run" and
    // "walker.v2" are both refused.
    if (source.name.empty() || source.name.find_first_of("/\\.") != std::string::npos)
        Fail("source", "\"name\" is a plain file name");
    const picojson::value* canvasValue = Find(root, "canvas");
    if (!canvasValue)
        Fail("source", "needs a \"canvas\"");
    const Object& canvas = Record(*canvasValue, "canvas");
    source.width = NumberOr(canvas, "width", 0, "canvas");
    source.height = NumberOr(canvas, "height", 0, "canvas");
    // By default the canvas is one unit wide, so x runs from -0.5 to 0.5 about its centre.
    source.pixelsPerUnit = NumberOr(canvas, "pixelsPerUnit", source.width, "canvas");
    // A missing width or height was read as 0 and is caught here, along with negative values.
    if (source.width <= 0 || source.height <= 0 || source.pixelsPerUnit <= 0)
        Fail("canvas", "needs a positive width, height and pixelsPerUnit");
    source.atlasSize = static_cast<int>(NumberOr(root, "atlas", 1024, "source"));
    if (source.atlasSize < 16 || source.atlasSize > 4096)
        Fail("source", "\"atlas\" lies within 16 to 4096 pixels");
    // The order is required: bindings need the parameters, deformers and meshes need the parts,
    // meshes need the deformers, and glues need the meshes. A missing section reads as an empty
    // list.
    ReadParameters(ListOr(root, "parameters", "source"), source);
    ReadParts(ListOr(root, "parts", "source"), source);
    ReadDeformers(ListOr(root, "deformers", "source"), source);
    ReadMeshes(ListOr(root, "meshes", "source"), source);
    ReadGlues(ListOr(root, "glues", "source"), source);
    // The only section that may not be empty.
    if (source.meshes.empty())
        Fail("source", "a character needs at least one mesh");
    return source;
}

}  // namespace rigtool
