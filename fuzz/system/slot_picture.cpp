// Any bytes as a slot's snapshot picture: the tag block located and checked, the picture moved to
// another slot, and its pixels decoded for a slot panel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/saves/snapshot_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel::saves;
    std::vector<std::uint8_t> picture(data, data + size);
    SnapshotTagOffset(picture.data(), picture.size());
    FindSnapshotTag(picture);
    const auto tag = CheckSnapshotTag(picture, 5);
    RestampSnapshotBytes(picture, 9, tag ? tag->slot : 5);
    DecodeSnapshotPixels(picture);
    InsertSnapshotTag(picture, {1, 0, u"fuzz"});
    return 0;
}
