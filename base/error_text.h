// Plain-English texts for result codes, for error lines meant to be read by people.
#pragma once
#include <string>

#include "platform/hresult.h"

// The text for a result code, one line without a line break: Windows errors (facility 7)
// and the common HRESULTs have their own text; any other failure reads "Error" and any
// other success "Success".
std::string FormatErrorText(HRESULT code);
