/*
 * Vets a mold3 image in place and turns it to host byte order. fctHasMoldConsistency goes from
 * cheap to deep: argument, size, magic and version, then CheckHeaderToHost for the section table,
 * then CheckData and the model limits. Each stage relies on the ones before it, so section offsets
 * are proved to fit before anything is read or written through them. fctGetMoldVersion stands
 * apart and reads just the magic and the version byte.
 */
#include "rig2d/core/mold3_check.h"

#include <array>
#include <bit>
#include <cstring>

#include "rig2d/core/core_log.h"
#include "rig2d/core/facet_core.h"
#include "rig2d/core/mold3_layout.h"
#include "rig2d/core/mold_view.h"
#include "rig2d/core/model.h"

namespace mold3 {

namespace {

constexpr bool kHostBigEndian = std::endian::native == std::endian::big;

// A nonzero byte marks big-endian content. On a little-endian host a byte of 1 gives true !=
// false, so the image is converted, while 0 leaves it alone.
bool NeedsConversion(const std::uint8_t* image)
{
    return (image[kByteOrderOffset] != 0) != kHostBigEndian;
}

void Swap32(std::uint8_t* p, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        v = __builtin_bswap32(v);
        std::memcpy(p, &v, 4);
    }
}

void Swap16(std::uint8_t* p, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, p += 2)
        std::swap(p[0], p[1]);
}

void SwapHeader(std::uint8_t* image)
{
    Swap32(image + kTableOffset, kTableEntries);
}

// Every section of a header-checked image whose header is already in host order.
void SwapSections(std::uint8_t* image)
{
    MoldView mold(image);
    std::uint8_t* counts = image + mold.Offset(kCounts);
    // The counts go first because the loop sizes the later sections through CountOf, which needs
    // them in host order.
    Swap32(counts, kCountKinds);
    for (int entry = kCanvas; entry < EntriesOfVersion(mold.version()); ++entry) {
        std::uint8_t* section = image + mold.Offset(entry);
        const Section kind = SectionOf(entry);
        const auto elements = static_cast<std::size_t>(mold.CountOf(kind.count));
        switch (kind.element) {
        case Element::Canvas: Swap32(section, 5); break;  // the flags byte stays
        case Element::Word: Swap32(section, elements); break;
        case Element::Half: Swap16(section, elements); break;
        default: break;
        }
    }
}

std::uint32_t ReadWord(const std::uint8_t* p, bool swap)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return swap ? __builtin_bswap32(v) : v;
}

// Sections lie inside the image, in table order without overlap, each aligned for its elements
// so that it can be read in place.
bool SectionsFit(const std::uint8_t* image, std::size_t size, bool swapCounts)
{
    const MoldView mold(const_cast<std::uint8_t*>(image));
    // The first section may start no earlier than kMinimumSize, which keeps all sections clear of
    // the header.
    std::uint64_t previousEnd = kMinimumSize;
    std::array<std::int32_t, kCountKinds> counts{};
    for (int entry = 0; entry < EntriesOfVersion(mold.version()); ++entry) {
        const Section kind = SectionOf(entry);
        const std::uint64_t start = mold.Offset(entry);
        std::uint64_t length = ElementWidth(kind.element);
        if (kind.element != Element::Counts && kind.element != Element::Canvas) {
            const std::int32_t count = counts[kind.count];
            // A negative count would turn into a huge unsigned length below.
            if (count < 0)
                return false;
            length *= static_cast<std::uint64_t>(count);
        }
        const std::uint64_t alignment = std::min<std::uint64_t>(ElementWidth(kind.element), 4);
        // start > size is tested before size - start, which would otherwise wrap around. With size
        // 1024, a section of 32 bytes at 1000 is refused because just 24 are left.
        if (start < previousEnd || start > size || length > size - start || start % alignment != 0)
            return false;
        // Later entries take their lengths from these counts, so they are read as soon as their
        // own section is known to fit. The image still holds them in file order, hence the swap on
        // reading.
        if (entry == kCounts) {
            for (int i = 0; i < kCountKinds; ++i)
                counts[i] = static_cast<std::int32_t>(ReadWord(image + start + 4 * i, swapCounts));
        }
        previousEnd = start + length;
    }
    return true;
}

}  // namespace

bool CheckHeaderToHost(std::uint8_t* image, std::size_t size)
{
    const bool convert = NeedsConversion(image);
    if (convert)
        SwapHeader(image);
    if (!SectionsFit(image, size, convert)) {
        CoreLog("[FCT] [E]fctHasMoldConsistency: Header section is invalid.\n");
        // So far only the table has changed, so one more swap brings back the bytes as they came.
        if (convert)
            SwapHeader(image);
        return false;
    }
    // The sections are swapped only now, since SwapSections writes wherever the table points.
    if (convert) {
        SwapSections(image);
        image[kByteOrderOffset] = 0;
    }
    return true;
}

const char* ImageArgumentFault(const void* address, std::size_t size)
{
    if (!address)
        return "\"address\" is null.";
    if (reinterpret_cast<std::uintptr_t>(address) % kMoldAlignment != 0)
        return "\"address\" alignment is invalid.";
    if (size == 0 || size % kMoldAlignment != 0)
        return "\"size\" is invalid.";
    return nullptr;
}

}  // namespace mold3

namespace {

bool HasMagic(const std::uint8_t* image)
{
    return std::memcmp(image, "MLD3", 4) == 0;
}

}  // namespace

unsigned fctGetMoldVersion(const void* address, std::size_t size)
{
    if (!address) {
        CoreArgumentError("fctGetMoldVersion", "\"address\" is null.");
        return 0;
    }
    const auto* image = static_cast<const std::uint8_t*>(address);
    // The size test comes first because both HasMagic and the version read touch the image.
    if (size < mold3::kVersionOffset + 1 || !HasMagic(image)) {
        CoreLog("[FCT] [E]fctGetMoldVersion is failed. Corrupted mold3 file.\n");
        return 0;
    }
    return image[mold3::kVersionOffset];
}

int fctHasMoldConsistency(void* address, std::size_t size)
{
    if (const char* fault = mold3::ImageArgumentFault(address, size)) {
        CoreArgumentError("fctHasMoldConsistency", fault);
        return 0;
    }
    auto* image = static_cast<std::uint8_t*>(address);
    if (size < mold3::kMinimumSize) {
        CoreLog("[FCT] [E]fctHasMoldConsistency: This mold3 size is invalid.\n");
        return 0;
    }
    if (!HasMagic(image)) {
        CoreLog("[FCT] [E]fctHasMoldConsistency: FileType is invalid.\n");
        return 0;
    }
    const int version = image[mold3::kVersionOffset];
    if (version == 0) {
        CoreLog("[FCT] [E]fctHasMoldConsistency: This mold3 ver is invalid [ver:%d].\n", version);
        return 0;
    }
    if (version > mold3::kNewestVersion) {
        CoreLog("[FCT] [E]fctHasMoldConsistency: The Core unsupport later than mold3 ver:[%d]. "
                "This mold3 ver is [%d].\n",
                mold3::kNewestVersion, version);
        return 0;
    }
    if (!mold3::CheckHeaderToHost(image, size))
        return 0;
    // An image refused here stays in host order; only a header failure is undone. ModelFitsLimits
    // runs on data that CheckData has accepted.
    if (!mold3::CheckData(image) || !facet_core::ModelFitsLimits(mold3::MoldView(image)))
        return 0;
    return 1;
}
