// The read-message record file from untrusted bytes: a file that is taken writes back into bytes that
// give the same record again.
#include <cstdlib>

#include "base/debug_log.h"
#include "script/scene/read_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    std::vector<ReadRecordEntry> entries;
    if (!ParseReadRecord(data, size, entries))
        return 0;
    const std::vector<std::uint8_t> again = SerializeReadRecord(entries);
    std::vector<ReadRecordEntry> back;
    if (!ParseReadRecord(again.data(), again.size(), back) || SerializeReadRecord(back) != again)
        std::abort();
    return 0;
}
