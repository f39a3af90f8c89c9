// The key-symbol table: names that the keyboard section of local.json may use for keys.
#pragma once
#include <cstdint>
#include <iterator>

struct key_symbol_t {
    const char* name;  // null ends the table
    std::int32_t code;
};

extern const key_symbol_t kKeySymbols[];
