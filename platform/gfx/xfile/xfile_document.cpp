/*
 * Reads a .x file into data objects whose members are packed into plain bytes. ReadHeader picks
 * the form, ReadTokens inflates and tokenizes the body, and parser_t walks the tokens, adding
 * templates to a template_set_t and building an object tree against them. A template must be
 * declared before its use, since it alone decides how many values are read and how wide each is.
 * Finished objects are remembered by name and GUID, so later references can point to them. Limits
 * on depth, object count and expansion bound the work that a small file can cause.
 */
#include "platform/gfx/xfile/xfile_document.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/gfx/xfile/xfile_binary.h"
#include "platform/gfx/xfile/xfile_lexer.h"
#include "platform/gfx/xfile/xfile_mszip.h"
#include "platform/win/utf16.h"

namespace rothmel::gfx::xfile {
namespace {

struct primitive_name_t {
    const char* name;
    primitive type;
};
// Names are in upper case because PrimitiveNamed folds only its input. Each type appears once, so
// PrimitiveName can search the table the other way.
constexpr primitive_name_t kPrimitiveNames[] = {
    {"WORD", primitive::word},       {"DWORD", primitive::dword},    {"SWORD", primitive::sword},
    {"SDWORD", primitive::sdword},   {"FLOAT", primitive::float32},  {"DOUBLE", primitive::float64},
    {"CHAR", primitive::char8},      {"UCHAR", primitive::uchar8},   {"BYTE", primitive::byte8},
    {"STRING", primitive::string},   {"LPSTR", primitive::lpstr},    {"CSTRING", primitive::cstring},
    {"UNICODE", primitive::unicode}};

// Clearing bit 0x20 turns a lower-case letter into upper case: 'd' (0x64) becomes 'D' (0x44), so
// "dword" finds DWORD. A result of none means that the name may be a template's.
primitive PrimitiveNamed(std::string_view name)
{
    for (const auto& entry : kPrimitiveNames) {
        if (name.size() == std::strlen(entry.name) &&
            std::equal(name.begin(), name.end(), entry.name, [](char a, char b) { return (a & ~0x20) == b; })) {
            return entry.type;
        }
    }
    return primitive::none;
}

// Writes the low bytes first whatever the host's byte order: 0x1234 in 2 bytes gives 34 12. A
// negative number passed as its 64-bit pattern comes out in two's complement, so -2 in 2 bytes
// gives FE FF.
void Append(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// UTF-8 text as UTF-16 code units, little-endian, with a 16-bit NUL; false for bytes that are
// not UTF-8 (they do not come back the same).
bool AppendUtf16(std::string_view text, std::vector<std::uint8_t>& out)
{
    const std::u16string wide = win::Utf16FromUtf8(text);
    if (win::Utf8FromUtf16(wide) != text) {
        return false;
    }
    for (char16_t unit : wide) {
        // NULs inside the text are dropped, so that the only one written is the terminator and a
        // reader does not stop early. "A" gives 41 00 00 00.
        if (unit != 0) {
            Append(out, unit, 2);
        }
    }
    Append(out, 0, 2);
    return true;
}

// Recursive descent over a token list that does not change after construction, so references to
// tokens stay valid throughout. Methods return false once Fail has set the error, and callers pass
// that straight up; parsing does not resume after an error.
class parser_t {
public:
    // budget_ is computed from the member tokens_, which is declared earlier and therefore already
    // filled; the parameter has been moved from by then. A longer file gets a larger budget.
    parser_t(std::vector<token_t> tokens, std::string_view source, bool binary, template_set_t& templates,
             std::string& error)
        : tokens_(std::move(tokens)), source_(source), binary_(binary), templates_(templates), error_(error),
          budget_(kMaxExpansion + tokens_.size() / kTokensPerExpansionUnit)
    {
    }

    // Reads templates and, unless templatesOnly, data objects into `objects`.
    bool ParseFile(bool templatesOnly, std::vector<std::unique_ptr<data_object_t>>* objects)
    {
        // With templatesOnly set, a data object is an error and `objects` is not touched, so it
        // may be null. Objects read before an error stay in the list.
        while (Peek().kind != token_kind::end) {
            const token_t& token = Peek();
            if (token.kind == token_kind::name && token.text == "template") {
                ++pos_;
                if (!ParseTemplate()) {
                    return false;
                }
            } else if (token.kind == token_kind::name && !templatesOnly) {
                std::unique_ptr<data_object_t> object;
                if (!ParseObject(1, object)) {
                    return false;
                }
                objects->push_back(std::move(object));
            } else {
                return Fail(token, templatesOnly ? "expected a template" : "expected a template or a data object");
            }
        }
        return true;
    }

private:
    const token_t& Peek() const { return tokens_[pos_]; }
    // Stays on the last token instead of stepping past it, so Peek always has a token to return.
    // The plain ++pos_ elsewhere follows a check that the current token is of some other kind than
    // end.
    const token_t& Next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

    bool Fail(const token_t& at, const std::string& message)
    {
        // For a binary file the token's line holds a byte offset, hence "source(byte 40)" against
        // "source(12)" for text.
        const std::string place = (binary_ ? "byte " : "") + std::to_string(at.line);
        error_ = std::string(source_) + "(" + place + "): error: " + message;
        return false;
    }

    // Consumes the token only if it matches; otherwise the position stays, and the message shows
    // the token that was found.
    bool Expect(token_kind kind, const char* what)
    {
        if (Peek().kind != kind) {
            return Fail(Peek(), std::string("expected ") + what + Found());
        }
        ++pos_;
        return true;
    }

    // Completes a message that begins with "expected ...", with a separate wording when the file
    // simply ends.
    std::string Found() const
    {
        return Peek().kind == token_kind::end ? " before the end of the file"
                                              : ", found '" + TokenText(Peek()) + "'";
    }

    // Accepts any run of separators, including none. The template decides where a value ends, so
    // "1;2;3;;," and "1,2,3" give the same members.
    void SkipSeparators()
    {
        while (Peek().kind == token_kind::comma || Peek().kind == token_kind::semicolon) {
            ++pos_;
        }
    }

    // Starts after the "template" keyword. The declaration is added only once its closing brace is
    // read, so a template that fails halfway leaves nothing in the set.
    bool ParseTemplate()
    {
        template_t declared;
        const token_t& nameToken = Peek();
        if (!Expect(token_kind::name, "a template name") || !Expect(token_kind::open_brace, "'{'")) {
            return false;
        }
        declared.name = std::string(nameToken.text);
        if (Peek().kind != token_kind::guid) {
            return Fail(Peek(), "template '" + declared.name + "' needs a GUID");
        }
        declared.guid = Next().guid;
        while (Peek().kind == token_kind::name) {
            if (!ParseMember(declared)) {
                return false;
            }
        }
        if (Peek().kind == token_kind::open_bracket) {
            ++pos_;
            if (!ParseRestriction(declared)) {
                return false;
            }
        }
        if (!Expect(token_kind::close_brace, "'}' at the end of the template")) {
            return false;
        }
        std::string message;
        if (!templates_.Add(std::move(declared), message)) {
            return Fail(nameToken, message);
        }
        return true;
    }

    // A member's type must be a primitive or a template already in the set. As the template being
    // declared is not yet there and stored ones are not replaced, stored templates cannot contain
    // each other in a circle.
    bool ParseMember(template_t& declared)
    {
        member_t member;
        const bool isArray = Peek().text == "array";
        if (isArray) {
            ++pos_;
        }
        const token_t& typeToken = Peek();
        if (!Expect(token_kind::name, "a member type")) {
            return false;
        }
        member.type = PrimitiveNamed(typeToken.text);
        // VOID is not among the primitives, so without this test it would be reported as an
        // unknown template.
        if (typeToken.text == "VOID") {
            return Fail(typeToken, "a VOID member holds no value");
        }
        if (member.type == primitive::none) {
            if (templates_.FindName(typeToken.text) == nullptr) {
                return Fail(typeToken, "unknown template '" + std::string(typeToken.text) + "'");
            }
            member.typeName = std::string(typeToken.text);
        }
        if (Peek().kind == token_kind::name) {
            member.name = std::string(Next().text);
        }
        // Several sizes multiply: "array FLOAT m[4][4]" holds 16 values. Without the array keyword
        // a bracket is left unread and fails at the semicolon check.
        while (isArray && Peek().kind == token_kind::open_bracket) {
            ++pos_;
            dimension_t dimension;
            const token_t& size = Peek();
            if (size.kind == token_kind::integer) {
                if (!ReadCount(size, dimension.fixed)) {
                    return Fail(size, "bad array size " + TokenText(size));
                }
            } else if (size.kind == token_kind::name) {
                // The size must come from an earlier member, because WriteMembers needs its value
                // by the time it reaches the array.
                if (!IsSizeMember(declared, size.text)) {
                    return Fail(size, "array size '" + std::string(size.text) +
                                          "' is not an earlier integer member");
                }
                dimension.sizeMember = std::string(size.text);
            } else {
                return Fail(size, "expected an array size" + Found());
            }
            ++pos_;
            if (!Expect(token_kind::close_bracket, "']'")) {
                return false;
            }
            member.dimensions.push_back(std::move(dimension));
        }
        if (isArray && member.dimensions.empty()) {
            return Fail(Peek(), "array member without a size");
        }
        if (!Expect(token_kind::semicolon, "';' after a member")) {
            return false;
        }
        declared.members.push_back(std::move(member));
        return true;
    }

    // Only a single integer qualifies; an array, a string, a real or a nested template gives no
    // usable count.
    static bool IsSizeMember(const template_t& declared, std::string_view name)
    {
        for (const member_t& member : declared.members) {
            if (member.name == name) {
                return member.dimensions.empty() && IsIntegerType(member.type);
            }
        }
        return false;
    }

    // The whole text has to be digits that fit 32 bits: "-1", "4x" and "4294967296" are refused.
    static bool ReadCount(const token_t& token, std::uint32_t& value)
    {
        if (token.binary) {
            value = token.dword;
            return true;
        }
        const std::string_view text = token.text;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        return result.ec == std::errc() && result.ptr == text.data() + text.size();
    }

    // Starts after the '['. "..." admits any child; otherwise the names are collected for Allowed,
    // which compares names, so a GUID after a name is stepped over. Empty brackets admit no
    // children.
    bool ParseRestriction(template_t& declared)
    {
        if (Peek().kind == token_kind::ellipsis) {
            ++pos_;
            declared.children = restriction::open;
            return Expect(token_kind::close_bracket, "']'");
        }
        declared.children = restriction::listed;
        while (true) {
            if (Peek().kind == token_kind::name) {
                declared.allowedNames.emplace_back(Next().text);
            }
            if (Peek().kind == token_kind::guid) {
                ++pos_;
            }
            if (Peek().kind == token_kind::comma) {
                ++pos_;
                continue;
            }
            return Expect(token_kind::close_bracket, "']'");
        }
    }

    // Order matters here: the members come first, as the template dictates, and what remains up to
    // '}' is children. The object is remembered only when complete, so a reference cannot reach an
    // object that still encloses it, and the graph has no cycles.
    bool ParseObject(std::uint32_t depth, std::unique_ptr<data_object_t>& out)
    {
        const token_t& typeToken = Next();
        // Checked before any recursion, so the call stack is bounded as well as the tree.
        if (depth > kMaxObjectDepth) {
            return Fail(typeToken, "data objects nested deeper than " + std::to_string(kMaxObjectDepth));
        }
        if (++objectCount_ > kMaxObjects) {
            return Fail(typeToken, "too many data objects");
        }
        const template_t* type = templates_.FindName(typeToken.text);
        if (type == nullptr) {
            return Fail(typeToken, "unknown template '" + std::string(typeToken.text) + "'");
        }
        auto object = std::make_unique<data_object_t>();
        // Points into the template set, which holds its templates by shared pointer; the address
        // survives changes to the set.
        object->type = type;
        object->line = typeToken.line;
        object->binary = binary_;
        if (Peek().kind == token_kind::name) {
            object->name = std::string(Next().text);
        }
        if (!Expect(token_kind::open_brace, "'{' after the data object's name")) {
            return false;
        }
        if (Peek().kind == token_kind::guid) {
            object->id = Next().guid;
            object->hasId = true;
        }
        if (!WriteMembers(*type, object->bytes, 0)) {
            return false;
        }
        SkipSeparators();
        // An object costs one unit plus one for each full 256 bytes: 1000 bytes give 1 + 3 = 4
        // units on a single level.
        extent_t extent{1 + object->bytes.size() / kBytesPerUnit, 1};
        if (!ParseChildren(*object, depth, extent)) {
            return false;
        }
        // The address is a fit key, because moving the unique_ptr does not move the object.
        // AddChild looks it up for owned children and references alike.
        extents_.emplace(object.get(), extent);
        Remember(*object);
        out = std::move(object);
        return true;
    }

    // What readers walk under one object: units of work and levels.
    struct extent_t {
        std::uint64_t units;
        std::uint32_t levels;
    };
    static constexpr std::size_t kBytesPerUnit = 256;

    // Adds what a child brings to its parent's extent; a reference charges its reach to the
    // file's budget. An animation names the frame it moves by reference, and readers take the
    // name only, so such a reference costs one unit.
    bool AddChild(const data_object_t& parent, const data_object_t& child, bool reference, std::uint32_t depth,
                  const token_t& at, extent_t& extent)
    {
        // Holds only as long as the animation reader takes nothing but the frame's name; if it
        // starts to walk the frame, the full extent has to be charged.
        const bool nameOnly = reference && SameGuid(parent.type->guid, TID_D3DRMAnimation) &&
                              SameGuid(child.type->guid, TID_D3DRMFrame);
        // Repeated references multiply the work: if A costs 1, B referring to A twice costs 1 + 2
        // = 3, and C referring to B twice costs 1 + 6 = 7.
        const extent_t reached = nameOnly ? extent_t{1, 1} : extents_.at(&child);
        if (reference) {
            // The target was parsed at its own depth, so its levels are counted again from here:
            // at depth 3, a target of 2 levels reaches level 5. An owned child was already checked
            // by ParseObject.
            if (depth + reached.levels > kMaxObjectDepth) {
                return Fail(at, "references nest data objects deeper than " + std::to_string(kMaxObjectDepth));
            }
            if (!Spend(reached.units, at)) {
                return false;
            }
        }
        // Stopping at budget_ + 1 keeps the sum from overflowing while it still counts as over the
        // budget.
        extent.units = std::min(extent.units + reached.units, budget_ + 1);
        extent.levels = std::max(extent.levels, reached.levels + 1);
        return true;
    }

    // Charges add up over the whole file and are not given back when an object ends.
    bool Spend(std::uint64_t units, const token_t& at)
    {
        expansion_ = std::min(expansion_ + units, budget_ + 1);
        if (expansion_ > budget_) {
            return Fail(at, "references and template members expand the file past its budget of " +
                                std::to_string(budget_));
        }
        return true;
    }

    // `children` lists owned and referenced objects in file order, with childIsReference in step
    // with it. Only `owned` controls lifetime; a referenced object belongs to another place in the
    // same document.
    bool ParseChildren(data_object_t& object, std::uint32_t depth, extent_t& extent)
    {
        while (Peek().kind != token_kind::close_brace) {
            const token_t& at = Peek();
            const data_object_t* child = nullptr;
            bool reference = false;
            if (at.kind == token_kind::open_brace) {
                ++pos_;
                if (!ParseReference(child)) {
                    return false;
                }
                reference = true;
            } else if (at.kind == token_kind::name) {
                std::unique_ptr<data_object_t> owned;
                if (!ParseObject(depth + 1, owned)) {
                    return false;
                }
                // The plain pointer is taken before the move, which leaves `owned` null.
                child = owned.get();
                object.owned.push_back(std::move(owned));
            } else {
                return Fail(at, "expected a child object, a reference or '}'" + Found());
            }
            // Runs after the child has been parsed, because a reference's type is known only once
            // it is resolved.
            if (!Allowed(*object.type, *child->type)) {
                return Fail(at, "'" + child->type->name + "' is not allowed inside '" + object.type->name + "'");
            }
            if (!AddChild(object, *child, reference, depth, at, extent)) {
                return false;
            }
            object.children.push_back(child);
            object.childIsReference.push_back(reference);
            SkipSeparators();
        }
        // Steps over the '}' that ended the loop. An end token cannot get here; it fails in the
        // loop as an unexpected child.
        ++pos_;
        return true;
    }

    static bool Allowed(const template_t& parent, const template_t& child)
    {
        switch (parent.children) {
        case restriction::open: return true;
        case restriction::closed: return false;
        case restriction::listed:
            for (const std::string& name : parent.allowedNames) {
                if (name == child.name) {
                    return true;
                }
            }
            // The comparison is exact, including case. A MeshMaterialList, for instance, takes
            // Material children and no others.
            return false;
        }
        return false;
    }

    // "{ name }", "{ <guid> }" or "{ name <guid> }": an object defined (and closed) earlier.
    bool ParseReference(const data_object_t*& target)
    {
        const token_t& at = Peek();
        std::string_view name;
        const GUID* guid = nullptr;
        if (Peek().kind == token_kind::name) {
            name = Next().text;
        }
        if (Peek().kind == token_kind::guid) {
            guid = &Next().guid;
        }
        if (name.empty() && guid == nullptr) {
            return Fail(at, "expected a reference name or GUID" + Found());
        }
        if (!Expect(token_kind::close_brace, "'}' after the reference")) {
            return false;
        }
        target = nullptr;
        if (!name.empty()) {
            // The map's std::less<> allows a lookup by string_view without building a string.
            const auto found = named_.find(name);
            target = found == named_.end() ? nullptr : found->second;
        } else {
            for (const data_object_t* candidate : withId_) {
                if (SameGuid(candidate->id, *guid)) {
                    target = candidate;
                    break;
                }
            }
        }
        if (target == nullptr) {
            return Fail(at, "unknown reference '" + (name.empty() ? GuidText(*guid) : std::string(name)) + "'");
        }
        return true;
    }

    // emplace keeps an existing entry, so with duplicate names the first object is the one that
    // references find. The GUID search takes the first match too.
    void Remember(const data_object_t& object)
    {
        if (!object.name.empty()) {
            named_.emplace(object.name, &object);
        }
        if (object.hasId) {
            withId_.push_back(&object);
        }
    }

    // Packs the members in template order with no padding. A MeshFace written "3;0,1,2;" yields
    // four DWORDs, 16 bytes: the count 3 and then 0, 1 and 2. Readers walk the bytes by the same
    // template, so its order is the format.
    bool WriteMembers(const template_t& type, std::vector<std::uint8_t>& out, std::uint32_t depth)
    {
        if (depth > kMaxTemplateDepth) {
            return Fail(Peek(), "template '" + type.name + "' nested deeper than " + std::to_string(kMaxTemplateDepth));
        }
        // Values that may serve as array sizes. Each nested template has its own scope, so a size
        // name refers to a member of the same template.
        std::map<std::string, std::uint64_t, std::less<>> scope;
        for (const member_t& member : type.members) {
            std::uint64_t count = 1;
            for (const dimension_t& dimension : member.dimensions) {
                const std::uint64_t size =
                    dimension.sizeMember.empty() ? dimension.fixed : scope[dimension.sizeMember];
                // The test follows each factor, so count is small again before the next one. A
                // size of -1 from a signed member has become 0xFFFFFFFFFFFFFFFF and is refused
                // here.
                count *= size;
                // Every element takes at least one token; a larger count cannot be met by the file.
                if (count > tokens_.size() - pos_) {
                    return Fail(Peek(), "array '" + member.name + "' claims " + std::to_string(size) +
                                            " elements, more than the file holds");
                }
            }
            const template_t* nested = nullptr;
            if (member.type == primitive::none) {
                nested = templates_.FindName(member.typeName);
                if (nested == nullptr) {
                    return Fail(Peek(), "unknown template '" + member.typeName + "'");
                }
            }
            for (std::uint64_t i = 0; i < count; ++i) {
                std::uint64_t value = 0;
                const std::size_t start = pos_;
                if (nested != nullptr ? !WriteMembers(*nested, out, depth + 1) : !WritePrimitive(member, out, value)) {
                    return false;
                }
                // An element can use no token, as with a nested template that has no members. Each
                // such element is charged, since the token check above does not limit nested
                // arrays of them.
                if (pos_ == start && !Spend(1, Peek())) {
                    return false;
                }
                // Array elements are not recorded, in line with IsSizeMember, which admits only
                // members without dimensions.
                if (member.dimensions.empty() && !member.name.empty()) {
                    scope[member.name] = value;
                }
                SkipSeparators();
            }
        }
        return true;
    }

    // `value` is set only for integers and keeps the caller's 0 for strings and reals, which
    // cannot be array sizes.
    bool WritePrimitive(const member_t& member, std::vector<std::uint8_t>& out, std::uint64_t& value)
    {
        if (IsStringType(member.type)) {
            return WriteString(member, out);
        }
        if (member.type == primitive::float32 || member.type == primitive::float64) {
            return WriteReal(member, out);
        }
        const token_t& token = Peek();
        if (token.kind != token_kind::integer) {
            return Fail(token, "expected an integer for '" + member.name + "'" + Found());
        }
        ++pos_;
        std::int64_t low = 0;
        std::int64_t high = 0;
        std::size_t bytes = 0;
        switch (member.type) {
        // Limits are held in 64 bits so that the full DWORD range and negative bounds fit one
        // type. For a WORD, 65535 passes and 70000 is refused rather than cut to 16 bits. The
        // default case covers UCHAR and BYTE.
        case primitive::word: low = 0, high = 0xFFFF, bytes = 2; break;
        case primitive::sword: low = -0x8000, high = 0x7FFF, bytes = 2; break;
        case primitive::dword: low = 0, high = 0xFFFFFFFFll, bytes = 4; break;
        case primitive::sdword: low = -0x80000000ll, high = 0x7FFFFFFF, bytes = 4; break;
        case primitive::char8: low = -0x80, high = 0x7F, bytes = 1; break;
        default: low = 0, high = 0xFF, bytes = 1; break;
        }
        std::int64_t number = 0;
        // low < 0 marks the signed types, which matters only for how a binary DWORD is read.
        if (!ReadInteger(token, low < 0, number) || number < low || number > high) {
            return Fail(token, "value " + TokenText(token) + " out of range for '" + member.name + "'");
        }
        value = static_cast<std::uint64_t>(number);
        Append(out, value, bytes);
        return true;
    }

    // Writes the text and one NUL, so an empty string still takes a byte (two for UNICODE) and the
    // following member can be found.
    bool WriteString(const member_t& member, std::vector<std::uint8_t>& out)
    {
        const token_t& token = Peek();
        if (token.kind != token_kind::string) {
            return Fail(token, "expected a string for '" + member.name + "'" + Found());
        }
        ++pos_;
        if (member.type == primitive::unicode) {
            if (!AppendUtf16(token.text, out)) {
                return Fail(token, "the text of '" + member.name + "' is not UTF-8");
            }
            return true;
        }
        for (char c : token.text) {
            // As in AppendUtf16, inner NULs are left out so that a reader finds the next member
            // right after the first NUL.
            if (c != '\0') {
                out.push_back(static_cast<std::uint8_t>(c));
            }
        }
        out.push_back(0);
        return true;
    }

    // Integers are accepted as well, since text files often write "1" for 1.0. The value's bits go
    // through Append, which fixes the byte order.
    bool WriteReal(const member_t& member, std::vector<std::uint8_t>& out)
    {
        const token_t& token = Peek();
        if (token.kind != token_kind::integer && token.kind != token_kind::real) {
            return Fail(token, "expected a number for '" + member.name + "'" + Found());
        }
        ++pos_;
        if (member.type == primitive::float32) {
            const float f = ReadFloat(token);
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            Append(out, bits, 4);
        } else {
            const double number = ReadReal(token);
            std::uint64_t bits;
            std::memcpy(&bits, &number, 8);
            Append(out, bits, 8);
        }
        return true;
    }

    // A binary file holds every integer as a DWORD, a negative one in two's complement.
    static bool ReadInteger(const token_t& token, bool isSigned, std::int64_t& number)
    {
        if (token.binary) {
            // 0xFFFFFFFF reads as -1 for a signed member and as 4294967295 for an unsigned one,
            // which a WORD's range check then refuses.
            number = isSigned ? static_cast<std::int32_t>(token.dword) : static_cast<std::int64_t>(token.dword);
            return true;
        }
        const std::string_view digits = Digits(token);
        return std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc();
    }

    // std::from_chars does not accept a leading '+', so "+5" is passed on as "5".
    static std::string_view Digits(const token_t& token)
    {
        std::string_view text = token.text;
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
        }
        return text;
    }

    static double ReadReal(const token_t& token)
    {
        if (token.binary) {
            return token.kind == token_kind::integer ? token.dword : token.real;
        }
        const std::string_view text = Digits(token);
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    // Read straight as a float, so that the shortest text of a float reads back as that float.
    static float ReadFloat(const token_t& token)
    {
        const std::string_view text = Digits(token);
        float value = 0;
        // Binary values already sit in the token as numbers. Text outside the range of float, such
        // as 1e-50, is read as a double first and then narrowed, which gives 0 here.
        if (token.binary ||
            std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range) {
            return static_cast<float>(ReadReal(token));
        }
        return value;
    }

    // The tokens are owned, but their text points into the file or the inflated buffer, which
    // ParseContent keeps alive while the parser runs.
    std::vector<token_t> tokens_;
    std::size_t pos_ = 0;
    std::string_view source_;
    bool binary_;
    // Belongs to the caller: templates declared in the file are added to it while the parse runs.
    template_set_t& templates_;
    std::string& error_;
    std::size_t objectCount_ = 0;
    std::uint64_t budget_;
    std::uint64_t expansion_ = 0;
    // Lookup tables for finished objects. They hold plain pointers into the tree, which is sound
    // because objects stay at their address and a failed parse does no further lookups.
    std::unordered_map<const data_object_t*, extent_t> extents_;
    std::map<std::string, const data_object_t*, std::less<>> named_;
    std::vector<const data_object_t*> withId_;
};

// binary and compressed vary independently: "tzip" is compressed text, "bzip" compressed binary.
// floatBytes affects only the binary float lists.
struct file_form_t {
    bool binary = false;
    bool compressed = false;
    std::size_t floatBytes = 4;
};

// Reads the 16-byte header: "xof ", the version, the form ("txt ", "bin ", "tzip", "bzip") and
// the float size ("0032" or "0064").
bool ReadHeader(std::string_view file, std::string_view source, file_form_t& form, std::string& error)
{
    const auto fail = [&](const std::string& message) {
        error = std::string(source) + "(1): error: " + message;
        return false;
    };
    // The length test comes first, so the fixed slices below are within the file. The version
    // characters at offset 4 are not looked at.
    if (file.size() < 16 || file.substr(0, 4) != "xof ") {
        return fail("not a .x file (no \"xof \" header)");
    }
    const std::string_view format = file.substr(8, 4);
    form.binary = format == "bin " || format == "bzip";
    form.compressed = format == "tzip" || format == "bzip";
    // "txt " sets neither flag, so it has to be told apart here from an unknown form.
    if (!form.binary && !form.compressed && format != "txt ") {
        return fail("unknown .x format '" + std::string(format) + "'");
    }
    const std::string_view floatSize = file.substr(12, 4);
    if (floatSize != "0032" && floatSize != "0064") {
        return fail("unknown float size '" + std::string(floatSize) + "'");
    }
    form.floatBytes = floatSize == "0064" ? 8 : 4;
    return true;
}

// The file's tokens; `inflated` keeps the bytes of a compressed file they point into.
bool ReadTokens(std::string_view file, std::string_view source, const file_form_t& form, std::vector<char>& inflated,
                std::vector<token_t>& tokens, std::string& error)
{
    std::string_view body = file.substr(16);
    std::string message;
    std::uint32_t where = 0;
    // `where` is a byte offset after a failed inflate or binary read and a line number after a
    // failed text read; the flag picks the wording.
    const auto fail = [&](bool offset) {
        error = std::string(source) + "(" + (offset ? "byte " : "") + std::to_string(where) + "): error: " + message;
        return false;
    };
    if (form.compressed) {
        if (!InflateMszip(body, inflated, message, where)) {
            return fail(true);
        }
        // From here on the views refer to `inflated`, which is why the caller supplies it and must
        // keep it unchanged while it uses the tokens.
        body = std::string_view(inflated.data(), inflated.size());
    }
    if (form.binary) {
        // Counting starts at 16, the header's size. For a compressed file, offsets count the
        // inflated bytes as if they followed the header.
        return TokenizeBinary(body, 16, form.floatBytes, tokens, message, where) || fail(true);
    }
    return Tokenize(body, 1, tokens, message, where) || fail(false);
}

// Shared by template registration and document loading. `inflated` must live as long as the
// parser; the finished objects copy their names and bytes, so neither it nor the file is needed
// afterwards.
bool ParseContent(std::string_view file, std::string_view source, template_set_t& templates, bool templatesOnly,
               std::vector<std::unique_ptr<data_object_t>>* objects, std::string& error)
{
    file_form_t form;
    std::vector<char> inflated;
    std::vector<token_t> tokens;
    if (!ReadHeader(file, source, form, error) || !ReadTokens(file, source, form, inflated, tokens, error)) {
        return false;
    }
    parser_t parser(std::move(tokens), source, form.binary, templates, error);
    return parser.ParseFile(templatesOnly, objects);
}

// The eight bytes follow the order of the text form: "AB39-0020AF71E433" is passed as AB, 39, 00,
// 20, AF, 71, E4, 33.
constexpr GUID MakeGuid(std::uint32_t a, std::uint16_t b, std::uint16_t c, std::uint8_t d0, std::uint8_t d1,
                        std::uint8_t d2, std::uint8_t d3, std::uint8_t d4, std::uint8_t d5, std::uint8_t d6,
                        std::uint8_t d7)
{
    return GUID{a, b, c, {d0, d1, d2, d3, d4, d5, d6, d7}};
}

// Parsed by the same code as a file, so it needs the 16-byte header right at its start and each
// template after those it uses, such as FloatKeys before TimedFloatKeys. Changing a member here
// changes the bytes that readers get; the animation key reader, for one, depends on the layout of
// AnimationKey.
constexpr const char kStandardTemplates[] = R"(xof 0303txt 0032
template Header { <3D82AB43-62DA-11CF-AB39-0020AF71E433> WORD major; WORD minor; DWORD flags; }
template Vector { <3D82AB5E-62DA-11CF-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { <F6F23F44-7686-11CF-8F52-0040333594A3> FLOAT u; FLOAT v; }
template Matrix4x4 { <F6F23F45-7686-11CF-8F52-0040333594A3> array FLOAT matrix[16]; }
template ColorRGBA { <35FF44E0-6C7C-11CF-8F52-0040333594A3> FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha; }
template ColorRGB { <D3E16E81-7835-11CF-8F52-0040333594A3> FLOAT red; FLOAT green; FLOAT blue; }
template IndexedColor { <1630B820-7842-11CF-8F52-0040333594A3> DWORD index; ColorRGBA indexColor; }
template Boolean { <4885AE61-78E8-11CF-8F52-0040333594A3> WORD truefalse; }
template Boolean2d { <4885AE63-78E8-11CF-8F52-0040333594A3> Boolean u; Boolean v; }
template MaterialWrap { <4885AE60-78E8-11CF-8F52-0040333594A3> Boolean u; Boolean v; }
template TextureFilename { <A42790E1-7810-11CF-8F52-0040333594A3> STRING filename; }
template Material { <3D82AB4D-62DA-11CF-AB39-0020AF71E433> ColorRGBA faceColor; FLOAT power; ColorRGB specularColor;
  ColorRGB emissiveColor; [...] }
template MeshFace { <3D82AB5F-62DA-11CF-AB39-0020AF71E433> DWORD nFaceVertexIndices;
  array DWORD faceVertexIndices[nFaceVertexIndices]; }
template MeshFaceWraps { <4885AE62-78E8-11CF-8F52-0040333594A3> DWORD nFaceWrapValues;
  array Boolean2d faceWrapValues[nFaceWrapValues]; }
template MeshTextureCoords { <F6F23F40-7686-11CF-8F52-0040333594A3> DWORD nTextureCoords;
  array Coords2d textureCoords[nTextureCoords]; }
template MeshMaterialList { <F6F23F42-7686-11CF-8F52-0040333594A3> DWORD nMaterials; DWORD nFaceIndexes;
  array DWORD faceIndexes[nFaceIndexes]; [Material <3D82AB4D-62DA-11CF-AB39-0020AF71E433>] }
template MeshNormals { <F6F23F43-7686-11CF-8F52-0040333594A3> DWORD nNormals; array Vector normals[nNormals];
  DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals]; }
template MeshVertexColors { <1630B821-7842-11CF-8F52-0040333594A3> DWORD nVertexColors;
  array IndexedColor vertexColors[nVertexColors]; }
template Mesh { <3D82AB44-62DA-11CF-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices];
  DWORD nFaces; array MeshFace faces[nFaces]; [...] }
template FrameTransformMatrix { <F6F23F41-7686-11CF-8F52-0040333594A3> Matrix4x4 frameMatrix; }
template Frame { <3D82AB46-62DA-11CF-AB39-0020AF71E433> [...] }
template FloatKeys { <10DD46A9-775B-11CF-8F52-0040333594A3> DWORD nValues; array FLOAT values[nValues]; }
template TimedFloatKeys { <F406B180-7B3B-11CF-8F52-0040333594A3> DWORD time; FloatKeys tfkeys; }
template AnimationKey { <10DD46A8-775B-11CF-8F52-0040333594A3> DWORD keyType; DWORD nKeys;
  array TimedFloatKeys keys[nKeys]; }
template AnimationOptions { <E2BF56C0-840F-11CF-8F52-0040333594A3> DWORD openclosed; DWORD positionquality; }
template Animation { <3D82AB4F-62DA-11CF-AB39-0020AF71E433> [...] }
template AnimationSet { <3D82AB50-62DA-11CF-AB39-0020AF71E433> [Animation <3D82AB4F-62DA-11CF-AB39-0020AF71E433>] }
template AnimTicksPerSecond { <9E415A43-7BA6-4A73-8743-B73D47E88476> DWORD AnimTicksPerSecond; }
template XSkinMeshHeader { <3CF169CE-FF7C-44AB-93C0-F78F62D172E2> WORD nMaxSkinWeightsPerVertex;
  WORD nMaxSkinWeightsPerFace; WORD nBones; }
template VertexDuplicationIndices { <B8D65549-D7C9-4995-89CF-53A9A8B031E3> DWORD nIndices;
  DWORD nOriginalVertices; array DWORD indices[nIndices]; }
template SkinWeights { <6F0D123B-BAD2-4167-A0D0-80224F25FABB> STRING transformNodeName; DWORD nWeights;
  array DWORD vertexIndices[nWeights]; array FLOAT weights[nWeights]; Matrix4x4 matrixOffset; }
)";

} // namespace

// These repeat GUIDs from the template text above and must agree with it, because readers
// recognize an object by its template's GUID and not by its name.
const GUID TID_D3DRMMesh = MakeGuid(0x3D82AB44, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
const GUID TID_D3DRMFrame = MakeGuid(0x3D82AB46, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
const GUID TID_D3DRMMaterial = MakeGuid(0x3D82AB4D, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
const GUID TID_D3DRMMeshMaterialList =
    MakeGuid(0xF6F23F42, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
const GUID TID_D3DRMMeshNormals = MakeGuid(0xF6F23F43, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
const GUID TID_D3DRMMeshTextureCoords =
    MakeGuid(0xF6F23F40, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
const GUID TID_D3DRMMeshVertexColors =
    MakeGuid(0x1630B821, 0x7842, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
const GUID TID_D3DRMFrameTransformMatrix =
    MakeGuid(0xF6F23F41, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
const GUID TID_D3DRMTextureFilename =
    MakeGuid(0xA42790E1, 0x7810, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
const GUID TID_D3DRMAnimationSet = MakeGuid(0x3D82AB50, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
const GUID TID_D3DRMAnimation = MakeGuid(0x3D82AB4F, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
const GUID TID_D3DRMAnimationKey = MakeGuid(0x10DD46A8, 0x775B, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
const GUID TID_D3DRMAnimationOptions =
    MakeGuid(0xE2BF56C0, 0x840F, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
const GUID TID_D3DRMAnimTicksPerSecond =
    MakeGuid(0x9E415A43, 0x7BA6, 0x4A73, 0x87, 0x43, 0xB7, 0x3D, 0x47, 0xE8, 0x84, 0x76);
const GUID TID_D3DRMSkinWeights = MakeGuid(0x6F0D123B, 0xBAD2, 0x4167, 0xA0, 0xD0, 0x80, 0x22, 0x4F, 0x25, 0xFA, 0xBB);
const GUID TID_D3DRMXSkinMeshHeader =
    MakeGuid(0x3CF169CE, 0xFF7C, 0x44AB, 0x93, 0xC0, 0xF7, 0x8F, 0x62, 0xD1, 0x72, 0xE2);

// Gives an empty string for primitive::none, which has no table entry.
const char* PrimitiveName(primitive type)
{
    for (const auto& entry : kPrimitiveNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return "";
}

// Defined by exclusion: a new primitive that is not an integer has to be ruled out here, or it
// would be accepted as an array size.
bool IsIntegerType(primitive type)
{
    return type != primitive::none && type != primitive::float32 && type != primitive::float64 && !IsStringType(type);
}

bool IsStringType(primitive type)
{
    return type == primitive::string || type == primitive::lpstr || type == primitive::cstring ||
           type == primitive::unicode;
}

// A byte offset or a line number, in the same form as the parser's messages, for errors found
// after parsing.
std::string Place(const data_object_t& object)
{
    return (object.binary ? "byte " : "") + std::to_string(object.line);
}

// Keeps names and GUIDs unique. Declaring a name again with the same GUID succeeds but keeps the
// first declaration, and the members are not compared; this lets files repeat the standard
// templates.
bool template_set_t::Add(template_t declared, std::string& message)
{
    const auto found = byName_.find(declared.name);
    if (found != byName_.end()) {
        if (SameGuid(found->second->guid, declared.guid)) {
            return true;
        }
        message = "template '" + declared.name + "' declared again with another GUID";
        return false;
    }
    if (const template_t* other = FindGuid(declared.guid)) {
        message = "template '" + declared.name + "' reuses the GUID of '" + other->name + "'";
        return false;
    }
    // The name is copied first, because the template is moved into the shared pointer before the
    // map builds its key.
    std::string name = declared.name;
    byName_.emplace(std::move(name), std::make_shared<const template_t>(std::move(declared)));
    return true;
}

const template_t* template_set_t::FindName(std::string_view name) const
{
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

// A linear search, as the map is ordered by name. Add runs it once for each new name.
const template_t* template_set_t::FindGuid(const GUID& guid) const
{
    for (const auto& [name, declared] : byName_) {
        if (SameGuid(declared->guid, guid)) {
            return declared.get();
        }
    }
    return nullptr;
}

// Templates read before an error stay in the set, because each is added as soon as it is complete.
bool template_set_t::Register(std::string_view fileText, std::string_view sourceName, std::string& error)
{
    return ParseContent(fileText, sourceName, *this, true, nullptr, error);
}

// Built on the first call and shared after that; the language runs a local static's initializer
// once, even with several threads.
const template_set_t& StandardTemplates()
{
    static const template_set_t standard = [] {
        template_set_t set;
        std::string error;
        set.Register(kStandardTemplates, "standard templates", error);
        return set;
    }();
    return standard;
}

// Works on a copy of the templates, so those declared in the file stay with the document and the
// caller's set is unchanged. The objects' type pointers lead into that copy, which lives in the
// document with them. Earlier objects are cleared; after a failure, the top-level objects
// completed before the error remain.
bool ParseDocument(std::string_view file, const template_set_t& templates, std::string_view sourceName,
                   document_t& document, std::string& error)
{
    document.templates = templates;
    document.objects.clear();
    return ParseContent(file, sourceName, document.templates, false, &document.objects, error);
}

} // namespace rothmel::gfx::xfile
