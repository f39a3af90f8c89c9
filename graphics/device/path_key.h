// Keys of the texture registry and the image cache: a path lower-cased character by character
// by the process locale's rules, so that paths differing only in letter case share an entry.
#pragma once
#include <string>
#include <string_view>

// An empty key for a null or empty path; the key ends at the path's first zero character.
std::u16string MakeTextureKey(const char16_t* path);
std::u16string MakeTextureKey(std::u16string_view path);
