/*
 * Merges the indexes of mounted archives into one tree of upper-case names and serves lookups and
 * member reads from it. Opening an archive reads and checks its index on the calling thread, then
 * leaves the merge to a thread of its own. Lookups wait for pending merges and walk the tree under
 * a shared lock; reads then fetch the data through a mapping or positioned file reads. Unmounting
 * joins the threads and clears everything, so entry pointers must not be kept beyond it.
 */
#include "base/archive.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "base/debug_log.h"
#include "base/file.h"
#include "platform/file_view.h"
#include "base/language_tag.h"
#include "base/localized_path.h"
#include "base/loose_files.h"
#include "platform/fs.h"
#include "platform/sync.h"

using rothmel::platform::event_t;

namespace {

constexpr std::u16string_view kEnglishTag = u"en-US";

struct mounted_archive_t {
    std::u16string path;
    _CFile file;
    // The whole archive mapped, so that a member read is no system call; empty when the system
    // refused the mapping, and members come with positioned reads of the file instead.
    rothmel::platform::file_view_t view;
    std::uint64_t dataStart = 0;
};

// What an index thread needs: the archive's number, its checked entries and the language
// folders to merge, resolved when the archive was opened.
struct index_job_t {
    std::uint16_t number = 0;
    // Counts top-level entries only; nested ones are counted by their folder's record.
    std::uint32_t rootCount = 0;
    std::vector<PakIndexEntry> entries;
    std::u16string upperTag;
    // Shared with the registry's list, so the thread can still signal it after that list has been
    // cleared.
    std::shared_ptr<event_t> event;
};

void LogArchiveError(std::u16string_view path, std::uint32_t error)
{
    DebugPrintfW(u"OpenArchive: \"%s\": error: %S (%lu); archive skipped", rothmel::platform::HostPathText(path).c_str(),
                 PakErrorText(error), static_cast<unsigned long>(error));
}

bool HasWildcard(std::u16string_view text) { return text.find_first_of(u"*?") != std::u16string_view::npos; }

// The upper-case program folder with a trailing backslash, folded once per folder rather than
// on every lookup.
const std::u16string& FoldedProgramFolder()
{
    thread_local std::u16string folded;
    thread_local std::uint32_t version = 0;
    const std::uint32_t current = rothmel::platform::ProgramFolderVersion();
    // The empty test covers a thread's first call, when the current version could equal the
    // initial 0. The returned reference is the thread's own text, so no lock is needed.
    if (current != version || folded.empty()) {
        folded = rothmel::platform::ToUpperText(rothmel::platform::GetProgramFolder());
        if (folded.empty() || (folded.back() != u'\\' && folded.back() != u'/'))
            folded += u'\\';
        version = current;
    }
    return folded;
}

bool SameSeparatorBlind(char16_t a, char16_t b)
{
    const bool separatorA = a == u'\\' || a == u'/';
    const bool separatorB = b == u'\\' || b == u'/';
    return separatorA || separatorB ? separatorA && separatorB : a == b;
}

// Whether a folded path starts with the folded folder, either separator matching either; the
// usual case, the same spelling, is one byte compare.
bool StartsWithFolder(std::u16string_view path, std::u16string_view folder)
{
    // Guards both comparisons below, which read folder.size() units from the path.
    if (path.size() < folder.size())
        return false;
    return std::memcmp(path.data(), folder.data(), folder.size() * sizeof(char16_t)) == 0 ||
           std::equal(folder.begin(), folder.end(), path.begin(), SameSeparatorBlind);
}

// Walks the pre-order entries of one archive into the shared map.
class index_merger_t {
public:
    index_merger_t(const std::vector<PakIndexEntry>& entries, std::uint16_t number, std::u16string upperTag)
        : entries_(entries), number_(number), upperTag_(std::move(upperTag))
    {
    }

    void merge(ArchiveNameMap& map, std::uint32_t count, std::int16_t priority, std::uint32_t depth)
    {
        // count covers direct children only, while position_ is shared by the whole recursion, so
        // each subtree consumes its own entries. With entries A (folder of 2), x, y, b and a count
        // of 2, the first round takes A, x and y, and the second takes b. The second test stops at
        // the end of the list.
        for (std::uint32_t i = 0; i < count && position_ < entries_.size(); ++i) {
            const PakIndexEntry& entry = entries_[position_++];
            std::u16string key = rothmel::platform::ToUpperText(entry.name);
            if (entry.record.is_folder())
                merge_folder(map, entry, std::move(key), priority, depth);
            else
                merge_file(map, entry, std::move(key), priority);
        }
    }

private:
    void merge_folder(ArchiveNameMap& map, const PakIndexEntry& entry, std::u16string key, std::int16_t priority,
                      std::uint32_t depth)
    {
        const std::uint32_t children = entry.record.child_count();
        // Top-level language folders join the root: this language first, then English.
        if (depth == 0 && entry.name.find(u'-') != std::u16string::npos) {
            // Priority -1 beats the ordinary 0, and 0 beats English's 1. When the current language
            // is English, this first test wins and its files get -1. Passing depth 1 keeps folders
            // further down from being taken for language folders; other languages stay ordinary
            // folders under their own names.
            if (key == upperTag_)
                return merge(map, children, -1, 1);
            if (key == rothmel::platform::ToUpperText(kEnglishTag))
                return merge(map, children, 1, 1);
        }
        // A folder present in several archives becomes one node: the first to arrive supplies its
        // record, and later ones only add children.
        auto [it, added] = map.try_emplace(std::move(key));
        ArchiveEntry& folder = it->second;
        if (added) {
            folder.record = entry.record;
            folder.archive = number_;
            folder.priority = priority;
        }
        // Also covers a name that first came in as a file and so has no child map yet.
        if (!folder.children)
            folder.children = std::make_unique<ArchiveNameMap>();
        merge(*folder.children, children, priority, depth + 1);
    }

    void merge_file(ArchiveNameMap& map, const PakIndexEntry& entry, std::u16string key, std::int16_t priority)
    {
        auto [it, added] = map.try_emplace(std::move(key));
        ArchiveEntry& file = it->second;
        // The lower priority number wins whatever the dates; at equal priority the later write
        // time wins, and a tie keeps the entry already there. A file of priority -1 written at 100
        // thus replaces one of priority 0 written at 500.
        const bool replace = added || file.priority > priority ||
                             (file.priority == priority && file.record.lastWriteTime < entry.record.lastWriteTime);
        if (!replace)
            return;
        file.record = entry.record;
        file.archive = number_;
        file.priority = priority;
    }

    const std::vector<PakIndexEntry>& entries_;
    const std::uint16_t number_;
    const std::u16string upperTag_;
    std::size_t position_ = 0;
};

class archive_registry_t {
public:
    archive_registry_t() = default;
    // Joins the index threads, since destroying a std::thread that is still joinable ends the
    // program.
    ~archive_registry_t() { unmount(); }

    int mount(std::u16string_view pattern)
    {
        // Raised for the whole mount: open() sets mounted_ after the first archive, and without
        // this count ready() could answer true while others are still to be opened.
        ++mounting_;
        ListLooseFiles();
        const int result = mount_matches(pattern);
        mounted_ = true;
        --mounting_;
        return result;
    }

    int mount_matches(std::u16string_view pattern)
    {
        std::vector<rothmel::platform::find_data_t> found;
        // A failed search returns 0, as does any archive that fails to open; 1 means that no match
        // was refused.
        if (rothmel::platform::FindFiles(pattern, found) != 0)
            return 0;
        const std::u16string folder(pattern.substr(0, rothmel::platform::FileNamePosition(pattern)));
        int result = 1;
        for (const auto& file : found) {
            if ((file.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                continue;
            // A broken archive is skipped; the others still serve their files.
            if (open(folder + file.name) == 0)
                result = 0;
        }
        return result;
    }

    int open(std::u16string_view path)
    {
        auto event = std::make_shared<event_t>(event_t::reset_t::manual);
        // The count and the event are registered before the file is touched, so a lookup starting
        // meanwhile waits for this archive. Each way out must therefore set the event and lower
        // the count, here on failure and in index() otherwise, or lookups would wait for good.
        ++pendingIndexes_;
        {
            std::lock_guard lock(eventsLock_);
            events_.push_back(event);
        }
        auto archive = std::make_unique<mounted_archive_t>();
        archive->path.assign(path);
        auto job = std::make_unique<index_job_t>();
        PakIndex pakIndex;
        std::uint32_t error = 0;
        if (!archive->file.open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                                FILE_FLAG_RANDOM_ACCESS | FILE_ATTRIBUTE_NORMAL))
            error = archive->file.lastError;
        else
            error = ReadPakIndex(archive->file, pakIndex);
        // The index is checked before the archive counts as mounted, so that a damaged one is
        // refused like any other broken archive; only the merge into the map is left to its thread.
        if (error == 0)
            error = ParsePakIndex(pakIndex, job->entries);
        // Archive numbers have 16 bits: with 65536 archives mounted, 0 to 65535 are taken and the
        // next one is refused.
        if (error == 0 && archive_count() > 0xFFFF)
            error = ERROR_TOO_MANY_OPEN_FILES;
        if (error != 0) {
            lastError_ = error;
            LogArchiveError(path, error);
            event->set();
            --pendingIndexes_;
            return 0;
        }
        lastError_ = 0;
        archive->dataStart = pakIndex.dataStart;
        if (archive->view.map(path) != 0)
            DebugPrintfW(u"MountArchives: \"%s\": the archive is read without a mapping",
                         rothmel::platform::HostPathText(archive->path).c_str());
        job->rootCount = pakIndex.indexHeader.rootCount;
        job->upperTag = rothmel::platform::ToUpperText(CurrentLanguageTag());
        job->event = event;
        {
            std::lock_guard lock(archiveLock_);
            // The number is the archive's position in archives_, which only grows until
            // unmounting. The archive is stored before its thread starts, so the map cannot name a
            // number that is not there yet.
            job->number = static_cast<std::uint16_t>(archives_.size());
            archives_.push_back(std::move(archive));
        }
        {
            std::lock_guard lock(threadsLock_);
            threads_.emplace_back([this, job = std::move(job)] { index(*job); });
        }
        mounted_ = true;
        return 1;
    }

    // Nothing is ready before the archives are mounted: a reader that asked earlier would take
    // the missing members for good.
    bool ready()
    {
        if (!mounted_ || mounting_ > 0)
            return false;
        std::lock_guard lock(eventsLock_);
        // A zero timeout only polls, so this can be called without blocking on a merge.
        for (const auto& event : events_)
            if (!event->wait(0))
                return false;
        return true;
    }

    bool find(ArchiveFindData& findData, std::u16string_view path)
    {
        // The wait must come before the lock: an index thread needs the lock exclusively to
        // finish, so waiting while holding it shared would deadlock.
        wait_for_index();
        std::shared_lock lock(indexLock_);
        return find_locked(findData, path);
    }

    const ArchiveEntry* find_member(std::u16string_view path)
    {
        wait_for_index();
        std::shared_lock lock(indexLock_);
        return locate(path).entry;
    }

    bool read(std::u16string_view path, void* buffer, std::uint32_t bufferSize, std::uint32_t* sizeOut)
    {
        const ArchiveEntry* entry = find_member(path);
        return entry != nullptr && read_entry(*entry, path, buffer, bufferSize, sizeOut);
    }

    // Entries and archives stay put until unmounting, so the read needs no lock of its own: the
    // member comes with positioned reads on the shared handle and is inflated by the caller's
    // thread, while other threads read theirs.
    bool read_entry(const ArchiveEntry& entry, std::u16string_view path, void* buffer, std::uint32_t bufferSize,
                    std::uint32_t* sizeOut)
    {
        const PakIndexRecord record = entry.record;
        const auto size = static_cast<std::uint32_t>(record.size);
        // A null buffer asks for the size alone and touches no archive. For a member of 250 bytes
        // it reports 250, while a real buffer of 100 reports 100.
        if (buffer == nullptr) {
            if (sizeOut != nullptr)
                *sizeOut = size;
            return true;
        }
        // Written before the read, so a failed read leaves this value behind; only the return
        // value tells success.
        if (sizeOut != nullptr)
            *sizeOut = std::min(bufferSize, size);
        const mounted_archive_t* mounted = nullptr;
        {
            // The lock covers the vector, which another thread may be growing. The archive itself
            // sits behind a unique_ptr and does not move when the vector does.
            std::lock_guard lock(archiveLock_);
            mounted = archives_.at(entry.archive).get();
        }
        const mounted_archive_t& archive = *mounted;
        const std::uint32_t error = read_member(archive, record, buffer, bufferSize);
        if (error != 0) {
            lastError_ = error;
            DebugPrintfW(u"ReadArchiveMember: \"%s\" in \"%s\": error: %S", LocalizedHostPath(path).c_str(),
                         rothmel::platform::HostPathText(archive.path).c_str(),
                         error == ERROR_INVALID_DATA ? "damaged member data" : "cannot read");
            return false;
        }
        return true;
    }

    void unmount()
    {
        // Must come before indexLock_ is taken, because the threads need that lock to finish their
        // merges. Afterwards the events are all set, so those left in the list hold up no later
        // lookup.
        join_index_threads();
        std::unique_lock indexLock(indexLock_);
        std::lock_guard archiveLock(archiveLock_);
        root_.clear();
        while (!archives_.empty())
            archives_.pop_back();
        lastError_ = 0;
        mounted_ = false;
        ForgetLooseFiles();
    }

    void close_events()
    {
        std::lock_guard lock(eventsLock_);
        // Threads and waiting lookups hold their own shared pointers, so clearing the list
        // destroys no event in use.
        events_.clear();
    }

    std::uint32_t last_error() const { return lastError_; }

    std::u16string path_of(const ArchiveEntry& entry)
    {
        std::lock_guard lock(archiveLock_);
        return entry.archive < archives_.size() ? archives_[entry.archive]->path : std::u16string();
    }

private:
    static std::uint32_t read_member(const mounted_archive_t& archive, const PakIndexRecord& record, void* buffer,
                                     std::uint32_t bufferSize)
    {
        if (!archive.view.bytes().empty())
            return ReadPakMemberMapped(archive.view.bytes(), archive.dataStart, record, buffer, bufferSize);
        // One chunk buffer per thread, made on its first read without a mapping, so that parallel
        // reads neither share it nor allocate each time.
        thread_local std::vector<std::uint8_t> readBuffer(kPakChunkSize);
        return ReadPakMemberAt(archive.file.handle, archive.dataStart, record, buffer, bufferSize, readBuffer.data());
    }

    std::size_t archive_count()
    {
        std::lock_guard lock(archiveLock_);
        return archives_.size();
    }

    void index(index_job_t& job)
    {
        {
            // Held exclusively for the whole merge, so no lookup walks the maps while they change.
            std::unique_lock lock(indexLock_);
            index_merger_t(job.entries, job.number, job.upperTag).merge(root_, job.rootCount, 0, 0);
        }
        job.entries = {};
        job.event->set();
        // Lowered last: a lookup that sees 0 skips the events altogether, so the map must be
        // complete by then.
        --pendingIndexes_;
    }

    // Lookups see every mounted archive: they wait for index threads still walking.
    void wait_for_index()
    {
        if (pendingIndexes_.load(std::memory_order_acquire) == 0)
            return;
        std::vector<std::shared_ptr<event_t>> events;
        {
            std::lock_guard lock(eventsLock_);
            // Works on a copy, so that eventsLock_ is not held during the waits and other threads
            // can still open archives or ask ready().
            events = events_;
        }
        for (const auto& event : events)
            event->wait();
    }

    void join_index_threads()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(threadsLock_);
            // Taking the list out under the lock lets the joins run without it. It also leaves the
            // list empty, so a second unmount finds nothing to join.
            threads.swap(threads_);
        }
        for (std::thread& thread : threads)
            thread.join();
    }

    // What a lookup found: the folder searched, the last component searched for (a view of a
    // buffer of the calling thread's, good until its next lookup) and the key and entry matched.
    struct located_t {
        const ArchiveNameMap* folder = nullptr;
        std::u16string_view pattern;
        const std::u16string* key = nullptr;
        const ArchiveEntry* entry = nullptr;
    };

    located_t locate(std::u16string_view path)
    {
        // Folded into a buffer the thread keeps: a lookup allocates nothing.
        thread_local std::u16string upper;
        upper.clear();
        rothmel::platform::AppendUpperText(upper, path);
        const std::u16string& folder = FoldedProgramFolder();
        std::u16string_view rest(upper);
        // Relative paths skip this and are searched from the root as they stand.
        if (StartsWithFolder(rest, folder))
            rest.remove_prefix(folder.size());
        while (!rest.empty() && rest.front() == u'\\')
            rest.remove_prefix(1);
        located_t found;
        const ArchiveNameMap* map = &root_;
        for (std::size_t slash = rest.find(u'\\'); slash != std::u16string_view::npos; slash = rest.find(u'\\')) {
            const auto it = map->find(rest.substr(0, slash));
            // A file in the middle of a path has no child map and counts as a miss.
            if (it == map->end() || !it->second.children)
                return miss();
            map = it->second.children.get();
            rest.remove_prefix(slash + 1);
        }
        found.folder = map;
        found.pattern = rest;
        // Only the last component may hold wildcards; one in an earlier component was looked up
        // literally by the loop above.
        if (!HasWildcard(rest)) {
            const auto it = map->find(rest);
            if (it != map->end()) {
                found.key = &it->first;
                found.entry = &it->second;
            }
        } else {
            // The smallest matching key answers, so a scan is deterministic.
            for (const auto& [candidate, value] : *map) {
                // Skips keys that could not improve on the best match so far, before the costlier
                // wildcard test.
                if (found.key != nullptr && !(candidate < *found.key))
                    continue;
                // A name without a dot is tested with one appended, so that *.* also matches
                // README.
                if (MatchWildcard(rest, candidate.find(u'.') == std::u16string::npos ? candidate + u"." : candidate)) {
                    found.key = &candidate;
                    found.entry = &value;
                }
            }
        }
        if (found.entry == nullptr)
            return miss();
        lastError_ = 0;
        return found;
    }

    bool find_locked(ArchiveFindData& findData, std::u16string_view path)
    {
        const located_t found = locate(path);
        if (found.entry == nullptr)
            return false;
        // The name and pattern are copied out, because the pattern view is overwritten by this
        // thread's next lookup.
        findData.name = *found.key;
        findData.size = found.entry->record.size;
        findData.lastWriteTime = found.entry->record.lastWriteTime;
        findData.pattern.assign(found.pattern);
        findData.folder = found.folder;
        findData.entry = found.entry;
        return true;
    }

    located_t miss()
    {
        lastError_ = ERROR_FILE_NOT_FOUND;
        return {};
    }

    // indexLock_ guards root_, and each mutex below guards the list it is named for. Where both
    // are needed, indexLock_ is taken before archiveLock_; another order elsewhere could deadlock
    // with unmount().
    std::shared_mutex indexLock_;
    std::mutex archiveLock_;
    std::mutex eventsLock_;
    std::mutex threadsLock_;
    ArchiveNameMap root_;
    std::vector<std::unique_ptr<mounted_archive_t>> archives_;
    std::vector<std::shared_ptr<event_t>> events_;
    std::vector<std::thread> threads_;
    // Shared by all threads, so it tells the outcome of whichever operation wrote last, not
    // necessarily the caller's own.
    std::atomic<std::uint32_t> lastError_ = 0;
    std::atomic<bool> mounted_ = false;
    std::atomic<int> mounting_ = 0;
    // Archives opened whose index is not in the map yet: lookups wait only while there are any.
    std::atomic<int> pendingIndexes_ = 0;
};

archive_registry_t& Registry()
{
    // Built on first use; its destructor unmounts at program end if nobody did so before.
    static archive_registry_t registry;
    return registry;
}

}  // namespace

std::size_t ArchiveKeyHash::operator()(std::u16string_view key) const noexcept
{
    // FNV-1a over the low byte and then the high byte of each unit. Case changes the hash, so keys
    // must be in upper case before they get here.
    std::uint32_t hash = 0x811C9DC5u;
    for (const char16_t unit : key) {
        hash = (hash ^ static_cast<std::uint8_t>(unit)) * 0x01000193u;
        hash = (hash ^ static_cast<std::uint8_t>(unit >> 8)) * 0x01000193u;
    }
    return hash;
}

int MountArchives(std::u16string_view pattern) { return Registry().mount(pattern); }

int OpenArchive(std::u16string_view path) { return Registry().open(path); }

bool ArchivesReady() { return Registry().ready(); }

bool FindArchiveEntry(ArchiveFindData& findData, std::u16string_view path) { return Registry().find(findData, path); }

bool ReadArchiveMember(std::u16string_view path, void* buffer, std::uint32_t bufferSize, std::uint32_t* sizeOut)
{
    return Registry().read(path, buffer, bufferSize, sizeOut);
}

const ArchiveEntry* FindArchiveMember(std::u16string_view path) { return Registry().find_member(path); }

bool ReadArchiveEntry(const ArchiveFindData& findData, std::u16string_view path, void* buffer, std::uint32_t bufferSize,
                      std::uint32_t* sizeOut)
{
    // Reuses the entry of an earlier find and so saves a second lookup; find data without an entry
    // answers false.
    return findData.entry != nullptr && Registry().read_entry(*findData.entry, path, buffer, bufferSize, sizeOut);
}

// The entry alone decides what is read; the path serves only the error message.
bool ReadArchiveEntry(const ArchiveEntry& entry, std::u16string_view path, void* buffer, std::uint32_t bufferSize,
                      std::uint32_t* sizeOut)
{
    return Registry().read_entry(entry, path, buffer, bufferSize, sizeOut);
}

bool MatchWildcard(std::u16string_view pattern, std::u16string_view name)
{
    return rothmel::platform::WildcardMatches(pattern, name);
}

void UnmountArchives() { Registry().unmount(); }

void CloseArchiveEvents() { Registry().close_events(); }

std::uint32_t GetLastArchiveError() { return Registry().last_error(); }

std::u16string ArchiveProvidingMember(std::u16string_view path)
{
    const ArchiveEntry* entry = FindArchiveMember(path);
    // An empty string means that no mounted archive holds the member.
    return entry != nullptr ? Registry().path_of(*entry) : std::u16string();
}

// Returns a copy, since the folded text belongs to the calling thread and changes with the program
// folder.
std::u16string GetProgramFolderUpper() { return FoldedProgramFolder(); }
