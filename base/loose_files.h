// The loose files of the program folder. Whether a data path names a file on disk is asked
// several times per load (each language candidate, then the file itself); the answer comes from
// a listing of the program folder's tree taken when the data set is mounted, instead of from
// the disk folder by folder. The file layer's own writes below the program folder have the
// listing taken again at the next question; paths outside the program folder, names the listing
// cannot answer for ("." or ".." components) and a tree too large to list go to the disk.
#pragma once
#include <string>
#include <string_view>

enum class loose_entry_t { absent, file, folder, unknown };

// Lists the tree of the current program folder now (start-up mounts the data set).
void ListLooseFiles();
// Drops the listing: every question goes to the disk until the next ListLooseFiles.
void ForgetLooseFiles();
// A file at path was written or replaced: a listing that covers it is taken again when next asked.
void NoteLooseFileWritten(std::u16string_view path);
// What the listing knows of an absolute path folded by FoldPath (unknown for relative paths,
// which count from whatever the program folder is by then).
loose_entry_t FindLooseEntry(std::u16string_view foldedPath);
// A path upper-cased as lookups compare names, with '/' made '\'.
std::u16string FoldPath(std::u16string_view path);
// FoldPath appended to out.
void AppendFoldedPath(std::u16string& out, std::u16string_view path);
