/*
 * Turns a parsed document back into the bytes of a .x file in text, binary or compressed binary
 * form. document_writer_t sets the order: first the templates the objects use, then the objects,
 * each with its values before its children. For the values it runs a value_walker_t over the
 * object's raw bytes, guided by the template, and both hand what they find to a form_writer_t,
 * which alone knows the output syntax. They share one error string, and a false result stops the
 * whole write. The compressed form is the binary body passed through DeflateMszip.
 */
#include "platform/gfx/xfile/xfile_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/byte_order.h"
#include "platform/gfx/xfile/xfile_binary.h"
#include "platform/gfx/xfile/xfile_lexer.h"
#include "platform/gfx/xfile/xfile_mszip.h"
#include "platform/win/utf16.h"

namespace rothmel::gfx::xfile {
namespace {

// What the writers of the two forms do with the values and the structure of a file.
class form_writer_t {
public:
    virtual ~form_writer_t() = default;
    // The bool methods return false, with the reason in the writer's error string, when the form
    // cannot express what they are given. Template calls all come before the first ObjectStart,
    // which lets the binary writer leave its value buffers alone there.
    virtual bool TemplateStart(const template_t& declared) = 0;
    virtual bool Member(const member_t& member) = 0;
    virtual void TemplateEnd(const template_t& declared) = 0;
    virtual bool ObjectStart(const data_object_t& object, int depth) = 0;
    // By name, or by GUID where the name would reach an earlier object of that name.
    virtual bool Reference(const data_object_t& target, bool byName, int depth) = 0;
    virtual void ObjectEnd(int depth) = 0;
    // bits is already sign-extended to 64 bits for signed types, so -2 arrives as
    // 0xFFFFFFFFFFFFFFFE, and an unsigned DWORD is never negative when read as signed.
    virtual void Integer(std::uint64_t bits) = 0;
    virtual bool Real(primitive type, double value) = 0;
    virtual bool String(std::string_view text) = 0;
    // After an array element (`lastOfMember` false) or after a whole member, `depth` templates deep.
    virtual void Separator(bool lastOfMember, std::uint32_t depth) = 0;
};

// Reads an object's bytes back into values, member by member, as the parser laid them out.
class value_walker_t {
public:
    value_walker_t(const template_set_t& templates, const std::vector<std::uint8_t>& bytes, form_writer_t& writer,
                   std::string& error)
        : templates_(templates), bytes_(bytes), writer_(writer), error_(error)
    {
    }

    // Writes one instance of type from the current position and leaves at_ just behind it, calling
    // itself for nested templates with depth one higher. Separators follow the text syntax: a
    // count of 2 and an array of 2 three-float templates come out as 2; and then 1;2;3;,4;5;6;;.
    bool Walk(const template_t& type, std::uint32_t depth)
    {
        // Values of this instance's members, for array sizes that name an earlier member; a nested
        // template gets a scope of its own and cannot see this one.
        std::vector<std::pair<std::string, std::uint64_t>> scope;
        for (const member_t& member : type.members) {
            // No dimensions gives 1, and several multiply into one flat run of elements, so [4][4]
            // reads 16. A count of 0 writes no element, only the member's final separator.
            std::uint64_t count = 1;
            for (const dimension_t& dimension : member.dimensions) {
                count *= dimension.sizeMember.empty() ? dimension.fixed : Lookup(scope, dimension.sizeMember);
            }
            const template_t* nested = member.type == primitive::none ? templates_.FindName(member.typeName) : nullptr;
            if (member.type == primitive::none && nested == nullptr) {
                return Fail("unknown template '" + member.typeName + "'");
            }
            for (std::uint64_t i = 0; i < count; ++i) {
                std::uint64_t value = 0;
                if (nested != nullptr ? !Walk(*nested, depth + 1) : !Value(member, value)) {
                    return false;
                }
                // Single members are recorded, arrays are not. Floats, strings and nested
                // templates are recorded as 0, since only the integer path of Value sets value.
                if (member.dimensions.empty()) {
                    scope.emplace_back(member.name, value);
                }
                if (i + 1 < count) {
                    writer_.Separator(false, depth);
                }
            }
            writer_.Separator(true, depth);
        }
        return true;
    }

    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    // Searches from the newest entry, so the last of two members with the same name wins; an
    // unknown name gives 0 and with it an empty array.
    static std::uint64_t Lookup(const std::vector<std::pair<std::string, std::uint64_t>>& scope,
                                const std::string& name)
    {
        for (auto it = scope.rbegin(); it != scope.rend(); ++it) {
            if (it->first == name) {
                return it->second;
            }
        }
        return 0;
    }

    bool Fail(const std::string& message)
    {
        error_ = message;
        return false;
    }

    // at_ never passes the end of bytes_, so the subtraction cannot wrap. On failure neither at_
    // nor bits changes.
    bool Take(std::size_t size, std::uint64_t& bits)
    {
        if (bytes_.size() - at_ < size) {
            return Fail("an object's values end early");
        }
        bits = platform::LoadLittleEndian(bytes_.data() + at_, size);
        at_ += size;
        return true;
    }

    bool Value(const member_t& member, std::uint64_t& value)
    {
        switch (member.type) {
        case primitive::float32: {
            std::uint64_t bits = 0;
            if (!Take(4, bits)) {
                return false;
            }
            // The bytes are copied into the float because they are its bit pattern, not a number
            // to convert; widening it to double for Real loses nothing.
            const auto low = static_cast<std::uint32_t>(bits);
            float f;
            std::memcpy(&f, &low, 4);
            return writer_.Real(member.type, f);
        }
        case primitive::float64: {
            std::uint64_t bits = 0;
            double d;
            if (!Take(8, bits)) {
                return false;
            }
            std::memcpy(&d, &bits, 8);
            return writer_.Real(member.type, d);
        }
        case primitive::string:
        case primitive::lpstr:
        case primitive::cstring: return NarrowString();
        case primitive::unicode: return WideString();
        default: break;
        }
        const std::size_t size = member.type == primitive::word || member.type == primitive::sword   ? 2
                                 : member.type == primitive::dword || member.type == primitive::sdword ? 4
                                                                                                       : 1;
        if (!Take(size, value)) {
            return false;
        }
        const bool isSigned = member.type == primitive::sword || member.type == primitive::sdword ||
                              member.type == primitive::char8;
        std::uint64_t bits = value;
        // An sword of 0xFFFE has its top bit set, so the bits above 16 are filled and it becomes
        // -2; a word of 0xFFFE stays 65534.
        if (isSigned && (value >> (8 * size - 1)) != 0) {
            bits = value | (~std::uint64_t{0} << (8 * size)); // sign-extended
        }
        writer_.Integer(bits);
        value = bits;
        return true;
    }

    // The string ends at its zero byte, which is skipped but not passed on; the search stays
    // within the bytes that are left.
    bool NarrowString()
    {
        const auto* start = bytes_.data() + at_;
        const void* end = std::memchr(start, 0, bytes_.size() - at_);
        if (end == nullptr) {
            return Fail("an object's string has no end");
        }
        const std::size_t length = static_cast<const std::uint8_t*>(end) - start;
        at_ += length + 1;
        return writer_.String(std::string_view(reinterpret_cast<const char*>(start), length));
    }

    // UTF-16 units back to UTF-8.
    bool WideString()
    {
        std::u16string text;
        while (true) {
            std::uint64_t unit = 0;
            if (!Take(2, unit)) {
                return false;
            }
            if (unit == 0) {
                return writer_.String(win::Utf8FromUtf16(text));
            }
            text += static_cast<char16_t>(unit);
        }
    }

    const template_set_t& templates_;
    const std::vector<std::uint8_t>& bytes_;
    form_writer_t& writer_;
    std::string& error_;
    std::size_t at_ = 0;
};

// Runs the name through the lexer: exactly two tokens must come back, the first a name as long as
// the input, so a name the lexer would split or shorten is refused.
bool IsTextName(std::string_view name)
{
    std::vector<token_t> tokens;
    std::string error;
    std::uint32_t line = 0;
    return Tokenize(name, 1, tokens, error, line) && tokens.size() == 2 && tokens[0].kind == token_kind::name &&
           tokens[0].text.size() == name.size();
}

// Writes the text form straight into out. lineOpen_ records whether a line of values is still
// unfinished; Reference and ObjectEnd finish it before writing a line of their own, and depth_
// holds the indentation the next such line gets.
class text_writer_t final : public form_writer_t {
public:
    text_writer_t(std::string& out, std::string& error) : out_(out), error_(error) {}

    bool TemplateStart(const template_t& declared) override
    {
        if (!Name(declared.name)) {
            return false;
        }
        out_ += "template " + declared.name + " {\n " + Angled(declared.guid) + "\n";
        return true;
    }

    bool Member(const member_t& member) override
    {
        const std::string& type = member.type == primitive::none ? member.typeName : PrimitiveName(member.type);
        if (!Name(member.name.empty() ? type : member.name)) {
            return false;
        }
        out_ += std::string(" ") + (member.dimensions.empty() ? "" : "array ") + type;
        if (!member.name.empty()) {
            out_ += " " + member.name;
        }
        for (const dimension_t& dimension : member.dimensions) {
            out_ += "[" + (dimension.sizeMember.empty() ? std::to_string(dimension.fixed) : dimension.sizeMember) + "]";
        }
        out_ += ";\n";
        return true;
    }

    void TemplateEnd(const template_t& declared) override
    {
        if (declared.children == restriction::open) {
            out_ += " [...]\n";
        } else if (declared.children == restriction::listed) {
            std::string names;
            for (const std::string& name : declared.allowedNames) {
                names += (names.empty() ? "" : ", ") + name;
            }
            out_ += " [" + names + "]\n";
        }
        out_ += "}\n\n";
    }

    bool ObjectStart(const data_object_t& object, int depth) override
    {
        if (!Name(object.type->name) || (!object.name.empty() && !Name(object.name))) {
            return false;
        }
        Indent(depth);
        out_ += object.type->name + (object.name.empty() ? "" : " " + object.name) + " {\n";
        if (object.hasId) {
            Indent(depth + 1);
            out_ += Angled(object.id) + "\n";
        }
        // Not restored when a child ends, which works because an object's values are all written
        // before its first child.
        depth_ = depth + 1;
        lineOpen_ = false;
        return true;
    }

    bool Reference(const data_object_t& target, bool byName, int depth) override
    {
        if (byName && !Name(target.name)) {
            return false;
        }
        EndLine();
        Indent(depth);
        out_ += "{ " + (byName ? target.name : Angled(target.id)) + " }\n";
        return true;
    }

    void ObjectEnd(int depth) override
    {
        EndLine();
        Indent(depth);
        out_ += "}\n";
    }

    void Integer(std::uint64_t bits) override
    {
        Open();
        // Sign extension makes the top bit tell the sign: an sdword of -1 prints as -1, a dword of
        // 0xFFFFFFFF as 4294967295.
        out_ += static_cast<std::int64_t>(bits) < 0 ? std::to_string(static_cast<std::int64_t>(bits))
                                                     : std::to_string(bits);
    }

    bool Real(primitive type, double value) override
    {
        if (!std::isfinite(value)) {
            error_ = "a value that is not a finite number cannot be written in a text file";
            return false;
        }
        char text[32];
        // The shortest text that reads back to the same value, worked out in the member's own
        // width: the float nearest 0.1 prints as 0.1, while as a double it would print as
        // 0.10000000149011612.
        const auto end = type == primitive::float32
                             ? std::to_chars(text, text + sizeof text, static_cast<float>(value)).ptr
                             : std::to_chars(text, text + sizeof text, value).ptr;
        Open();
        out_.append(text, end);
        return true;
    }

    bool String(std::string_view text) override
    {
        if (text.find('"') != std::string_view::npos) {
            error_ = "the string \"" + std::string(text) + "\" holds a '\"', which a text file cannot";
            return false;
        }
        Open();
        out_ += "\"" + std::string(text) + "\"";
        return true;
    }

    void Separator(bool lastOfMember, std::uint32_t depth) override
    {
        out_ += lastOfMember ? ";" : ",";
        if (lastOfMember && depth == 0) {
            EndLine();
        }
    }

private:
    static std::string Angled(const GUID& guid)
    {
        std::string text = GuidText(guid);
        text.front() = '<';
        text.back() = '>';
        return text;
    }

    bool Name(const std::string& name)
    {
        if (IsTextName(name)) {
            return true;
        }
        error_ = "the name '" + name + "' cannot be written in a text file";
        return false;
    }

    void Indent(int depth) { out_.append(static_cast<std::size_t>(depth), ' '); }

    // Values of one object share a line until a member of the object itself ends.
    void Open()
    {
        if (!lineOpen_) {
            Indent(depth_);
            lineOpen_ = true;
        }
    }

    void EndLine()
    {
        if (lineOpen_) {
            out_ += "\n";
            lineOpen_ = false;
        }
    }

    std::string& out_;
    std::string& error_;
    int depth_ = 0;
    bool lineOpen_ = false;
};

// Writes the binary form: WORD tokens, with numbers gathered into lists. integers_ and floats_
// hold the run of values not yet written, and at most one of them is non-empty, since adding to
// one first flushes the other. Anything that writes a token after values must call Flush first, or
// the numbers would land behind it in the file.
class binary_writer_t final : public form_writer_t {
public:
    binary_writer_t(std::vector<std::uint8_t>& out, bool doubles, std::string& error)
        : out_(out), doubles_(doubles), error_(error)
    {
    }

    bool TemplateStart(const template_t& declared) override
    {
        Token(binary_token::template_keyword);
        // Names are written with their length, so unlike the text form no name has to be refused.
        Name(declared.name);
        Token(binary_token::open_brace);
        Guid(declared.guid);
        return true;
    }

    bool Member(const member_t& member) override
    {
        if (!member.dimensions.empty()) {
            Token(binary_token::array);
        }
        Type(member);
        if (!member.name.empty()) {
            Name(member.name);
        }
        for (const dimension_t& dimension : member.dimensions) {
            Token(binary_token::open_bracket);
            if (dimension.sizeMember.empty()) {
                Token(binary_token::integer);
                platform::AppendU32(out_, dimension.fixed);
            } else {
                Name(dimension.sizeMember);
            }
            Token(binary_token::close_bracket);
        }
        Token(binary_token::semicolon);
        return true;
    }

    void TemplateEnd(const template_t& declared) override
    {
        if (declared.children == restriction::open) {
            Token(binary_token::open_bracket);
            for (int i = 0; i < 3; ++i) {
                Token(binary_token::dot);
            }
            Token(binary_token::close_bracket);
        } else if (declared.children == restriction::listed) {
            Token(binary_token::open_bracket);
            for (std::size_t i = 0; i < declared.allowedNames.size(); ++i) {
                if (i > 0) {
                    Token(binary_token::comma);
                }
                Name(declared.allowedNames[i]);
            }
            Token(binary_token::close_bracket);
        }
        Token(binary_token::close_brace);
    }

    bool ObjectStart(const data_object_t& object, int) override
    {
        // Writes out the parent's values still waiting, so that they stand before the child.
        Flush();
        Name(object.type->name);
        if (!object.name.empty()) {
            Name(object.name);
        }
        Token(binary_token::open_brace);
        if (object.hasId) {
            Guid(object.id);
        }
        return true;
    }

    bool Reference(const data_object_t& target, bool byName, int) override
    {
        Flush();
        Token(binary_token::open_brace);
        if (byName) {
            Name(target.name);
        } else {
            Guid(target.id);
        }
        Token(binary_token::close_brace);
        return true;
    }

    void ObjectEnd(int) override
    {
        Flush();
        Token(binary_token::close_brace);
    }

    void Integer(std::uint64_t bits) override
    {
        if (!floats_.empty()) {
            Flush();
        }
        // Every integer takes 32 bits whatever its type: a word of 7 is widened, and a
        // sign-extended -2 is cut to 0xFFFFFFFE.
        integers_.push_back(static_cast<std::uint32_t>(bits));
    }

    // Every float list of a file has the header's float size, DOUBLE members' lists too.
    bool Real(primitive type, double value) override
    {
        // Refuses a DOUBLE that would change when narrowed: 0.5 survives the trip through float
        // and passes, 0.1 does not. Float members need no check, as their value came from a float.
        if (type == primitive::float64 && !doubles_ && static_cast<double>(static_cast<float>(value)) != value) {
            error_ = "a DOUBLE value that a 32-bit float cannot hold needs 64-bit floats";
            return false;
        }
        if (!integers_.empty()) {
            Flush();
        }
        floats_.push_back(value);
        return true;
    }

    bool String(std::string_view text) override
    {
        Flush();
        Token(binary_token::string);
        Counted(text);
        // The token that closes a string is stored as a DWORD, not as the WORD that Token would
        // write.
        platform::AppendU32(out_, static_cast<std::uint32_t>(binary_token::semicolon));
        return true;
    }

    // Nothing to write: the counts in the lists and the templates already tell where values end.
    void Separator(bool, std::uint32_t) override {}

private:
    void Token(binary_token id) { platform::AppendU16(out_, static_cast<std::uint16_t>(id)); }

    void Counted(std::string_view text)
    {
        platform::AppendU32(out_, static_cast<std::uint32_t>(text.size()));
        out_.insert(out_.end(), text.begin(), text.end());
    }

    void Name(std::string_view name)
    {
        Token(binary_token::name);
        Counted(name);
    }

    void Guid(const GUID& guid)
    {
        Token(binary_token::guid);
        platform::AppendU32(out_, guid.Data1);
        platform::AppendU16(out_, guid.Data2);
        platform::AppendU16(out_, guid.Data3);
        out_.insert(out_.end(), guid.Data4, guid.Data4 + 8);
    }

    // The keyword of a primitive type, or its name where the binary form has no keyword for it.
    void Type(const member_t& member)
    {
        // primitive::string is not in this table and so falls through to the name token below, as
        // do members whose type is another template.
        static constexpr std::pair<primitive, binary_token> kKeywords[] = {
            {primitive::word, binary_token::word},       {primitive::dword, binary_token::dword},
            {primitive::float32, binary_token::float32}, {primitive::float64, binary_token::float64},
            {primitive::char8, binary_token::char8},     {primitive::uchar8, binary_token::uchar8},
            {primitive::sword, binary_token::sword},     {primitive::sdword, binary_token::sdword},
            {primitive::lpstr, binary_token::lpstr},     {primitive::unicode, binary_token::unicode},
            {primitive::cstring, binary_token::cstring}};
        for (const auto& [type, keyword] : kKeywords) {
            if (type == member.type) {
                Token(keyword);
                return;
            }
        }
        Name(member.type == primitive::none ? std::string_view(member.typeName)
                                            : std::string_view(PrimitiveName(member.type)));
    }

    // Writes the waiting values as one list and empties the buffer. Integers 3, 0, 1, 2 become the
    // list token, the count 4 and four DWORDs, 22 bytes in all; with nothing waiting it writes
    // nothing.
    void Flush()
    {
        if (!integers_.empty()) {
            Token(binary_token::integer_list);
            platform::AppendU32(out_, static_cast<std::uint32_t>(integers_.size()));
            for (std::uint32_t value : integers_) {
                platform::AppendU32(out_, value);
            }
            integers_.clear();
        }
        if (!floats_.empty()) {
            Token(binary_token::float_list);
            platform::AppendU32(out_, static_cast<std::uint32_t>(floats_.size()));
            for (double value : floats_) {
                std::uint64_t bits = 0;
                // The width has to match the 0064 or 0032 in the file header, which WriteDocument
                // derives from the same option.
                if (doubles_) {
                    std::memcpy(&bits, &value, 8);
                    platform::AppendU64(out_, bits);
                } else {
                    const float narrow = static_cast<float>(value);
                    std::uint32_t low = 0;
                    std::memcpy(&low, &narrow, 4);
                    platform::AppendU32(out_, low);
                }
            }
            floats_.clear();
        }
    }

    std::vector<std::uint8_t>& out_;
    bool doubles_;
    std::string& error_;
    std::vector<std::uint32_t> integers_;
    std::vector<double> floats_;
};

// The templates the objects use, each after the templates of its members, leaving out those
// every reader knows.
void CollectTemplates(const template_set_t& templates, const template_t& type, std::vector<const template_t*>& out)
{
    // Compared by address, so a template reached by several routes is listed once.
    for (const template_t* known : out) {
        if (known == &type) {
            return;
        }
    }
    for (const member_t& member : type.members) {
        if (const template_t* nested = member.type == primitive::none ? templates.FindName(member.typeName) : nullptr) {
            CollectTemplates(templates, *nested, out);
        }
    }
    out.push_back(&type);
}

void CollectObjectTemplates(const template_set_t& templates, const data_object_t& object,
                            std::vector<const template_t*>& out)
{
    CollectTemplates(templates, *object.type, out);
    // Goes through owned rather than children, so a reference is not followed from the object that
    // holds it.
    for (const auto& child : object.owned) {
        CollectObjectTemplates(templates, *child, out);
    }
}

// Drives one write of a document through a form_writer_t. named_ fills up as objects are closed
// and so mirrors, at each point, the names a reader knows there; it is not cleared, so an instance
// serves a single write.
class document_writer_t {
public:
    document_writer_t(const document_t& document, form_writer_t& writer, std::string& error)
        : document_(document), writer_(writer), error_(error)
    {
    }

    bool Write()
    {
        std::vector<const template_t*> used;
        for (const auto& object : document_.objects) {
            CollectObjectTemplates(document_.templates, *object, used);
        }
        const template_set_t& standard = StandardTemplates();
        for (const template_t* declared : used) {
            // A template is skipped only if it is the very object in the standard set; one that
            // merely has a standard name is still declared.
            if (standard.FindName(declared->name) != declared && !Template(*declared)) {
                return false;
            }
        }
        for (const auto& object : document_.objects) {
            if (!Object(*object, 0)) {
                return false;
            }
        }
        return true;
    }

private:
    bool Template(const template_t& declared)
    {
        if (!writer_.TemplateStart(declared)) {
            return false;
        }
        for (const member_t& member : declared.members) {
            if (!writer_.Member(member)) {
                return false;
            }
        }
        writer_.TemplateEnd(declared);
        return true;
    }

    bool Object(const data_object_t& object, int depth)
    {
        if (!writer_.ObjectStart(object, depth)) {
            return false;
        }
        value_walker_t values(document_.templates, object.bytes, writer_, error_);
        if (!values.Walk(*object.type, 0)) {
            return false;
        }
        for (std::size_t i = 0; i < object.children.size(); ++i) {
            const data_object_t& child = *object.children[i];
            const bool written = object.childIsReference[i] ? writer_.Reference(child, ReachedByName(child), depth + 1)
                                                            : Object(child, depth + 1);
            if (!written) {
                return false;
            }
        }
        writer_.ObjectEnd(depth);
        // As the reader does: a name stands for the first object of that name that is closed.
        if (!object.name.empty()) {
            // Entered after the children, so a child with the same name as its parent wins, and
            // emplace keeps the first entry. A reference from inside the object to the object
            // itself therefore goes by GUID.
            named_.emplace(object.name, &object);
        }
        return true;
    }

    // False for a nameless target, a target not closed yet, and one whose name an earlier object
    // has taken; each of these is referred to by GUID.
    bool ReachedByName(const data_object_t& target) const
    {
        const auto found = named_.find(target.name);
        return found != named_.end() && found->second == &target;
    }

    const document_t& document_;
    form_writer_t& writer_;
    std::string& error_;
    std::map<std::string, const data_object_t*> named_;
};

} // namespace

// Text is appended to out as it is made, so a failed write leaves the part written so far in it;
// the two binary forms build their body apart and touch out only after everything succeeded.
bool WriteDocument(const document_t& document, const write_options_t& options, std::string& out, std::string& error)
{
    const char* floatSize = options.doubles ? "0064" : "0032";
    if (options.form == file_form::text) {
        // Each header is 16 bytes long, the size xfile_mszip.cpp adds to its offsets and stated
        // size; the trailing space after txt and bin pads them to the four characters of bzip.
        out = std::string("xof 0303txt ") + floatSize + "\n";
        text_writer_t writer(out, error);
        return document_writer_t(document, writer, error).Write();
    }
    std::vector<std::uint8_t> body;
    binary_writer_t writer(body, options.doubles, error);
    if (!document_writer_t(document, writer, error).Write()) {
        return false;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
    if (options.form == file_form::binary) {
        out = std::string("xof 0303bin ") + floatSize;
        out.append(bytes);
        return true;
    }
    std::vector<char> packed;
    if (!DeflateMszip(bytes, packed, error)) {
        return false;
    }
    out = std::string("xof 0303bzip") + floatSize;
    out.append(packed.begin(), packed.end());
    return true;
}

} // namespace rothmel::gfx::xfile
