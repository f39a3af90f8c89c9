// Points the game's writable folder (and with it the debug log) at a test's own folder; null
// goes back to the default. The log path is built on first use, so it is built again here.
#pragma once
#include <cstdlib>
#include <mutex>

#include "base/file_names.h"
#include "base/log_file.h"

inline void UseWritableHomeUnder(const char* folder)
{
    if (folder)
        setenv("XDG_DATA_HOME", folder, 1);
    else
        unsetenv("XDG_DATA_HOME");
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    std::lock_guard lock(rothmel::log_detail::LogFileLock());
    rothmel::log_detail::LogPathBuffer()[0] = u'\0';
}
