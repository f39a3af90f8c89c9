/*
 * Decodes the bytes of a sprite file into SpriteFileContents and compiles the text of its
 * animations into 16-bit code words. ReadSpriteFile drives the section readers in file order;
 * version 5 takes their offsets from a directory, while other versions place each section behind
 * the one before. Ranges are tested with Bytes::Holds before records are read, because the
 * accessors themselves test nothing. A section that does not fit ends the read with a reason,
 * while a cell without a texture or a faulty animation text only adds a warning. Animations share
 * one code list and one sound list, so their order fixes block positions and sound numbers.
 */
#include "script/sprite/sprite_file.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace sprite {
namespace {

constexpr std::size_t kHeaderBytes = 12;
// One 32-bit size followed by five 32-bit section offsets.
constexpr std::size_t kDirectoryBytes = 24;
constexpr std::size_t kTextureRecordBytes = 256;
// The name field is followed by a 32-bit blend mode, which together fill the 256-byte record.
constexpr std::size_t kTextureNameBytes = 252;
constexpr std::size_t kCellRecordBytes = 16;
// Two 16-bit words, frame and place, followed by six floats: 4 + 24 bytes.
constexpr std::size_t kExtensionRecordBytes = 28;
constexpr std::size_t kAnimationRecordBytes = 36;
// The name field is followed by the 16-bit offset and length of the text, which makes 36 bytes.
constexpr std::size_t kAnimationNameBytes = 32;
// A block's size word counts bytes, so one animation's block stays within 64 KB.
constexpr std::size_t kMaxBlockWords = 0xFFFF / 2;

// A view that does not own the bytes, so the buffer must outlive it. Numbers are put together byte
// by byte as little-endian, so offsets need no alignment and the host's byte order does not
// matter.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // True when [offset, offset + count * each) lies inside the file; no overflow on the way.
    bool Holds(std::size_t offset, std::size_t count, std::size_t each) const
    {
        // An offset equal to the size passes this test, so an empty section may sit right at the
        // end of the file.
        if (offset > bytes_.size())
            return false;
        // Dividing the remaining bytes avoids a product that could overflow. In a file of 100
        // bytes, offset 12 leaves 88, so five 16-byte records fit and six do not.
        return each == 0 || count <= (bytes_.size() - offset) / each;
    }
    // Call Holds for the range first; this and the other accessors read without any test.
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8); }
    std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const { return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16; }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    float F32(std::size_t at) const
    {
        const std::uint32_t bits = U32(at);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A NUL-terminated name in a fixed field; a field without NUL gives all its bytes.
    std::string Name(std::size_t at, std::size_t field) const
    {
        const auto* begin = reinterpret_cast<const char*>(bytes_.data() + at);
        return std::string(begin, strnlen(begin, field));
    }
    std::string_view Text(std::size_t at, std::size_t length) const
    {
        return {reinterpret_cast<const char*>(bytes_.data() + at), length};
    }
    std::size_t size() const { return bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
};

// Reads four bytes without a test, so the header's length must have been checked before. SPA files
// come in versions 2 to 5, SPX files in 0 and 3 to 5.
bool ReadVersion(const Bytes& file, SpriteVersion& version)
{
    const std::string_view magic = file.Text(0, 4);
    const std::string_view family = magic.substr(0, 3);
    if (family != "SPA" && family != "SPX")
        return false;
    version.floatMoves = family == "SPX";
    const char digit = magic[3];
    const std::string_view known = version.floatMoves ? "0345" : "2345";
    if (known.find(digit) == std::string_view::npos)
        return false;
    version.number = digit - '0';
    return true;
}

// A texture name must stay in the sprite's folder: a plain file name.
bool IsPlainFileName(std::string_view name)
{
    // The colon is refused along with both slashes because a drive prefix such as "c:" would also
    // lead out of the folder.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string_view::npos;
}

// The defaults suit files without a directory, where the textures follow the header directly.
// ReadSpriteFile works out the other positions as it goes.
struct Sections {
    std::size_t textures = kHeaderBytes;
    std::size_t anchors = 0;
    std::size_t cells = 0;
    std::size_t extensions = 0;  // 0: none
    std::size_t animations = 0;
};

// Reads the version 5 directory behind the header. The size field has to cover the 24 bytes read
// here, and a larger one is accepted. Offsets are only tested against the file's end, as each
// section reader tests its own records.
bool ReadDirectory(const Bytes& file, Sections& sections, std::string& error)
{
    if (!file.Holds(kHeaderBytes, 1, kDirectoryBytes)) {
        error = "section directory past the end of the file";
        return false;
    }
    const std::int32_t size = file.I32(kHeaderBytes);
    const std::int32_t offsets[5] = {file.I32(kHeaderBytes + 4), file.I32(kHeaderBytes + 8),
                                     file.I32(kHeaderBytes + 12), file.I32(kHeaderBytes + 16),
                                     file.I32(kHeaderBytes + 20)};
    if (size < static_cast<std::int32_t>(kDirectoryBytes)) {
        error = "section directory smaller than its fields";
        return false;
    }
    for (const std::int32_t offset : offsets) {
        if (offset < 0 || static_cast<std::size_t>(offset) > file.size()) {
            error = "section offset past the end of the file";
            return false;
        }
    }
    sections.textures = static_cast<std::size_t>(offsets[0]);
    sections.anchors = static_cast<std::size_t>(offsets[1]);
    sections.cells = static_cast<std::size_t>(offsets[2]);
    sections.extensions = static_cast<std::size_t>(offsets[3]);
    sections.animations = static_cast<std::size_t>(offsets[4]);
    return true;
}

bool ReadTextures(const Bytes& file, std::size_t at, int count, SpriteFileContents& out, std::string& error)
{
    // The count must not be negative, since it becomes a size here; ReadSpriteFile has made sure
    // of that.
    if (!file.Holds(at, static_cast<std::size_t>(count), kTextureRecordBytes)) {
        error = "texture records past the end of the file";
        return false;
    }
    for (int i = 0; i < count; ++i, at += kTextureRecordBytes) {
        TextureRecord record{file.Name(at, kTextureNameBytes), file.I32(at + kTextureNameBytes)};
        // One bad name rejects the whole file. Records before it stay in out, so out is not to be
        // used after a failure.
        if (!IsPlainFileName(record.name)) {
            error = "texture " + std::to_string(i) + " is not a plain file name";
            return false;
        }
        out.textures.push_back(std::move(record));
    }
    return true;
}

// The caller must have checked that count points of 4 bytes each lie inside the file.
std::vector<AnchorPoint> UnpackPoints(const Bytes& file, std::size_t at, std::size_t count)
{
    std::vector<AnchorPoint> points;
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({file.I16(at + i * 4), file.I16(at + i * 4 + 2)});
    return points;
}

// Leaves at after the lists.
bool ReadAnchorLists(const Bytes& file, std::size_t& at, int version, int count, SpriteFileContents& out,
                     std::string& error)
{
    if (version == 3) {
        if (!file.Holds(at, static_cast<std::size_t>(count), 8)) {
            error = "anchor lists past the end of the file";
            return false;
        }
        for (int i = 0; i < count; ++i, at += 8) {
            // Version 3 stores two fixed slots per list, and kNoAnchorPoint marks an unused one.
            // An unused first slot means an empty list, whatever the second holds.
            std::size_t length = 2;
            if (file.U32(at) == kNoAnchorPoint)
                length = 0;
            else if (file.U32(at + 4) == kNoAnchorPoint)
                length = 1;
            out.anchorLists.push_back(UnpackPoints(file, at, length));
        }
        return true;
    }
    // Other versions put a count before each list, so its size is known only on reaching it and
    // every list needs its own test. A list of 3 points moves at forward by 4 + 12 = 16 bytes.
    for (int i = 0; i < count; ++i) {
        if (!file.Holds(at, 1, 4)) {
            error = "anchor list " + std::to_string(i) + " past the end of the file";
            return false;
        }
        const std::int32_t points = file.I32(at);
        if (points < 0 || !file.Holds(at + 4, static_cast<std::size_t>(points), 4)) {
            error = "anchor list " + std::to_string(i) + " has a bad point count";
            return false;
        }
        out.anchorLists.push_back(UnpackPoints(file, at + 4, static_cast<std::size_t>(points)));
        at += 4 + static_cast<std::size_t>(points) * 4;
    }
    return true;
}

// Texture numbers are not tested here. The cells must first keep their file order and number for
// ApplyExtensions, and KeepCellsWithTextures sorts them out afterwards.
bool ReadCells(const Bytes& file, std::size_t at, int count, std::vector<SpriteCell>& cells, std::string& error)
{
    if (!file.Holds(at, static_cast<std::size_t>(count), kCellRecordBytes)) {
        error = "cell records past the end of the file";
        return false;
    }
    for (int i = 0; i < count; ++i, at += kCellRecordBytes) {
        SpriteCell cell;
        cell.texture = file.U16(at);
        cell.frame = file.U16(at + 2);
        cell.left = file.I16(at + 4);
        cell.top = file.I16(at + 6);
        // The file stores width and height, which become edges: left 10 with width 32 gives right
        // 42.
        cell.right = cell.left + file.I16(at + 8);
        cell.bottom = cell.top + file.I16(at + 10);
        cell.offsetX = file.I16(at + 12);
        cell.offsetY = file.I16(at + 14);
        cells.push_back(cell);
    }
    return true;
}

// Adds rotation, scale and the extra value to cells already read. A record names its cell by frame
// and by place within that frame, so the cells of a frame must lie together in the list. Cells
// without a record keep their defaults.
bool ApplyExtensions(const Bytes& file, std::size_t at, std::vector<SpriteCell>& cells, std::string& error)
{
    if (!file.Holds(at, 1, 4)) {
        error = "cell extensions past the end of the file";
        return false;
    }
    const std::int32_t count = file.I32(at);
    at += 4;
    if (count < 0 || !file.Holds(at, static_cast<std::size_t>(count), kExtensionRecordBytes)) {
        error = "cell extension count past the end of the file";
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i, at += kExtensionRecordBytes) {
        const std::uint16_t frame = file.U16(at);
        const std::size_t place = file.U16(at + 2);
        std::size_t first = 0;
        while (first < cells.size() && cells[first].frame != frame)
            ++first;
        // Covers both a frame that no cell has and a place beyond the frame's last cell; such
        // records are skipped. With cell frames 0, 0, 1, 1, frame 1 place 1 is cell 3, while place
        // 2 would be cell 4 and is past the end.
        if (first + place >= cells.size() || cells[first + place].frame != frame)
            continue;
        SpriteCell& cell = cells[first + place];
        cell.rotationX = file.F32(at + 4);
        cell.rotationY = file.F32(at + 8);
        cell.rotationZ = file.F32(at + 12);
        cell.scaleX = file.F32(at + 16);
        cell.scaleY = file.F32(at + 20);
        cell.extra = file.F32(at + 24);
    }
    return true;
}

void KeepCellsWithTextures(std::vector<SpriteCell>& cells, SpriteFileContents& out)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].texture >= out.textures.size()) {
            out.warnings.push_back("cell " + std::to_string(i) + " names texture " +
                                   std::to_string(cells[i].texture) + " which the file lacks; skipped");
            continue;
        }
        out.cells.push_back(cells[i]);
    }
}

bool ReadAnimations(const Bytes& file, std::size_t at, int count, const SoundLoader& loadSound,
                    SpriteFileContents& out, std::string& error)
{
    if (!file.Holds(at, static_cast<std::size_t>(count), kAnimationRecordBytes)) {
        error = "animation records past the end of the file";
        return false;
    }
    for (int i = 0; i < count; ++i, at += kAnimationRecordBytes) {
        // The text offset counts from the start of the file and has 16 bits, so a text begins
        // within the first 64 KB. The text has a length and needs no NUL.
        const std::size_t textAt = file.U16(at + kAnimationNameBytes);
        const std::size_t length = file.U16(at + kAnimationNameBytes + 2);
        if (!file.Holds(textAt, length, 1)) {
            error = "animation " + std::to_string(i) + " text past the end of the file";
            return false;
        }
        CompileAnimation(file.Name(at, kAnimationNameBytes), file.Text(textAt, length), loadSound, out);
    }
    return true;
}

// Saturating conversions: NaN gives 0.
std::uint16_t ToU16(double value)
{
    if (std::isnan(value) || value <= 0.0)
        return 0;
    return value >= 65535.0 ? 65535 : static_cast<std::uint16_t>(value);
}

std::int16_t ToI16(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -32768.0)
        return -32768;
    return value >= 32767.0 ? 32767 : static_cast<std::int16_t>(value);
}

// Translates one animation text in a single pass, with pos_ moving only forward. Words gather in
// its own code list, while sound names and the entry's totals go straight to the caller's objects,
// which it holds by reference and which must outlive it.
class AnimationCompiler {
public:
    AnimationCompiler(std::string_view text, const SoundLoader& loadSound, SpriteFileContents& out,
                      AnimationEntry& entry, std::size_t budgetWords)
        : text_(text), loadSound_(loadSound), out_(out), entry_(entry), budget_(budgetWords)
    {
    }

    // False with the reason when the animation must stay empty.
    bool Run(std::string& reason)
    {
        while (pos_ < text_.size()) {
            const char c = Lower(text_[pos_]);
            // The cast matters where char is signed: bytes above 0x7F would be negative there and
            // pass for blanks.
            if (static_cast<unsigned char>(c) <= 0x20 || c == ',') {
                ++pos_;
                continue;
            }
            // Steps over the command letter, so the handlers start at their first argument and the
            // message below looks one position back.
            ++pos_;
            bool ok = false;
            if (c == 's')
                ok = Interval(reason);
            else if (c == 'p')
                ok = List(reason);
            else if (c == 'm')
                ok = Move(reason);
            else
                reason = "unknown command '" + std::string(1, text_[pos_ - 1]) + "'";
            if (!ok)
                return false;
        }
        return true;
    }

    // Kept apart from out.code so that a text failing half way can be dropped without undoing
    // anything there.
    std::vector<std::uint16_t> code;

private:
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Digits and '.' read as one integer divided by 10 to the number of digits after the point.
    double Number()
    {
        // "12.5" gives 125 / 10 = 12.5, and a second point is ignored, so "1.2.5" gives 125 / 100
        // = 1.25. Without digits the result is 0. Hundreds of digits after a point can make both
        // parts infinite and the result NaN, which the callers allow for.
        double digits = 0.0;
        double scale = 1.0;
        bool afterPoint = false;
        for (; pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.'); ++pos_) {
            if (text_[pos_] == '.') {
                afterPoint = true;
                continue;
            }
            digits = digits * 10.0 + (text_[pos_] - '0');
            if (afterPoint)
                scale *= 10.0;
        }
        return digits / scale;
    }

    double SignedNumber()
    {
        bool negative = false;
        // Each minus flips the sign, so "--5" is 5.
        while (pos_ < text_.size() && text_[pos_] == '-') {
            negative = !negative;
            ++pos_;
        }
        const double value = Number();
        return negative ? -value : value;
    }

    bool Emit(std::uint16_t word, std::string& reason)
    {
        // Stops one word short of the budget, which leaves room for the kCodeEnd word that
        // CompileAnimation adds.
        if (code.size() + 1 >= budget_) {
            reason = "code longer than one animation block holds";
            return false;
        }
        code.push_back(word);
        return true;
    }

    bool Interval(std::string& reason)
    {
        // The interval is written into the code for playback and also kept here, because Frame
        // adds it to the total time of each frame that follows.
        interval_ = ToU16(Number());
        return Emit(kCodeInterval, reason) && Emit(static_cast<std::uint16_t>(interval_), reason);
    }

    bool Frame(double number, std::string& reason)
    {
        // Words from kFirstControlWord upward are control codes, so a frame number must stay below
        // them. The negated test also refuses NaN.
        if (!(number >= 0.0 && number < kFirstControlWord)) {
            reason = "frame number " + std::to_string(number) + " is outside 0 to 0xFEFF";
            return false;
        }
        // "s100 p0-3" makes four frames, so the total time is 400 and frameSteps is 4.
        entry_.totalTimeMs += interval_;
        entry_.frameSteps += 1;
        return Emit(static_cast<std::uint16_t>(number), reason);
    }

    bool Range(double& previous, std::string& reason)
    {
        ++pos_;
        bool negative = false;
        if (pos_ < text_.size() && text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        const double last = negative ? -Number() : Number();
        // The frame before the minus has already been written, so the range goes on with the next
        // whole number: "0-3" adds 1, 2 and 3. A falling range such as "5-2" adds nothing. A huge
        // end number cannot run on, because Frame refuses numbers outside its range.
        for (double frame = std::floor(previous) + 1; frame <= last; ++frame) {
            if (!Frame(frame, reason))
                return false;
        }
        // The end becomes the start of a following range, so "1-3-5" gives 1 to 5.
        previous = last;
        return true;
    }

    bool Sound(std::string& reason)
    {
        const std::size_t close = text_.find(')', pos_ + 1);
        if (close == std::string_view::npos) {
            reason = "sound name without ')'";
            return false;
        }
        const std::string_view name = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        // A sound that is too long in name, over the limit or not loadable is left out, and the
        // animation goes on silently. The limits are tested before the loader is called, so
        // nothing is loaded that has no place in the list.
        if (name.size() > kMaxSoundNameBytes || out_.soundNames.size() >= kMaxSounds || !loadSound_ ||
            !loadSound_(name))
            return true;
        out_.soundNames.emplace_back(name);
        // The number written is the name's place in the list shared by all animations of the file.
        // A name used twice gets two places.
        return Emit(kCodeSound, reason) && Emit(static_cast<std::uint16_t>(out_.soundNames.size() - 1), reason);
    }

    bool List(std::string& reason)
    {
        if (!Emit(kCodeList, reason))
            return false;
        // A range at the very start of a list counts from here, so "p-3" gives 1, 2 and 3.
        double previous = 0.0;
        while (pos_ < text_.size()) {
            const char c = Lower(text_[pos_]);
            bool ok = true;
            if (c == ',' || c == ' ') {
                ++pos_;
            } else if (c >= 'a' && c <= 'z' && c != 'm' && c != 'n' && c != 'p' && c != 's') {
                ++pos_;
                ok = Emit(kCodeLabel, reason) && Emit(static_cast<std::uint16_t>(c - 'a'), reason);
            } else if (c == '(') {
                ok = Sound(reason);
            } else if (c == '-') {
                ok = Range(previous, reason);
            } else if (IsDigit(c)) {
                previous = Number();
                ok = Frame(previous, reason);
            } else {
                break;
            }
            if (!ok)
                return false;
        }
        // Written however the list ends, whether at another command or at the end of the text.
        return Emit(kCodeListEnd, reason);
    }

    void SkipSeparators()
    {
        while (pos_ < text_.size() && (text_[pos_] == ',' || text_[pos_] == ' '))
            ++pos_;
    }

    // Always writes a fixed number of words, since a missing number reads as 0. SPX files get
    // three floats, 7 words with the command, and SPA files two signed 16-bit values, 3 words.
    bool Move(std::string& reason)
    {
        const int count = out_.version.floatMoves ? 3 : 2;
        if (!Emit(kCodeMove, reason))
            return false;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                SkipSeparators();
            const double value = SignedNumber();
            if (out_.version.floatMoves) {
                const float f = std::isnan(value) ? 0.0f : static_cast<float>(value);
                std::uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                // Each float is split with its low half first: 1.0 has the bits 0x3F800000 and is
                // written as 0x0000, 0x3F80.
                if (!Emit(static_cast<std::uint16_t>(bits), reason) || !Emit(static_cast<std::uint16_t>(bits >> 16), reason))
                    return false;
            } else if (!Emit(static_cast<std::uint16_t>(ToI16(value)), reason)) {
                return false;
            }
        }
        return true;
    }

    std::string_view text_;
    const SoundLoader& loadSound_;
    SpriteFileContents& out_;
    AnimationEntry& entry_;
    std::size_t budget_;
    std::size_t pos_ = 0;
    // Holds until the first "s" command. Each animation has its own compiler, so an interval does
    // not carry over to the next one.
    std::uint32_t interval_ = kDefaultIntervalMs;
};

} // namespace

// Changes only the letters a to z and leaves other bytes alone, so the result does not depend on
// the locale.
std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// Ignores ASCII case by looking up the upper-cased name. The pointer leads into the animations
// list and becomes invalid when that list grows.
const AnimationEntry* SpriteFileContents::FindAnimation(std::string_view name) const
{
    const auto found = animationIndex.find(UpperAscii(name));
    return found == animationIndex.end() ? nullptr : &animations[found->second];
}

// Appends one block to out.code: its size, the name, the compiled words and kCodeEnd. A text that
// does not compile still gets its block and entry, so animation numbers match the file's order.
void CompileAnimation(std::string_view name, std::string_view text, const SoundLoader& loadSound,
                      SpriteFileContents& out)
{
    AnimationEntry entry;
    entry.name = std::string(name);
    entry.block = out.code.size();
    // Holds the place of the size word, which is filled in when the block is complete.
    out.code.push_back(0);
    // The name, NUL-terminated and padded to an even length, packed little-endian.
    std::string padded = entry.name;
    padded.push_back('\0');
    // "run" with its NUL is 4 bytes, or 2 words; "walk" needs 5 and is padded to 6, or 3 words.
    if (padded.size() % 2 != 0)
        padded.push_back('\0');
    for (std::size_t i = 0; i < padded.size(); i += 2)
        out.code.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(padded[i]) |
                                                      static_cast<std::uint8_t>(padded[i + 1]) << 8));
    entry.start = out.code.size();

    // The size word and the name count toward the block's limit, so they are taken off the
    // compiler's budget. For "run" that is 3 words.
    AnimationCompiler compiler(text, loadSound, out, entry, kMaxBlockWords - (entry.start - entry.block));
    std::string reason;
    if (!compiler.Run(reason)) {
        compiler.code.clear();
        out.warnings.push_back("animation \"" + entry.name + "\" left empty: " + reason);
    }
    out.code.insert(out.code.end(), compiler.code.begin(), compiler.code.end());
    out.code.push_back(kCodeEnd);
    // Counts the whole block in bytes, including this word and the end word. An empty animation
    // named "run" has 1 + 2 + 1 = 4 words and stores 8.
    out.code[entry.block] = static_cast<std::uint16_t>((out.code.size() - entry.block) * 2);
    // emplace keeps an existing key, so of several animations with the same name the first is
    // found by name. The others are still in the list.
    out.animationIndex.emplace(UpperAscii(entry.name), out.animations.size());
    out.animations.push_back(std::move(entry));
}

// Fills out from the bytes, replacing whatever it held. On false, error has the reason and out may
// be partly filled.
bool ReadSpriteFile(std::span<const std::uint8_t> bytes, const SoundLoader& loadSound, SpriteFileContents& out,
                    std::string& error)
{
    out = SpriteFileContents{};
    const Bytes file(bytes);
    if (!file.Holds(0, 1, kHeaderBytes)) {
        error = "file shorter than its header";
        return false;
    }
    if (!ReadVersion(file, out.version)) {
        error = "unknown magic or version \"" + std::string(file.Text(0, 4)) + "\"";
        return false;
    }
    out.textureCount = file.I16(4);
    out.cellCount = file.I16(6);
    out.anchorListCount = file.I16(8);
    out.animationCount = file.I16(10);
    // Must come before the readers, which convert the counts to unsigned sizes; a negative one
    // would turn into a huge number there.
    if (out.textureCount < 0 || out.cellCount < 0 || out.anchorListCount < 0 || out.animationCount < 0) {
        error = "negative count in the header";
        return false;
    }
    // SpriteData keeps its textures in an array of kMaxTextures, so more could not be stored.
    if (out.textureCount > kMaxTextures) {
        error = "more than 256 textures";
        return false;
    }

    const int version = out.version.number;
    Sections sections;
    if (version == 5 && !ReadDirectory(file, sections, error))
        return false;
    if (!ReadTextures(file, sections.textures, out.textureCount, out, error))
        return false;
    // Without a directory the next section starts behind the last texture record: 3 textures put
    // it at 12 + 3 * 256 = 780.
    if (version != 5)
        sections.anchors = sections.textures + kTextureRecordBytes * static_cast<std::size_t>(out.textureCount);
    std::size_t afterAnchors = sections.anchors;
    // Versions below 3 have no anchor lists, so afterAnchors stays put and the cells follow the
    // textures directly, whatever the header's list count says.
    if (version >= 3 && !ReadAnchorLists(file, afterAnchors, version, out.anchorListCount, out, error))
        return false;
    if (version != 5) {
        // The length of the anchor lists is known only after reading them, so these two positions
        // cannot be worked out earlier.
        sections.cells = afterAnchors;
        sections.animations = sections.cells + kCellRecordBytes * static_cast<std::size_t>(out.cellCount);
    }
    std::vector<SpriteCell> cells;
    if (!ReadCells(file, sections.cells, out.cellCount, cells, error))
        return false;
    // Must run before cells are dropped, because a record's place counts all cells of the frame as
    // the file has them.
    if (version == 5 && sections.extensions != 0 && !ApplyExtensions(file, sections.extensions, cells, error))
        return false;
    KeepCellsWithTextures(cells, out);
    return ReadAnimations(file, sections.animations, out.animationCount, loadSound, out, error);
}

} // namespace sprite
