// The save-dump command: a save file's header, blocks, document members and the store's sections
// as the game reads them, then the tag block of the slot picture beside it; given a picture, its
// tag block alone.
#pragma once
#include <ostream>
#include <string>

namespace rothmel::datatool {

// data_error with the reader's "path: error: reason" when the file is no readable save.
void dump_save_file(const std::string& path, std::ostream& out);

}  // namespace rothmel::datatool
