// Definition files from untrusted bytes, through both parsers: mesh extensions and field
// definitions. A parse either succeeds or reports one error line; the settings stay finite
// where the parser promises it (colours, the camera axis range, the frame count, the glare
// counts).
#include <cstdint>
#include <cstdlib>

#include "graphics/field/field_extend.h"
#include "graphics/field/xfile_extend.h"

namespace {

// Counts the error lines instead of logging them.
template <class Loader>
class counting_t : public Loader {
public:
    using Loader::Loader;
    void Output(const char16_t*) override { ++lines; }
    int lines = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    counting_t<CXFileExtend> mesh;
    const bool meshParsed = mesh.ParseText(data, size);
    if (mesh.lines != (meshParsed ? 0 : 1)) {
        std::abort();
    }
    for (const SMaterialExtendEntry& entry : mesh.Entries()) {
        if (entry.layer < 0 || entry.layer > 15 || entry.animeFrames.size() > kMaxAnimeFrames ||
            !(entry.zBias >= 0.0f && entry.zBias <= 16.0f)) {
            std::abort();
        }
    }
    SFieldSetting setting;
    counting_t<CFieldExtend> field(&setting);
    const bool fieldParsed = field.ParseText(data, size);
    if (field.lines != (fieldParsed ? 0 : 1) || setting.cameraAxisMax < setting.cameraAxisMin ||
        setting.glareDirections < 0 || setting.glareDirections > kMaxGlareDirections || setting.glareSteps < 0 ||
        setting.glareSteps > kMaxGlareSteps) {
        std::abort();
    }
    return 0;
}
