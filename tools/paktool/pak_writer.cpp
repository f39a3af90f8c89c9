/*
 * Builds the bytes of a .pak archive from a tree of members in memory, and fills such a tree from
 * a host folder. BuildPak walks the tree once through WriteRecords, which appends the members'
 * records to one buffer and their compressed data to another; then it packs the index and joins
 * header, index and data. Names are tested with the reader's own decoder and the depth against the
 * reader's limit, both while a folder is read and again while records are written. Reading a
 * folder reports failure by false and a message, while building throws. Member data, index and
 * finished archive are all held in memory at once.
 */
#include "tools/paktool/pak_writer.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/archive_index.h"
#include "platform/byte_order.h"
#include "platform/codepage.h"
#include "platform/file_time.h"

namespace paktool {
namespace {

constexpr std::uint32_t kFolderAttribute = 0x10;
constexpr std::uint32_t kFileAttribute = 0x80;
constexpr std::uint16_t kUtf8Names = 1;

std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& data, int level)
{
    z_stream stream{};
    // Negative window bits tell zlib to leave out its own header and checksum, which gives the raw
    // stream the archive format holds.
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start the compressor");
    // deflateBound gives the worst-case size, so a single call with Z_FINISH is expected to
    // complete; any result but Z_STREAM_END counts as failure. The result is tested only after
    // deflateEnd, so the compressor's memory is released on that path too.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("cannot compress a member");
    return out;
}

// The archive's reader takes only names it can decode back to the same text.
bool NameReadable(const std::string& name)
{
    std::u16string decoded;
    return DecodePakName(reinterpret_cast<const std::uint8_t*>(name.data()), name.size(), CP_UTF8, decoded);
}

// Writes pre-order: a folder's record is followed directly by those of its children, and only then
// by its next sibling. For folder a holding b, followed by c, the index reads a, b, c. depth is
// the level of the given members, 0 for the root.
void WriteRecords(const std::vector<pak_member_t>& members, std::uint32_t depth, int level,
                  std::vector<std::uint8_t>& index, std::vector<std::uint8_t>& dataArea)
{
    for (const pak_member_t& member : members) {
        if (!NameReadable(member.name))
            throw std::runtime_error("\"" + member.name + "\": not a member name the archive reader takes");
        // The reader refuses a folder whose children would lie deeper than its limit.
        if (member.folder && depth + 1 > kPakMaxDepth)
            throw std::runtime_error("\"" + member.name + "\": folders nest deeper than " +
                                     std::to_string(kPakMaxDepth) + " levels");
        std::uint64_t dataOffset = 0, size = 0;
        std::uint32_t packedSize = 0;
        if (member.folder) {
            // A folder stores the number of its direct children here, where a file stores its
            // unpacked size. The count tells where the folder's run of records ends.
            size = member.children.size();
        } else {
            const std::vector<std::uint8_t> packed = RawDeflate(member.data, level);
            // Taken before the append, so it is the start of this member's stream, counted from
            // the start of the data area and not of the file. Two files packed to 10 and 7 bytes
            // get the offsets 0 and 10.
            dataOffset = dataArea.size();
            size = member.data.size();
            packedSize = static_cast<std::uint32_t>(packed.size());
            dataArea.insert(dataArea.end(), packed.begin(), packed.end());
        }
        // The order and widths of these fields are the format. They add up to 52 bytes, followed
        // by the name and a zero byte, so a record named "a.txt" takes 58 bytes.
        rothmel::platform::AppendU64(index, dataOffset);
        rothmel::platform::AppendU64(index, size);
        rothmel::platform::AppendU32(index, packedSize);
        rothmel::platform::AppendU32(index, 0);
        rothmel::platform::AppendU32(index, member.folder ? kFolderAttribute : kFileAttribute);
        index.insert(index.end(), 16, 0);
        rothmel::platform::AppendU64(index, member.lastWriteTime);
        index.insert(index.end(), member.name.begin(), member.name.end());
        index.push_back(0);
        if (member.folder)
            WriteRecords(member.children, depth + 1, level, index, dataArea);
    }
}

// The returned reference points into the vector, so adding another member to the same list may
// invalidate it.
pak_member_t& Child(std::vector<pak_member_t>& members, const std::string& name, bool folder)
{
    for (pak_member_t& member : members)
        if (member.name == name)
            return member;
    members.push_back(pak_member_t{name, folder, {}, 0, {}});
    return members.back();
}

pak_member_t& AddPath(pak_tree_t& tree, const std::string& path, bool folder)
{
    // Points at the list that the current component belongs to. For "a/b/c.txt" it moves from the
    // root to the children of a, then of b, where c.txt is found or added. Only the list it points
    // at grows, so the parents above stay in place during the walk.
    std::vector<pak_member_t>* level = &tree.root;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos)
            return Child(*level, name, folder);
        level = &Child(*level, name, true).children;
        start = slash + 1;
    }
}

std::uint64_t FileTimeOf(const std::filesystem::path& path)
{
    struct stat info {};
    // stat follows links, so a linked file gets its target's time. Zero stands for a time that
    // could not be read.
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    return rothmel::platform::FileTimeFromUnixTime(info.st_mtim);
}

bool ReadMembers(const std::filesystem::path& folder, std::uint32_t depth, std::vector<pak_member_t>& members,
                 std::string& error, const std::filesystem::path& exclude)
{
    // depth is the level the members found here will have, so this refuses the same trees as the
    // check in WriteRecords, but before their files are read.
    if (depth > kPakMaxDepth) {
        error = folder.string() + ": folders nest deeper than " + std::to_string(kPakMaxDepth) + " levels";
        return false;
    }
    std::vector<std::filesystem::path> entries;
    std::error_code code;
    // Only a failure to open the folder arrives in code. One while stepping to the next entry
    // throws, and ReadFolderTree turns it into a message.
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        entries.push_back(entry.path());
    if (code) {
        error = folder.string() + ": " + code.message();
        return false;
    }
    // A directory lists its entries in no particular order; sorting keeps the member order the
    // same from run to run.
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& path : entries) {
        const std::string name = path.filename().string();
        if (!NameReadable(name)) {
            error = path.string() + ": the name is not well-formed UTF-8, is too long, or holds a backslash";
            return false;
        }
        // Compares the files themselves and not the spelling of their paths, so "./out.pak" and
        // "out.pak" match. When the excluded file does not exist yet, the answer is false and
        // nothing is skipped.
        if (!exclude.empty() && std::filesystem::equivalent(path, exclude, code))
            continue;
        // is_directory follows links, so a linked folder is packed as a real one. A link that
        // leads back to a parent folder ends at the depth limit with an error.
        pak_member_t member{name, std::filesystem::is_directory(path), {}, FileTimeOf(path), {}};
        if (member.folder) {
            if (!ReadMembers(path, depth + 1, member.children, error, exclude))
                return false;
        } else if (std::filesystem::is_regular_file(path)) {
            std::ifstream in(path, std::ios::binary);
            member.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // A file that cannot be opened leaves the stream failed but not at its end; without
            // this test it would be packed as an empty member.
            if (!in.good() && !in.eof()) {
                error = path.string() + ": cannot read";
                return false;
            }
            if (member.data.size() > 0xFFFFFFFFu) {
                error = path.string() + ": larger than 4 GiB";
                return false;
            }
        } else {
            continue;  // sockets, devices and broken links are not data
        }
        members.push_back(std::move(member));
    }
    return true;
}

}  // namespace

pak_member_t& AddFile(pak_tree_t& tree, const std::string& path, std::vector<std::uint8_t> data,
                      std::uint64_t lastWriteTime)
{
    // A path that is already in the tree gets its data and time replaced, with no second member
    // added.
    pak_member_t& member = AddPath(tree, path, false);
    member.data = std::move(data);
    member.lastWriteTime = lastWriteTime;
    return member;
}

pak_member_t& AddFolder(pak_tree_t& tree, const std::string& path) { return AddPath(tree, path, true); }

std::vector<std::uint8_t> BuildPak(const pak_tree_t& tree, int level)
{
    std::vector<std::uint8_t> index, dataArea;
    // The records come first because the header needs the sizes of the index, raw and packed. This
    // works because data offsets are relative to the data area: they do not depend on how long the
    // packed index turns out to be.
    WriteRecords(tree.root, 0, level, index, dataArea);
    // The limit applies to the unpacked index, however small it becomes when compressed.
    if (index.size() > kPakMaxIndexSize)
        throw std::runtime_error("the index is larger than the reader's limit");
    const std::vector<std::uint8_t> packedIndex = RawDeflate(index, level);

    std::vector<std::uint8_t> out = {'P', 'A', 'K', '\0'};
    // The 40 bytes are the 16-byte header and the 24-byte index header written below.
    out.reserve(40 + packedIndex.size() + dataArea.size());
    rothmel::platform::AppendU16(out, 16);  // index header offset
    rothmel::platform::AppendU16(out, 0);
    rothmel::platform::AppendU16(out, kUtf8Names);
    rothmel::platform::AppendU16(out, 0);  // version
    rothmel::platform::AppendU32(out, 0);
    rothmel::platform::AppendU32(out, 24);  // index offset from the index header
    rothmel::platform::AppendU32(out, 0);
    // Counts the root's members only; those further down are counted by the folders that hold
    // them.
    rothmel::platform::AppendU32(out, static_cast<std::uint32_t>(tree.root.size()));
    rothmel::platform::AppendU32(out, static_cast<std::uint32_t>(index.size()));
    rothmel::platform::AppendU32(out, static_cast<std::uint32_t>(packedIndex.size()));
    rothmel::platform::AppendU32(out, 0);
    out.insert(out.end(), packedIndex.begin(), packedIndex.end());
    out.insert(out.end(), dataArea.begin(), dataArea.end());
    return out;
}

bool ReadFolderTree(const std::string& folder, pak_tree_t& tree, std::string& error, const std::string& exclude)
{
    tree = pak_tree_t{};
    if (!std::filesystem::is_directory(folder)) {
        error = folder + ": not a folder";
        return false;
    }
    // Several filesystem calls below are made without an error code and throw instead; callers
    // still see false with a message. After a failure the tree may be partly filled.
    try {
        return ReadMembers(folder, 0, tree.root, error, exclude);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

}  // namespace paktool
