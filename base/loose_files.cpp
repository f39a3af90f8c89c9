#include "base/loose_files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "base/file_names.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;

// An installed game holds a few thousand files; a folder far larger than that (a program run
// from a home folder) is not worth listing and is asked of the disk instead.
constexpr std::size_t kEntryLimit = 200000;
constexpr int kDepthLimit = 32;

struct string_hash_t {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const noexcept { return std::hash<std::u16string_view>{}(text); }
};

// A byte compare: char16_t's own compare goes unit by unit, and every question compares the
// whole program folder.
bool StartsWith(std::u16string_view text, std::u16string_view start)
{
    return text.size() >= start.size() && std::memcmp(text.data(), start.data(), start.size() * sizeof(char16_t)) == 0;
}

class loose_listing_t {
public:
    void take()
    {
        std::unique_lock lock(lock_);
        take_locked();
    }

    void forget()
    {
        std::unique_lock lock(lock_);
        listed_ = false;
        stale_ = false;
        entries_.clear();
    }

    void note_written(std::u16string_view path)
    {
        const std::u16string folded = FoldPath(path);
        std::unique_lock lock(lock_);
        std::u16string_view rest(folded);
        if (listed_ && (!rothmel::platform::IsAbsolutePath(rest) || strip_root(rest)))
            stale_ = true;
    }

    loose_entry_t find(std::u16string_view folded)
    {
        {
            std::shared_lock lock(lock_);
            if (!stale_)
                return find_locked(folded);
        }
        std::unique_lock lock(lock_);
        if (stale_)
            take_locked();
        return find_locked(folded);
    }

private:
    void take_locked()
    {
        entries_.clear();
        stale_ = false;
        const std::u16string root = GetDataRoot();
        foldedRoot_ = FoldPath(root);
        listed_ = walk(fs::path(rothmel::platform::ToHostPath(root)));
        if (!listed_)
            entries_.clear();
    }

    // Every entry below the folder, keyed by its folded path relative to the program folder.
    bool walk(const fs::path& top)
    {
        std::error_code error;
        fs::recursive_directory_iterator it(top, fs::directory_options::follow_directory_symlink, error);
        if (error)
            return false;
        const std::size_t prefix = top.native().size() + (top.native().ends_with('/') ? 0 : 1);
        for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
            if (error || it.depth() >= kDepthLimit || entries_.size() >= kEntryLimit)
                return false;
            std::error_code statusError;
            const fs::file_type type = it->status(statusError).type();
            if (type == fs::file_type::not_found)
                continue;  // a link to nothing
            const std::string& host = it->path().native();
            const std::u16string relative = rothmel::platform::FromHostPath(std::string_view(host).substr(prefix));
            entries_.emplace(FoldPath(relative),
                             type == fs::file_type::directory ? loose_entry_t::folder : loose_entry_t::file);
        }
        return !error;
    }

    // Removes the program folder from an absolute folded path; false for a path elsewhere.
    // Relative paths are left to the disk: they count from whatever the program folder is now.
    bool strip_root(std::u16string_view& folded) const
    {
        if (!StartsWith(folded, foldedRoot_))
            return false;
        folded.remove_prefix(foldedRoot_.size());
        return true;
    }

    loose_entry_t find_locked(std::u16string_view folded) const
    {
        if (!listed_ || !strip_root(folded))
            return loose_entry_t::unknown;
        while (!folded.empty() && folded.front() == u'\\')
            folded.remove_prefix(1);
        if (folded.empty() || !plain_components(folded))
            return loose_entry_t::unknown;
        const auto it = entries_.find(folded);
        return it == entries_.end() ? loose_entry_t::absent : it->second;
    }

    // No empty, "." or ".." component: the disk resolves those, not the listing.
    static bool plain_components(std::u16string_view path)
    {
        std::size_t length = 0;  // of the component so far
        bool onlyDots = true;
        for (const char16_t c : path) {
            if (c == u'\\') {
                if (onlyDots && length <= 2)
                    return false;
                length = 0;
                onlyDots = true;
            } else {
                ++length;
                onlyDots = onlyDots && c == u'.';
            }
        }
        return !(onlyDots && length <= 2);
    }

    std::shared_mutex lock_;
    bool listed_ = false;
    bool stale_ = false;
    std::u16string foldedRoot_;
    std::unordered_map<std::u16string, loose_entry_t, string_hash_t, std::equal_to<>> entries_;
};

// Never destroyed: the archives forget the listing when they are torn down at exit.
loose_listing_t& Listing()
{
    static loose_listing_t* const listing = new loose_listing_t;
    return *listing;
}

}  // namespace

void ListLooseFiles() { Listing().take(); }

void ForgetLooseFiles() { Listing().forget(); }

void NoteLooseFileWritten(std::u16string_view path) { Listing().note_written(path); }

loose_entry_t FindLooseEntry(std::u16string_view foldedPath) { return Listing().find(foldedPath); }

std::u16string FoldPath(std::u16string_view path)
{
    std::u16string folded;
    AppendFoldedPath(folded, path);
    return folded;
}

void AppendFoldedPath(std::u16string& out, std::u16string_view path)
{
    const std::size_t start = out.size();
    rothmel::platform::AppendUpperText(out, path);
    // Written without a branch so that the compiler can do several units at once.
    for (auto it = out.begin() + static_cast<std::ptrdiff_t>(start); it != out.end(); ++it)
        *it = *it == u'/' ? u'\\' : *it;
}
