// Text files from untrusted bytes: the byte-order mark, or the code page their first line names,
// decide the decoding.

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    static const CodePageLine codePageLine{"//"};
    const memory_file_t file(data, size);
    if (!file.valid())
        return 0;
    const ResolvedPath path{file.path()};
    LoadTextFile(path, 932, &codePageLine);
    LoadTextFile(path, 65001, nullptr);
    return 0;
}
