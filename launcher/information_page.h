// The launcher's information page: the maker's information service in a web view when the player
// allows network use and the build names a service, else the local "index.html" of the doc
// folder, both with the information query.
#pragma once
#include <string>

#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

struct information_source_t {
    bool networkUse = false;
    std::string serviceRoot;      // empty: no service in this build
    std::u16string indexHostPath;  // the local page on disk
    std::string query;             // without "?"
    std::u16string title;          // the program's title, for the local page
};
// The address the page shows: the service with the query, or the local page with the query and
// "&title=" with the escaped title.
std::u16string InformationPageAddress(const information_source_t& source);

LRESULT InformationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace rothmel::launcher
