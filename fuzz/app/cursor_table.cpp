// Cursor tables from untrusted bytes: every record, and the cell and frame of each mode over time.
#include <vector>

#include "app/cursor.h"
#include "base/debug_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    const std::vector<std::uint8_t> file(data, data + size);
    for (const CursorRecord& record : ParseCursorRecords(file)) {
        for (int mode = -1; mode <= 16; ++mode) {
            for (const double seconds : {0.0, 0.5, 3600.0}) {
                const int frame = CursorFrameAt(record, mode, seconds);
                CursorCellOf(record, mode, frame);
            }
        }
    }
    return 0;
}
