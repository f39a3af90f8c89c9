// The settings that stand in for the current user's registry key of the product: keys
// (sections) holding typed values, names compared without regard to case, and the text
// form in which they are kept on disk.
//
// Text form, one line each, '#' or ';' starting a comment line:
//   values before the first section belong to the product key itself;
//   [main]                          a section (a key below the product key; "a\b" nests);
//   SoundVolume=dword:95            REG_DWORD, decimal (0x... accepted on reading);
//   S_Nm=sz:"text"                  REG_SZ: UTF-16 with its NUL in the value, UTF-8 here;
//   WindowRect=hex:00,01,ff         REG_BINARY bytes;
//   Other=hex(7):41,00,00,00        any other type number, as bytes;
//   @=...                           the key's unnamed value.
// Names with characters outside letters, digits and "_-.$" are quoted ("a name").
// Quoted texts are UTF-8 with the escapes \\ \" \n \r \t and \uXXXX.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Value types, numbered as the registry numbers them.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr std::uint32_t REG_LINK = 6;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_QWORD = 11;

namespace rothmel::registry {

// The largest text form read or written: a larger one is not a file the game wrote.
inline constexpr std::size_t maxTextBytes = 16u << 20;
// The longest key name (the path below the product key), as in the registry; it bounds the
// nesting to 128 levels.
inline constexpr std::size_t maxKeyNameUnits = 255;

struct value_t {
    std::u16string name;
    std::uint32_t type = REG_NONE;
    std::vector<std::uint8_t> data;
};

// One key below the product key; the name is relative to it ("" is the product key).
// Values keep the order they were first set in.
struct key_t {
    std::u16string name;

    const std::vector<value_t>& values() const { return values_; }
    value_t* find(std::u16string_view valueName);
    const value_t* find(std::u16string_view valueName) const;
    void set(std::u16string_view valueName, std::uint32_t type, std::vector<std::uint8_t> data);
    bool erase(std::u16string_view valueName);

private:
    std::vector<value_t> values_;
    std::unordered_map<std::u16string, std::size_t> byFoldedName_;  // index into values_
};

// Where and why a text form could not be read.
struct parse_error_t {
    std::size_t line = 0;
    std::string message;
};

class document_t {
public:
    key_t* find_key(std::u16string_view name);
    const key_t* find_key(std::u16string_view name) const;
    // The key and every key above it, created when missing; null for a name longer than
    // maxKeyNameUnits, or when the names of all keys would pass maxTextBytes units.
    key_t* create_key(std::u16string_view name);
    bool empty() const { return keys_.empty(); }

    // Nothing when the text would pass maxTextBytes.
    std::optional<std::string> to_text() const;
    static std::optional<document_t> parse(std::string_view text, parse_error_t& error);

private:
    std::vector<key_t> keys_;
    std::unordered_map<std::u16string, std::size_t> byFoldedName_;  // index into keys_
    std::size_t nameUnits_ = 0;  // of all keys, implied parents included
};

// Names of keys and values compare as the registry compares them: case folded.
bool same_name(std::u16string_view a, std::u16string_view b);
// The name in the form that compares equal exactly when same_name holds.
std::u16string folded_name(std::u16string_view name);

}  // namespace rothmel::registry
