// The current language's tag ("ja-JP"): the archive index merges this language's folder first
// and localised paths try its folder first. It is the language record's tag unless a source
// has been set in its place (tests and tools run on a language of their choosing).
#pragma once
#include <functional>
#include <string>

using LanguageTagSource = std::function<std::u16string()>;

// Replaces the language record as the source of the tag; an empty source restores it.
void SetLanguageTagSource(LanguageTagSource source);
std::u16string CurrentLanguageTag();
