#include "rig2d/mold3_builder.h"

#include <cstring>

using namespace mold3;

namespace rig2d_testing {

namespace {

template <class T>
std::vector<std::uint8_t> Raw(const std::vector<T>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
    if (!bytes.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

void Swap(std::uint8_t* p, std::size_t width, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, p += width) {
        for (std::size_t k = 0; k < width / 2; ++k)
            std::swap(p[k], p[width - 1 - k]);
    }
}

}  // namespace

std::uint32_t MoldImage::Offset(int entry) const
{
    std::uint32_t offset;
    std::memcpy(&offset, data() + kTableOffset + 4 * entry, 4);
    return offset;
}

void Mold3Builder::Store(int entry, std::vector<std::uint8_t> bytes, std::size_t elements)
{
    counts[SectionOf(entry).count] = static_cast<std::int32_t>(elements);
    sections_[entry] = std::move(bytes);
}

void Mold3Builder::Ints(int entry, std::vector<std::int32_t> values)
{
    Store(entry, Raw(values), values.size());
}

void Mold3Builder::Floats(int entry, const std::vector<float>& values)
{
    Store(entry, Raw(values), values.size());
}

void Mold3Builder::Halves(int entry, const std::vector<std::uint16_t>& values)
{
    Store(entry, Raw(values), values.size());
}

void Mold3Builder::Bytes(int entry, std::vector<std::uint8_t> values)
{
    const std::size_t elements = values.size();
    Store(entry, std::move(values), elements);
}

void Mold3Builder::Ids(int entry, const std::vector<std::string>& ids)
{
    std::vector<std::uint8_t> bytes(ids.size() * kIdSize);
    for (std::size_t i = 0; i < ids.size(); ++i)
        std::memcpy(bytes.data() + i * kIdSize, ids[i].data(), std::min(ids[i].size(), kIdSize - 1));
    Store(entry, std::move(bytes), ids.size());
}

void Mold3Builder::Canvas(float pixelsPerUnit, float originX, float originY, float width, float height,
                          std::uint8_t flags)
{
    const float values[] = {pixelsPerUnit, originX, originY, width, height};
    std::memcpy(canvas_.data(), values, sizeof values);
    canvas_[20] = flags;
}

MoldImage Mold3Builder::Build(int version, bool bigEndian) const
{
    const int entries = EntriesOfVersion(version == 0 || version > 4 ? 4 : version);
    std::vector<std::uint32_t> offsets(entries);
    std::vector<std::size_t> lengths(entries);
    std::size_t end = kMinimumSize;
    for (int entry = 0; entry < entries; ++entry) {
        const Section kind = SectionOf(entry);
        std::size_t length = ElementWidth(kind.element);
        if (entry > kCanvas)
            length *= static_cast<std::size_t>(std::max(counts[kind.count], 0));
        end = (end + 3) & ~std::size_t{3};
        offsets[entry] = static_cast<std::uint32_t>(end);
        lengths[entry] = length;
        end += length;
    }
    MoldImage image;
    image.size = (end + 63) & ~std::size_t{63};
    image.bytes.reset(static_cast<std::uint8_t*>(std::aligned_alloc(64, image.size)));
    std::uint8_t* data = image.data();
    std::memset(data, 0, image.size);
    std::memcpy(data, "MLD3", 4);
    data[kVersionOffset] = static_cast<std::uint8_t>(version);
    std::memcpy(data + kTableOffset, offsets.data(), 4 * entries);
    std::array<std::int32_t, kCountKinds> stated = counts;
    for (const auto& [count, value] : statedCounts)
        stated[count] = value;
    std::memcpy(data + offsets[kCounts], stated.data(), kCountsSize);
    std::memcpy(data + offsets[kCanvas], canvas_.data(), kCanvasSize);
    for (const auto& [entry, bytes] : sections_) {
        if (entry < entries && !bytes.empty())
            std::memcpy(data + offsets[entry], bytes.data(), std::min(bytes.size(), lengths[entry]));
    }
    if (bigEndian) {
        for (int entry = 0; entry < entries; ++entry) {
            const Element element = SectionOf(entry).element;
            std::uint8_t* section = data + offsets[entry];
            if (element == Element::Counts)
                Swap(section, 4, kCountKinds);
            else if (element == Element::Canvas)
                Swap(section, 4, 5);
            else if (element == Element::Word || element == Element::Half)
                Swap(section, ElementWidth(element), lengths[entry] / ElementWidth(element));
        }
        Swap(data + kTableOffset, 4, kTableEntries);
        data[kByteOrderOffset] = 1;
    }
    return image;
}

Mold3Builder SampleMold()
{
    Mold3Builder b;
    b.Canvas(100.0f, 1.0f, 1.0f, 200.0f, 200.0f, 1);
    b.Ids(kPartId, {"PartRoot"});
    b.Ints(kPartIdRef, {0});
    b.Ints(kPartKeyformBinding, {1});
    b.Ints(kPartFirstKeyform, {0});
    b.Ints(kPartKeyformCount, {1});
    b.Ints(kPartVisible, {1});
    b.Ints(kPartEnabled, {1});
    b.Ints(kPartParentPart, {-1});

    b.Ids(kDeformerId, {"Warp", "Rotation"});
    b.Ints(kDeformerIdRef, {0, 0});
    b.Ints(kDeformerKeyformBinding, {1, 0});
    b.Ints(kDeformerVisible, {1, 1});
    b.Ints(kDeformerEnabled, {1, 1});
    b.Ints(kDeformerParentPart, {0, 0});
    b.Ints(kDeformerParentDeformer, {-1, 0});
    b.Ints(kDeformerType, {0, 1});
    b.Ints(kDeformerSpecificIndex, {0, 0});

    b.Ints(kWarpKeyformBinding, {1});
    b.Ints(kWarpFirstKeyform, {0});
    b.Ints(kWarpKeyformCount, {1});
    b.Ints(kWarpPointCount, {4});
    b.Ints(kWarpRows, {1});
    b.Ints(kWarpColumns, {1});
    b.Ints(kWarpQuadSource, {0});

    b.Ints(kRotationKeyformBinding, {0});
    b.Ints(kRotationFirstKeyform, {0});
    b.Ints(kRotationKeyformCount, {3});
    b.Floats(kRotationBaseAngle, {0.0f});

    b.Ids(kArtMeshId, {"MeshA", "MeshB"});
    b.Ints(kArtMeshIdRef, {0, 0});
    b.Ints(kArtMeshUvRef, {0, 0});
    b.Ints(kArtMeshIndexRef, {0, 0});
    b.Ints(kArtMeshMaskRef, {0, 0});
    b.Ints(kArtMeshKeyformBinding, {0, 1});
    b.Ints(kArtMeshFirstKeyform, {0, 3});
    b.Ints(kArtMeshKeyformCount, {3, 1});
    b.Ints(kArtMeshVisible, {1, 1});
    b.Ints(kArtMeshEnabled, {1, 1});
    b.Ints(kArtMeshParentPart, {0, 0});
    b.Ints(kArtMeshParentDeformer, {1, 0});
    b.Ints(kArtMeshTexture, {0, 0});
    b.Bytes(kArtMeshConstantFlags, {0, 0x08});
    b.Ints(kArtMeshVertexCount, {3, 3});
    b.Ints(kArtMeshFirstUv, {0, 6});
    b.Ints(kArtMeshFirstIndex, {0, 3});
    b.Ints(kArtMeshIndexCount, {3, 3});
    b.Ints(kArtMeshFirstMask, {0, 0});
    b.Ints(kArtMeshMaskCount, {0, 2});

    b.Ids(kParameterId, {"ParamAngleX"});
    b.Ints(kParameterIdRef, {0});
    b.Floats(kParameterMaximum, {30.0f});
    b.Floats(kParameterMinimum, {-30.0f});
    b.Floats(kParameterDefault, {0.0f});
    b.Ints(kParameterRepeat, {0});
    b.Ints(kParameterPrecision, {1});
    b.Ints(kParameterFirstBinding, {0});
    b.Ints(kParameterBindingCount, {1});
    b.Ints(kParameterKeysRef, {0});
    b.Ints(kParameterFirstKey, {0});
    b.Ints(kParameterKeyCount, {3});
    b.Ints(kParameterType, {0});
    b.Ints(kParameterFirstBlendBinding, {0});
    b.Ints(kParameterBlendBindingCount, {0});

    b.Floats(kPartKeyformDrawOrder, {500.0f});
    b.Floats(kWarpKeyformOpacity, {1.0f});
    b.Ints(kWarpKeyformFirstPosition, {0});
    b.Floats(kRotationKeyformOpacity, {1.0f, 1.0f, 1.0f});
    b.Floats(kRotationKeyformAngle, {-30.0f, 0.0f, 30.0f});
    b.Floats(kRotationKeyformOriginX, {0.5f, 0.5f, 0.5f});
    b.Floats(kRotationKeyformOriginY, {0.5f, 0.5f, 0.5f});
    b.Floats(kRotationKeyformScale, {1.0f, 1.0f, 1.0f});
    b.Ints(kRotationKeyformReflectX, {0, 0, 0});
    b.Ints(kRotationKeyformReflectY, {0, 0, 0});
    b.Floats(kArtMeshKeyformOpacity, {1.0f, 1.0f, 1.0f, 1.0f});
    b.Floats(kArtMeshKeyformDrawOrder, {400.0f, 500.0f, 600.0f, 500.0f});
    b.Ints(kArtMeshKeyformFirstPosition, {8, 14, 20, 26});
    b.Floats(kPositionValue, {
        0, 0, 2, 0, 0, 2, 2, 2,                 // warp grid
        -0.2f, 0, 0.2f, 0, 0, 0.2f,             // mesh A at -30
        -0.1f, 0, 0.1f, 0, 0, 0.1f,             // mesh A at 0
        0, 0, 0.4f, 0, 0.2f, 0.2f,              // mesh A at 30
        0.25f, 0.25f, 0.75f, 0.25f, 0.5f, 0.75f // mesh B, in the warp's unit square
    });
    b.Ints(kParameterBindingIndex, {0});
    b.Ints(kKeyformBindingFirstIndex, {0, 0});
    b.Ints(kKeyformBindingIndexCount, {1, 0});
    b.Ints(kParameterBindingFirstKey, {0});
    b.Ints(kParameterBindingKeyCount, {3});
    b.Floats(kKey, {-30.0f, 0.0f, 30.0f});
    b.Floats(kUvValue, {0, 0, 1, 0, 0, 1, 0.25f, 0.1f, 1, 0, 0, 1});
    b.Halves(kPositionIndex, {0, 1, 2, 0, 1, 2});
    b.Ints(kMaskEntry, {-1, 0});

    b.Ints(kGroupFirstObject, {0});
    b.Ints(kGroupObjectCount, {2});
    b.Ints(kGroupSlotCount, {2});
    b.Ints(kGroupMaximum, {1000});
    b.Ints(kGroupMinimum, {0});
    b.Ints(kGroupObjectType, {0, 0});
    b.Ints(kGroupObjectIndex, {0, 1});
    b.Ints(kGroupObjectOwnGroup, {-1, -1});

    b.Ids(kGlueId, {"Glue"});
    b.Ints(kGlueIdRef, {0});
    b.Ints(kGlueKeyformBinding, {1});
    b.Ints(kGlueFirstKeyform, {0});
    b.Ints(kGlueKeyformCount, {1});
    b.Ints(kGlueMeshA, {0});
    b.Ints(kGlueMeshB, {1});
    b.Ints(kGlueFirstInfo, {0});
    b.Ints(kGlueInfoCount, {2});
    b.Floats(kGlueInfoWeight, {0.5f, 0.5f});
    b.Halves(kGlueInfoVertex, {0, 0});
    b.Floats(kGlueKeyformIntensity, {0.0f});

    b.Ints(kWarpFirstColor, {0});
    b.Ints(kRotationFirstColor, {1});
    b.Ints(kArtMeshFirstColor, {4, 7});
    for (int entry : {kMultiplyRed, kMultiplyGreen, kMultiplyBlue})
        b.Floats(entry, std::vector<float>(8, 1.0f));
    for (int entry : {kScreenRed, kScreenGreen, kScreenBlue})
        b.Floats(entry, std::vector<float>(8, 0.0f));
    return b;
}

}  // namespace rig2d_testing
