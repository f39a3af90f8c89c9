// Points the save folder at a test's own folder for the scope's life, so that records and saves
// the scene writes stay out of the user's folders.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "app/writable_home.h"

class SaveFolderScope {
public:
    explicit SaveFolderScope(const std::string& folder)
    {
        if (const char* home = std::getenv("XDG_DATA_HOME"))
            saved_ = home;
        UseWritableHomeUnder(folder.c_str());
    }
    ~SaveFolderScope() { UseWritableHomeUnder(saved_ ? saved_->c_str() : nullptr); }
    SaveFolderScope(const SaveFolderScope&) = delete;
    SaveFolderScope& operator=(const SaveFolderScope&) = delete;

private:
    std::optional<std::string> saved_;
};
