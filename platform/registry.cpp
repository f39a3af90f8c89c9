/*
 * Serves typed settings from an in-memory document that mirrors one text file, or from memory
 * alone when no path is selected. Operations on a key check its path, then run through locked(),
 * which holds the single store's lock and passes problem reports on afterwards. Reads go through
 * store_t::current(), which loads the file again when its identity changed; writes go through
 * store_t::change(), which edits a copy and adopts it only once it is saved.
 */
#include "platform/registry.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/fs.h"

namespace rothmel::registry {
namespace {

namespace fs = rothmel::platform;

constexpr std::uint32_t maxValueBytes = 1u << 20;

std::string utf8_of(std::u16string_view path)
{
    return fs::ToHostPath(path);
}

// What the file was when it was last read or written, to notice changes made by others.
struct file_identity_t {
    bool exists = false;
    bool special = false;  // a FIFO, socket or device: reading one could block or never end
    std::uint64_t size = 0;
    std::uint64_t modified = 0;

    bool operator==(const file_identity_t&) const = default;
};

// A path that cannot be examined, for whatever reason, counts as no file, which current() turns
// into empty settings.
file_identity_t identity_of(const std::u16string& path)
{
    fs::find_data_t data;
    if (fs::GetFileInformation(path, data) != 0)
        return {};
    return {true, (data.attributes & FILE_ATTRIBUTE_DEVICE) != 0, data.size, data.lastWriteTime};
}

// The members expect the caller to hold `lock`; locked() takes it around each operation, and
// store() makes the first selection before handing the object out.
class store_t {
public:
    std::mutex lock;
    std::vector<problem_t> pending;  // problem reports not yet handed to the sink
    std::function<void(const problem_t&)> sink;

    void select(std::optional<std::u16string> file)
    {
        path_ = std::move(file);
        doc_ = document_t();
        known_ = {};
        synced_ = false;
    }

    // The settings as they are now: the file is read again when it changed.
    document_t& current()
    {
        if (!path_)
            return doc_;
        file_identity_t now = identity_of(*path_);
        if (synced_ && now == known_)
            return doc_;
        synced_ = true;
        // Recorded before reading, because a successful set_aside() resets it to "no file", and so
        // that a change made during the read shows as a difference next time.
        known_ = now;
        doc_ = now.exists ? read_file(now) : document_t();
        return doc_;
    }

    // Makes the change on a copy, saves it, and keeps it only when the save worked.
    template <typename Change>
    status_t change(Change&& apply)
    {
        // Starting from current() brings in what another program saved. When apply fails, as for
        // deleting a missing value, the copy is dropped and the file is not written.
        document_t next = current();
        status_t result = apply(next);
        if (result != status_t::ok)
            return result;
        if (path_ && !save(next))
            return status_t::save_failed;
        doc_ = std::move(next);
        return status_t::ok;
    }

private:
    document_t read_file(const file_identity_t& now)
    {
        const std::string name = utf8_of(*path_);
        // Tested before the contents are opened; set_aside() only renames, which does not read
        // from the object.
        if (now.special)
            return set_aside(name + ": error: not a regular file");
        if (now.size > maxTextBytes)
            return set_aside(name + ": error: the file is too large to be a settings file");
        std::vector<std::uint8_t> bytes;
        if (fs::win32_error_t error = fs::ReadFileContents(*path_, bytes)) {
            // known_ keeps this identity, so the failed read is neither repeated nor reported
            // again until the file changes.
            pending.push_back({name + ": error: cannot read the settings file; defaults are used", error});
            return {};
        }
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (text.find('\0') != std::string_view::npos)
            return set_aside(name + ": error: the file holds binary data");
        parse_error_t error;
        auto doc = document_t::parse(text, error);
        if (!doc)
            return set_aside(name + "(" + std::to_string(error.line) + "): error: " + error.message);
        return std::move(*doc);
    }

    // Keeps a broken file as "<name>.broken-<n>" so that nothing the player had is lost.
    document_t set_aside(const std::string& problem)
    {
        // Starting as "exists" lets the loop begin, and the same code from MoveFile, for a name
        // taken meanwhile, moves on to the next number. With ".broken-1" present the file becomes
        // ".broken-2"; any other error ends the search, as does passing 999.
        fs::win32_error_t error = ERROR_FILE_EXISTS;
        for (int n = 1; n < 1000 && error == ERROR_FILE_EXISTS; ++n) {
            std::u16string backup = *path_ + u".broken-" + fs::FromHostPath(std::to_string(n));
            std::uint32_t attributes = 0;
            if (fs::GetFileAttributes(backup, attributes) == 0)
                continue;
            error = fs::MoveFile(*path_, backup, MOVEFILE_WRITE_THROUGH);
            if (error == 0) {
                pending.push_back({problem + "; kept as " + utf8_of(backup) + ", defaults are used", 0});
                known_ = {};
                return {};
            }
        }
        // Here known_ still describes the broken file, so it is not parsed and reported again on
        // each call.
        pending.push_back({problem + "; it could not be set aside, defaults are used and the next change "
                                     "replaces it",
                           error});
        return {};
    }

    bool save(const document_t& doc)
    {
        const std::optional<std::string> text = doc.to_text();
        if (!text) {
            pending.push_back({utf8_of(*path_) + ": error: the settings would be too large for their file; the change "
                                                 "is not kept",
                               0});
            return false;
        }
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
        if (fs::win32_error_t error = fs::ReplaceFileContents(*path_, bytes)) {
            pending.push_back({utf8_of(*path_) + ": error: cannot save the settings", error});
            return false;
        }
        // Taken after the write so that the store's own save does not look like a change by
        // another program.
        known_ = identity_of(*path_);
        return true;
    }

    std::optional<std::u16string> path_;
    document_t doc_;
    file_identity_t known_;
    bool synced_ = false;
};

store_t& store()
{
    static store_t instance;
    static std::once_flag chosen;
    // The default path is chosen on first use, even when that use is a switch to another backend.
    std::call_once(chosen, [] {
        std::u16string path = default_file_path();
        if (path.empty())
            instance.pending.push_back({"no configuration folder is known; settings are kept in memory only", 0});
        instance.select(path.empty() ? std::nullopt : std::optional(path));
    });
    return instance;
}

// Runs one operation under the store's lock and hands new problem reports to the sink
// after the lock is released (the sink may log, and logging may take other locks).
template <typename Operation>
auto locked(Operation&& operation)
{
    store_t& s = store();
    std::vector<problem_t> reports;
    std::function<void(const problem_t&)> sink;
    std::unique_lock guard(s.lock);
    auto result = operation(s);
    // Without a sink the reports stay pending, in order. The sink is copied, since another thread
    // may replace it once the lock is released.
    if (s.sink) {
        reports.swap(s.pending);
        sink = s.sink;
    }
    guard.unlock();
    for (const auto& report : reports)
        sink(report);
    return result;
}

// The key's name below the product key, or nothing for a path outside it.
std::optional<std::u16string_view> relative_key(std::u16string_view keyPath)
{
    // A path ending in "brenmora_2\voice" gives "voice" and the product key itself gives an empty
    // name, while "brenmora_2x" fails below for want of a backslash. The result points into
    // keyPath and is valid no longer than it.
    if (keyPath.size() < productKeyPath.size() || !same_name(keyPath.substr(0, productKeyPath.size()), productKeyPath))
        return std::nullopt;
    std::u16string_view rest = keyPath.substr(productKeyPath.size());
    if (rest.empty())
        return rest;
    if (rest[0] != u'\\' || rest.size() == 1 || rest.back() == u'\\')
        return std::nullopt;
    return rest.substr(1);
}

}  // namespace

bool key_exists(std::u16string_view keyPath)
{
    auto name = relative_key(keyPath);
    return name && locked([&](store_t& s) { return s.current().find_key(*name) != nullptr; });
}

status_t query_value(std::u16string_view keyPath, std::u16string_view name, std::uint32_t* type, void* data,
                     std::uint32_t* bytes)
{
    auto keyName = relative_key(keyPath);
    if (!keyName || (data && !bytes))
        return status_t::bad_request;
    return locked([&](store_t& s) {
        const key_t* key = s.current().find_key(*keyName);
        const value_t* value = key ? key->find(name) : nullptr;
        if (!value)
            return status_t::not_found;
        auto size = static_cast<std::uint32_t>(value->data.size());
        if (type)
            *type = value->type;
        // The capacity must be read before the stored size overwrites it. For 10 stored bytes and
        // a capacity of 4, *bytes becomes 10, the type is reported, and more_data leaves data
        // untouched.
        std::uint32_t capacity = bytes ? *bytes : 0;
        if (bytes)
            *bytes = size;
        if (!data)
            return status_t::ok;
        if (size > capacity)
            return status_t::more_data;
        // An empty vector may have a null data pointer, which memcpy does not accept even for no
        // bytes.
        if (size)
            std::memcpy(data, value->data.data(), size);
        return status_t::ok;
    });
}

status_t set_value(std::u16string_view keyPath, std::u16string_view name, std::uint32_t type, const void* data,
                   std::uint32_t bytes)
{
    auto keyName = relative_key(keyPath);
    if (!keyName || (bytes && !data) || bytes > maxValueBytes)
        return status_t::bad_request;
    const auto* first = static_cast<const std::uint8_t*>(data);
    // Null data with a size of 0 is allowed and stores an empty value.
    std::vector<std::uint8_t> copy(first, first + bytes);
    return locked([&](store_t& s) {
        return s.change([&](document_t& doc) {
            key_t* key = doc.create_key(*keyName);
            if (!key)
                return status_t::bad_request;
            key->set(name, type, copy);
            return status_t::ok;
        });
    });
}

status_t delete_value(std::u16string_view keyPath, std::u16string_view name)
{
    auto keyName = relative_key(keyPath);
    if (!keyName)
        return status_t::bad_request;
    return locked([&](store_t& s) {
        return s.change([&](document_t& doc) {
            key_t* key = doc.find_key(*keyName);
            // Only the value goes; its key stays, even with no values left.
            return key && key->erase(name) ? status_t::ok : status_t::not_found;
        });
    });
}

void use_file(std::u16string path)
{
    locked([&](store_t& s) {
        s.select(path.empty() ? std::nullopt : std::optional(std::move(path)));
        // locked() keeps the operation's result in a variable, so a void operation would not
        // compile; this 0 only fills that place.
        return 0;
    });
}

void use_default_file()
{
    use_file(default_file_path());
}

void use_memory()
{
    locked([](store_t& s) {
        s.select(std::nullopt);
        return 0;
    });
}

std::u16string default_file_path()
{
    std::u16string folder = fs::GetConfigFolder();
    return folder.empty() ? folder : folder + u"/QuillfenWorks/brenmora_2/settings.ini";
}

void set_problem_sink(std::function<void(const problem_t&)> sink)
{
    locked([&](store_t& s) {
        // The same locked() call already sees the new sink, so earlier reports reach it before
        // this function returns.
        s.sink = std::move(sink);
        return 0;
    });
}

}  // namespace rothmel::registry
