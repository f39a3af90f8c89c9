// Tagged-value documents from untrusted bytes: the parse, every conversion of every scalar,
// the text forms, the dump and the deep copy, all within the bytes given.
#include <cstring>
#include <vector>

#include "base/debug_log.h"
#include "zentlib/data/document.h"

namespace {

using namespace rothmel;

void visit(const document_value_t& node, std::size_t& budget)
{
    if (budget == 0)
        return;
    --budget;
    if (const auto* array = node.as_array()) {
        for (const document_value_t& element : *array)
            visit(element, budget);
    } else if (const auto* object = node.as_object()) {
        for (const auto& [key, member] : *object)
            visit(member, budget);
    } else if (node.is_scalar()) {
        const std::uint8_t* tag = node.tag();
        const std::uint8_t* end = node.buffer_end();
        const tagged_string_table_t* strings = node.strings().get();
        read_tagged_u16(tag, end, strings);
        read_tagged_int(tag, end, strings);
        read_tagged_uint(tag, end, strings, true);
        read_tagged_int64(tag, end, strings);
        read_tagged_uint64(tag, end, strings);
        read_tagged_float(tag, end, strings);
        read_tagged_double(tag, end, strings);
        tagged_value_to_bool(tag, end, strings);
        tagged_value_to_text(tag, end, strings);
        node.as_binary();
        DataValueToInt(stored_view(node), 0);
        DataValueToDouble(stored_view(node), 0.0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    // An exact copy, so that any read past the end lands outside the allocation.
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (const bool lowercase : {false, true}) {
        document_value_t root;
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(root, cursor, bytes.data() + bytes.size(), lowercase);
        if (cursor < bytes.data() || cursor > bytes.data() + bytes.size())
            __builtin_trap();
        std::size_t budget = 100000;
        visit(root, budget);
        const document_value_t copy = root.copy();
        if (dump_document_value(copy) != dump_document_value(root))
            __builtin_trap();
    }
    return 0;
}
