// The language dialog: the player picks one of the installed languages, stored as "Language"
// for the next start.
#pragma once
#include <cstdint>
#include <vector>

#include "base/language_record.h"
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

inline constexpr int kLanguageList = 1439;

// 1 stored, 2 cancelled or unchanged, -2 failure (no language to offer, or the value could not be
// written). In start-up mode the choice is written even when it equals the stored one. The list
// is offered in its order, the current language chosen first.
LRESULT ShowLanguageDialog(HWND owner, bool startup, const std::vector<INTERNATIONAL::LanguageChoice>& languages,
                           std::uint16_t current);
// 0 failure (also for id 0), 1 written, 2 unchanged (only unless `always`).
int StoreLanguage(std::uint16_t languageId, bool always);

}  // namespace rothmel::launcher
