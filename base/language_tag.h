// The current language's tag ("ja-JP"). The archive index merges this language's folder first
// and localised paths try its folder first. Start-up hands over the language record's tag
// source; until then the tag is "en-US".
#pragma once
#include <functional>
#include <string>

using LanguageTagSource = std::function<std::u16string()>;

void SetLanguageTagSource(LanguageTagSource source);
std::u16string CurrentLanguageTag();
