// The choice record file from untrusted bytes: a file that is taken writes back into bytes that
// give the same record again.
#include <cstdlib>

#include "base/debug_log.h"
#include "script/scene/read_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    std::vector<ChoiceRecordEntry> entries;
    if (!ParseChoiceRecord(data, size, entries))
        return 0;
    const std::vector<std::uint8_t> again = SerializeChoiceRecord(entries);
    std::vector<ChoiceRecordEntry> back;
    if (!ParseChoiceRecord(again.data(), again.size(), back) || SerializeChoiceRecord(back) != again)
        std::abort();
    return 0;
}
