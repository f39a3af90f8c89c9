/*
 * Turns a parsed rig source and the geometry of its meshes into filled mold3 columns and hands
 * them to a builder. Values pile up in maps keyed by column, and an object's "first" index is
 * simply the length, at that moment, of the column it points into. The order of the passes
 * therefore decides the layout, and columns that describe the same rows have to grow in step. The
 * distinct parameter lists are gathered first because the parameter pass writes rows for each of
 * them; objects follow, and blend shapes come last because they append to the keyforms of the
 * meshes. Positions start in canvas units and are converted to the space of the parent deformer as
 * they are stored.
 */
#include "tools/rigtool/rig_mold.h"

#include <algorithm>
#include <map>

using namespace mold3;

namespace rigtool {

namespace {

// Good for one Build: the passes append to the columns, so a second run would add every row again.
// It keeps references to the source and the geometry, which must outlive it, and entry m of the
// geometry has to belong to mesh m of the source.
class MoldTables {
public:
    MoldTables(const RigSource& source, const std::vector<MeshGeometry>& meshes, int version)
        : s_(source), meshes_(meshes), version_(version)
    {
    }

    Mold3Builder Build()
    {
        // It has to go in first: BindingOf finds it at 0 for every object with an empty parameter
        // list, and Parts, Glues and their keyforms write that 0 directly.
        bindingLists_.push_back({});  // keyform binding 0 binds nothing
        // Only registers the lists; the returned numbers are looked up again later. A list that
        // first turned up after Parameters() had run would get a number with no rows behind it.
        for (const Deformer& d : s_.deformers)
            BindingOf(d.binding.parameters);
        for (const Mesh& m : s_.meshes)
            BindingOf(m.binding.parameters);
        Parameters();
        Parts();
        Deformers();
        Meshes();
        DrawOrderGroup();
        Glues();
        // Needs the key starts that Parameters() stores from version 4 on, and the mesh keyforms
        // already in place, since it adds its own after them.
        if (version_ >= 4)
            BlendShapes();
        return Emit();
    }

private:
    // Canvas units (y down) relative to the canvas centre, or the local space of a deformer at rest.
    PixelPoint ToLocal(int deformer, PixelPoint p) const
    {
        // With a canvas 2000 wide and 1000 pixels per unit, x = 1500 becomes (1500 - 1000) / 1000
        // = 0.5.
        if (deformer < 0)
            return {(p.x - s_.width / 2) / s_.pixelsPerUnit, (p.y - s_.height / 2) / s_.pixelsPerUnit};
        const Deformer& d = s_.deformers[deformer];
        // A warp's space is a fraction of its rest rectangle. For the rectangle 100, 50, 200, 400
        // the point (150, 250) becomes (0.25, 0.5); points outside the rectangle fall below 0 or
        // above 1. The reader insists on a positive size, so the division holds.
        if (d.warp)
            return {(p.x - d.rect[0]) / d.rect[2], (p.y - d.rect[1]) / d.rect[3]};
        // A rotation's space is only shifted to its origin and scaled; no angle is undone, which
        // fits the base angle of 0 that Rotation() writes.
        return {(p.x - d.origin[0]) / s_.pixelsPerUnit, (p.y - d.origin[1]) / s_.pixelsPerUnit};
    }

    // Gives equal parameter lists one shared number, which is also their row in the keyform
    // binding columns. The order counts: {0, 1} and {1, 0} are two bindings, because the forms of
    // an object are listed for its own order of parameters.
    int BindingOf(const std::vector<int>& parameters)
    {
        const auto found = std::find(bindingLists_.begin(), bindingLists_.end(), parameters);
        if (found != bindingLists_.end())
            return static_cast<int>(found - bindingLists_.begin());
        bindingLists_.push_back(parameters);
        return static_cast<int>(bindingLists_.size()) - 1;
    }

    std::int32_t AddPositions(int parent, const std::vector<PixelPoint>& points)
    {
        // The start counts floats, not points: after ten points the next run begins at 20.
        const auto first = static_cast<std::int32_t>(F_[kPositionValue].size());
        for (const PixelPoint& p : points) {
            const PixelPoint local = ToLocal(parent, p);
            F_[kPositionValue].push_back(static_cast<float>(local.x));
            F_[kPositionValue].push_back(static_cast<float>(local.y));
        }
        return first;
    }

    // To be called once per object, after its own rows are begun, so that the first-colour column
    // keeps one entry per object. Files before version 4 get no colour columns at all.
    void AddColours(int firstEntry, const Binding& binding)
    {
        if (version_ < 4)
            return;
        // One start serves all six colour columns, since each form adds exactly one value to each
        // of them. It must be taken before the loop.
        I_[firstEntry].push_back(static_cast<std::int32_t>(F_[kMultiplyRed].size()));
        for (const Form& form : binding.forms) {
            for (int c = 0; c < 3; ++c) {
                // Adding c to the red entry reaches the other two channels, so the three multiply
                // entries, and likewise the three screen entries, have to stay consecutive.
                F_[kMultiplyRed + c].push_back(static_cast<float>(form.multiply[c]));
                F_[kScreenRed + c].push_back(static_cast<float>(form.screen[c]));
            }
        }
    }

    void Parameters()
    {
        std::vector<std::int32_t> firstKey;
        for (const Parameter& p : s_.parameters) {
            // Keys of all parameters lie end to end: with three keys for the first parameter and
            // two for the second, the starts are 0 and 3.
            firstKey.push_back(static_cast<std::int32_t>(F_[kKey].size()));
            for (double key : p.keys)
                F_[kKey].push_back(static_cast<float>(key));
        }
        // A parameter's bindings are one run: one per keyform binding that names it.
        std::map<std::pair<int, int>, std::int32_t> bindingOf;
        for (std::size_t p = 0; p < s_.parameters.size(); ++p) {
            const Parameter& parameter = s_.parameters[p];
            ids_[kParameterId].push_back(parameter.id);
            F_[kParameterMaximum].push_back(static_cast<float>(parameter.maximum));
            F_[kParameterMinimum].push_back(static_cast<float>(parameter.minimum));
            F_[kParameterDefault].push_back(static_cast<float>(parameter.defaultValue));
            I_[kParameterRepeat].push_back(parameter.repeat ? 1 : 0);
            I_[kParameterPrecision].push_back(3);
            I_[kParameterFirstBinding].push_back(static_cast<std::int32_t>(I_[kParameterBindingFirstKey].size()));
            // Going through all lists for one parameter before the next is what keeps its rows
            // together. Take the lists {}, {0} and {0, 1}: parameter 0 gets rows 0 and 1, for
            // lists 1 and 2, and parameter 1 gets row 2.
            for (std::size_t k = 0; k < bindingLists_.size(); ++k) {
                const auto& list = bindingLists_[k];
                if (std::find(list.begin(), list.end(), static_cast<int>(p)) == list.end())
                    continue;
                bindingOf[{static_cast<int>(k), static_cast<int>(p)}] =
                    static_cast<std::int32_t>(I_[kParameterBindingFirstKey].size());
                I_[kParameterBindingFirstKey].push_back(firstKey[p]);
                I_[kParameterBindingKeyCount].push_back(static_cast<std::int32_t>(parameter.keys.size()));
            }
            // The count is the growth since the start was noted, so a parameter that no list names
            // gets 0.
            I_[kParameterBindingCount].push_back(static_cast<std::int32_t>(I_[kParameterBindingFirstKey].size())
                                                 - I_[kParameterFirstBinding].back());
            if (version_ >= 4) {
                I_[kParameterFirstKey].push_back(firstKey[p]);
                I_[kParameterKeyCount].push_back(static_cast<std::int32_t>(parameter.keys.size()));
                I_[kParameterType].push_back(parameter.blendShape ? 1 : 0);
            }
        }
        // A separate pass, because a list may name parameters in any order and all their rows must
        // exist by now. In the example above the index column becomes 0, 1, 2: list 0 has start 0
        // and count 0, list 1 start 0 and count 1, list 2 start 1 and count 2.
        for (std::size_t k = 0; k < bindingLists_.size(); ++k) {
            I_[kKeyformBindingFirstIndex].push_back(static_cast<std::int32_t>(I_[kParameterBindingIndex].size()));
            I_[kKeyformBindingIndexCount].push_back(static_cast<std::int32_t>(bindingLists_[k].size()));
            // Follows the order of the list itself, not that of the parameters, so it stays in
            // line with the order of the object's forms.
            for (int p : bindingLists_[k])
                I_[kParameterBindingIndex].push_back(bindingOf.at({static_cast<int>(k), p}));
        }
    }

    // Parts cannot be bound to parameters here: part i owns exactly keyform i, with a fixed draw
    // order. A parent of -1 means none.
    void Parts()
    {
        for (std::size_t i = 0; i < s_.parts.size(); ++i) {
            const Part& part = s_.parts[i];
            ids_[kPartId].push_back(part.id);
            I_[kPartKeyformBinding].push_back(0);
            I_[kPartFirstKeyform].push_back(static_cast<std::int32_t>(i));
            I_[kPartKeyformCount].push_back(1);
            I_[kPartVisible].push_back(part.visible ? 1 : 0);
            I_[kPartEnabled].push_back(1);
            I_[kPartParentPart].push_back(part.parent);
            F_[kPartKeyformDrawOrder].push_back(500.0f);
        }
    }

    void Warp(const Deformer& d)
    {
        if (d.quadSource && version_ < 2)
            throw SourceError("deformer \"" + d.id + "\": a quad warp needs version 2 or later");
        I_[kWarpKeyformBinding].push_back(BindingOf(d.binding.parameters));
        // Warp keyforms are counted apart from rotation keyforms; the opacity column has one value
        // per keyform and so serves as the counter.
        I_[kWarpFirstKeyform].push_back(static_cast<std::int32_t>(F_[kWarpKeyformOpacity].size()));
        I_[kWarpKeyformCount].push_back(static_cast<std::int32_t>(d.binding.forms.size()));
        // Points sit on the corners of the cells: 2 rows of 3 columns make 3 * 4 = 12 points.
        I_[kWarpPointCount].push_back((d.rows + 1) * (d.columns + 1));
        I_[kWarpRows].push_back(d.rows);
        I_[kWarpColumns].push_back(d.columns);
        I_[kWarpQuadSource].push_back(d.quadSource ? 1 : 0);
        for (const Form& form : d.binding.forms) {
            std::vector<PixelPoint> grid;
            // Points run row by row from the top, left to right within a row. The form moves the
            // whole grid, while its lean shifts the top row fully and the bottom row not at all: a
            // lean of 20 over two rows gives 20, 10 and 0. Scale and angle of a form play no part
            // in a warp.
            for (int r = 0; r <= d.rows; ++r) {
                const double fromTop = static_cast<double>(r) / d.rows;
                for (int c = 0; c <= d.columns; ++c) {
                    // The product with the width is a double before it is divided by the integer
                    // column count, so no fraction is lost.
                    grid.push_back({d.rect[0] + d.rect[2] * c / d.columns + form.moveX + form.lean * (1.0 - fromTop),
                                    d.rect[1] + d.rect[3] * fromTop + form.moveY});
                }
            }
            F_[kWarpKeyformOpacity].push_back(static_cast<float>(form.opacity));
            // The grid is stored in the space of the warp's parent; its own space is only for its
            // children.
            I_[kWarpKeyformFirstPosition].push_back(AddPositions(d.parent, grid));
        }
        AddColours(kWarpFirstColor, d.binding);
    }

    void Rotation(const Deformer& d)
    {
        I_[kRotationKeyformBinding].push_back(BindingOf(d.binding.parameters));
        I_[kRotationFirstKeyform].push_back(static_cast<std::int32_t>(F_[kRotationKeyformOpacity].size()));
        I_[kRotationKeyformCount].push_back(static_cast<std::int32_t>(d.binding.forms.size()));
        F_[kRotationBaseAngle].push_back(0.0f);
        for (const Form& form : d.binding.forms) {
            // The move is applied in canvas units and then converted, so the same move gives a
            // different stored offset under a warp than under a rotation or the canvas.
            const PixelPoint origin = ToLocal(d.parent, {d.origin[0] + form.moveX, d.origin[1] + form.moveY});
            F_[kRotationKeyformOpacity].push_back(static_cast<float>(form.opacity));
            F_[kRotationKeyformAngle].push_back(static_cast<float>(form.angle));
            F_[kRotationKeyformOriginX].push_back(static_cast<float>(origin.x));
            F_[kRotationKeyformOriginY].push_back(static_cast<float>(origin.y));
            // The keyform has a single scale, and the horizontal one of the form supplies it.
            F_[kRotationKeyformScale].push_back(static_cast<float>(form.scaleX));
            I_[kRotationKeyformReflectX].push_back(0);
            I_[kRotationKeyformReflectY].push_back(0);
        }
        AddColours(kRotationFirstColor, d.binding);
    }

    void Deformers()
    {
        int warps = 0, rotations = 0;
        for (const Deformer& d : s_.deformers) {
            ids_[kDeformerId].push_back(d.id);
            I_[kDeformerKeyformBinding].push_back(BindingOf(d.binding.parameters));
            I_[kDeformerVisible].push_back(1);
            I_[kDeformerEnabled].push_back(1);
            I_[kDeformerParentPart].push_back(d.part);
            I_[kDeformerParentDeformer].push_back(d.parent);
            I_[kDeformerType].push_back(d.warp ? 0 : 1);
            // Warps and rotations are numbered separately, in step with the rows that Warp() and
            // Rotation() add: the sequence warp, rotation, warp gets 0, 0, 1. Each of the two must
            // therefore add exactly one row per call.
            I_[kDeformerSpecificIndex].push_back(d.warp ? warps++ : rotations++);
            if (d.warp)
                Warp(d);
            else
                Rotation(d);
        }
    }

    void Meshes()
    {
        for (std::size_t m = 0; m < s_.meshes.size(); ++m) {
            const Mesh& mesh = s_.meshes[m];
            const MeshGeometry& g = meshes_[m];
            ids_[kArtMeshId].push_back(mesh.id);
            I_[kArtMeshKeyformBinding].push_back(BindingOf(mesh.binding.parameters));
            // The opacity column counts the mesh keyforms. Opacity, draw order and first position
            // must each gain one value per form, here and in BlendShapes(), or later starts would
            // point at the wrong rows.
            I_[kArtMeshFirstKeyform].push_back(static_cast<std::int32_t>(F_[kArtMeshKeyformOpacity].size()));
            I_[kArtMeshKeyformCount].push_back(static_cast<std::int32_t>(mesh.binding.forms.size()));
            I_[kArtMeshVisible].push_back(1);
            I_[kArtMeshEnabled].push_back(1);
            I_[kArtMeshParentPart].push_back(mesh.part);
            I_[kArtMeshParentDeformer].push_back(mesh.parent);
            I_[kArtMeshTexture].push_back(0);
            flags_.push_back(mesh.flags);
            I_[kArtMeshVertexCount].push_back(static_cast<std::int32_t>(g.points.size()));
            // Counts floats, two per vertex, just as the position starts do; the index start below
            // counts single indices.
            I_[kArtMeshFirstUv].push_back(static_cast<std::int32_t>(F_[kUvValue].size()));
            for (const PixelPoint& uv : g.uvs) {
                F_[kUvValue].push_back(static_cast<float>(uv.x));
                F_[kUvValue].push_back(static_cast<float>(uv.y));
            }
            I_[kArtMeshFirstIndex].push_back(static_cast<std::int32_t>(indices_.size()));
            I_[kArtMeshIndexCount].push_back(static_cast<std::int32_t>(g.triangles.size()));
            // Triangle indices are copied as they are, without adding the vertices of earlier
            // meshes.
            indices_.insert(indices_.end(), g.triangles.begin(), g.triangles.end());
            I_[kArtMeshFirstMask].push_back(static_cast<std::int32_t>(I_[kMaskEntry].size()));
            I_[kArtMeshMaskCount].push_back(static_cast<std::int32_t>(mesh.masks.size()));
            // The masks of all meshes share one column; a mesh without masks has a count of 0 and
            // a start that nothing reads from it.
            I_[kMaskEntry].insert(I_[kMaskEntry].end(), mesh.masks.begin(), mesh.masks.end());
            for (const Form& form : mesh.binding.forms) {
                F_[kArtMeshKeyformOpacity].push_back(static_cast<float>(form.opacity));
                F_[kArtMeshKeyformDrawOrder].push_back(static_cast<float>(form.order));
                // ApplyForm works on canvas positions, so the conversion to the parent's space
                // comes after the form and not before.
                I_[kArtMeshKeyformFirstPosition].push_back(AddPositions(mesh.parent, ApplyForm(g, form)));
            }
            AddColours(kArtMeshFirstColor, mesh.binding);
        }
    }

    // Puts all meshes into one group, in source order and with no group nested in it. Its limits
    // of 0 and 1000 match the range that the reader allows for the order of a form.
    void DrawOrderGroup()
    {
        const auto meshes = static_cast<std::int32_t>(s_.meshes.size());
        I_[kGroupFirstObject] = {0};
        I_[kGroupObjectCount] = {meshes};
        I_[kGroupSlotCount] = {meshes};
        I_[kGroupMaximum] = {1000};
        I_[kGroupMinimum] = {0};
        for (std::int32_t m = 0; m < meshes; ++m) {
            I_[kGroupObjectType].push_back(0);
            I_[kGroupObjectIndex].push_back(m);
            I_[kGroupObjectOwnGroup].push_back(-1);
        }
    }

    // Each vertex of mesh A pairs with the nearest vertex of mesh B within the glue's reach.
    void Glues()
    {
        for (const Glue& glue : s_.glues) {
            ids_[kGlueId].push_back(glue.id);
            // A glue is not bound to parameters: it uses the empty binding and has a single
            // keyform for its intensity.
            I_[kGlueKeyformBinding].push_back(0);
            I_[kGlueFirstKeyform].push_back(static_cast<std::int32_t>(F_[kGlueKeyformIntensity].size()));
            I_[kGlueKeyformCount].push_back(1);
            F_[kGlueKeyformIntensity].push_back(static_cast<float>(glue.intensity));
            I_[kGlueMeshA].push_back(glue.a);
            I_[kGlueMeshB].push_back(glue.b);
            I_[kGlueFirstInfo].push_back(static_cast<std::int32_t>(glueVertices_.size()));
            // Pairs are found on the undeformed canvas positions, so the reach is a distance in
            // canvas units whatever deformers the two meshes have.
            const auto& a = meshes_[glue.a].points;
            const auto& b = meshes_[glue.b].points;
            for (std::size_t p = 0; p < a.size(); ++p) {
                // The size of B stands for "none found", as no vertex has that number.
                std::size_t nearest = b.size();
                // Distances are compared squared. A reach of 4 starts the limit at 16: an offset
                // of (3, 2) gives 13 and is taken, while (4, 1) gives 17 and is not.
                double best = glue.reach * glue.reach;
                for (std::size_t q = 0; q < b.size(); ++q) {
                    const double dx = b[q].x - a[p].x, dy = b[q].y - a[p].y;
                    // A vertex exactly at the reach still counts, and of two equally near ones the
                    // later wins.
                    if (dx * dx + dy * dy <= best) {
                        best = dx * dx + dy * dy;
                        nearest = q;
                    }
                }
                // A vertex of A with nothing near is left out, while one vertex of B may serve
                // several of A.
                if (nearest == b.size())
                    continue;
                // Each pair takes two entries, A's vertex and then B's, with one weight for each
                // in the same order. Vertex numbers are stored in 16 bits, which bounds the size
                // of a glued mesh.
                glueVertices_.insert(glueVertices_.end(),
                                     {static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(nearest)});
                F_[kGlueInfoWeight].insert(F_[kGlueInfoWeight].end(),
                                           {static_cast<float>(glue.weight), static_cast<float>(glue.weight)});
            }
            // Starts and counts are in entries, not pairs: three pairs give a count of 6.
            const auto infos = static_cast<std::int32_t>(glueVertices_.size()) - I_[kGlueFirstInfo].back();
            if (infos == 0)
                throw SourceError("glue \"" + glue.id + "\": no vertices of its meshes lie within its reach");
            I_[kGlueInfoCount].push_back(infos);
        }
    }

    // Blend shape forms become art mesh keyforms after the meshes' own, holding offsets from the
    // rest shape; the bindings of one parameter form one run, as do the shapes of one mesh.
    void BlendShapes()
    {
        // Maps a mesh and the place of a shape within it to the shape's row. Rows are grouped by
        // parameter but used grouped by mesh, so the second half needs this to find them.
        std::map<std::pair<std::size_t, std::size_t>, std::int32_t> parameterBinding;
        for (std::size_t p = 0; p < s_.parameters.size(); ++p) {
            const Parameter& parameter = s_.parameters[p];
            I_[kParameterFirstBlendBinding].push_back(static_cast<std::int32_t>(I_[kBlendBindingFirstKey].size()));
            for (std::size_t m = 0; m < s_.meshes.size(); ++m) {
                for (std::size_t b = 0; b < s_.meshes[m].blendShapes.size(); ++b) {
                    if (s_.meshes[m].blendShapes[b].parameter != static_cast<int>(p))
                        continue;
                    parameterBinding[{m, b}] = static_cast<std::int32_t>(I_[kBlendBindingFirstKey].size());
                    // The shape reads the parameter's own keys instead of a copy; the base key is
                    // an index counted from the first of them.
                    I_[kBlendBindingFirstKey].push_back(I_[kParameterFirstKey][p]);
                    I_[kBlendBindingKeyCount].push_back(static_cast<std::int32_t>(parameter.keys.size()));
                    I_[kBlendBindingBaseKey].push_back(parameter.baseKey);
                }
            }
            I_[kParameterBlendBindingCount].push_back(static_cast<std::int32_t>(I_[kBlendBindingFirstKey].size())
                                                      - I_[kParameterFirstBlendBinding].back());
        }
        for (std::size_t m = 0; m < s_.meshes.size(); ++m) {
            const Mesh& mesh = s_.meshes[m];
            // Only meshes with blend shapes get a target row, so these rows are not numbered like
            // the meshes; the target column holds the link back.
            if (mesh.blendShapes.empty())
                continue;
            I_[kBlendArtMeshTarget].push_back(static_cast<std::int32_t>(m));
            I_[kBlendArtMeshFirstBinding].push_back(static_cast<std::int32_t>(I_[kBlendKeyformParameterBinding].size()));
            I_[kBlendArtMeshBindingCount].push_back(static_cast<std::int32_t>(mesh.blendShapes.size()));
            for (std::size_t b = 0; b < mesh.blendShapes.size(); ++b) {
                I_[kBlendKeyformParameterBinding].push_back(parameterBinding.at({m, b}));
                // Points into the mesh keyform columns. If the meshes have five keyforms of their
                // own and the first shape has three forms, the first shape starts at 5 and the
                // next at 8.
                I_[kBlendKeyformFirst].push_back(static_cast<std::int32_t>(F_[kArtMeshKeyformOpacity].size()));
                I_[kBlendKeyformCount].push_back(static_cast<std::int32_t>(mesh.blendShapes[b].forms.size()));
                I_[kBlendKeyformFirstConstraint].push_back(0);
                I_[kBlendKeyformConstraintCount].push_back(0);
                for (const Form& form : mesh.blendShapes[b].forms) {
                    // A blend form brings only its geometry. Opacity and draw order get constants
                    // so that the keyform columns stay equally long.
                    F_[kArtMeshKeyformOpacity].push_back(1.0f);
                    F_[kArtMeshKeyformDrawOrder].push_back(500.0f);
                    I_[kArtMeshKeyformFirstPosition].push_back(Offsets(mesh.parent, meshes_[m], form));
                }
            }
        }
    }

    // Stores how far a form moves each vertex, two floats per vertex. Both ends are converted
    // before subtracting, which cancels the origin and leaves the scale: a move of 10 under a warp
    // 200 wide is stored as 0.05. A form that changes nothing stores zeros.
    std::int32_t Offsets(int parent, const MeshGeometry& geometry, const Form& form)
    {
        const auto first = static_cast<std::int32_t>(F_[kPositionValue].size());
        const std::vector<PixelPoint> moved = ApplyForm(geometry, form);
        for (std::size_t i = 0; i < moved.size(); ++i) {
            const PixelPoint to = ToLocal(parent, moved[i]);
            const PixelPoint from = ToLocal(parent, geometry.points[i]);
            F_[kPositionValue].push_back(static_cast<float>(to.x - from.x));
            F_[kPositionValue].push_back(static_cast<float>(to.y - from.y));
        }
        return first;
    }

    Mold3Builder Emit()
    {
        Mold3Builder b;
        // The origin is half the canvas size, the same point that ToLocal subtracts for objects
        // without a parent deformer.
        b.Canvas(static_cast<float>(s_.pixelsPerUnit), static_cast<float>(s_.width / 2),
                 static_cast<float>(s_.height / 2), static_cast<float>(s_.width), static_cast<float>(s_.height), 0);
        // Only columns touched by a pass exist in the maps; a source without glues, for example,
        // passes on no glue columns here.
        for (auto& [entry, values] : I_)
            b.Ints(entry, values);
        for (const auto& [entry, values] : F_)
            b.Floats(entry, values);
        for (const auto& [entry, ids] : ids_)
            b.Ids(entry, ids);
        // These three hold 8 and 16 bit values and so are kept outside the maps.
        b.Bytes(kArtMeshConstantFlags, flags_);
        b.Halves(kPositionIndex, indices_);
        b.Halves(kGlueInfoVertex, glueVertices_);
        return b;
    }

    const RigSource& s_;
    const std::vector<MeshGeometry>& meshes_;
    int version_;
    // The place in this list is the keyform binding number; entries may be appended but not moved.
    std::vector<std::vector<int>> bindingLists_;
    // Using a column for the first time creates it empty, so reading its size as a start is fine
    // before anything was added.
    std::map<int, std::vector<std::int32_t>> I_;
    std::map<int, std::vector<float>> F_;
    std::map<int, std::vector<std::string>> ids_;
    std::vector<std::uint8_t> flags_;
    std::vector<std::uint16_t> indices_;
    std::vector<std::uint16_t> glueVertices_;
};

}  // namespace

Mold3Builder LayOutMold(const RigSource& source, const std::vector<MeshGeometry>& meshes, int version)
{
    return MoldTables(source, meshes, version).Build();
}

}  // namespace rigtool
