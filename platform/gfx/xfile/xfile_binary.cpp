/*
 * Splits the binary form of a .x body into the token stream that the document parser reads. Run
 * takes a 16-bit id at a time and Token dispatches on it, with helpers that take the data
 * following the id. They share a read position, which moves only after Need has confirmed the
 * bytes, and the start of the current token, which gives tokens and errors their offset. Names and
 * strings are views into the body, so the body must outlive the tokens.
 */
#include "platform/gfx/xfile/xfile_binary.h"

#include <cstdio>
#include <cstring>

#include "platform/byte_order.h"

namespace rothmel::gfx::xfile {
namespace {

// Works for a single call: it keeps references to the caller's token list and error fields and
// writes to them directly.
class binary_lexer_t {
public:
    binary_lexer_t(std::string_view body, std::uint32_t firstOffset, std::size_t floatBytes,
                   std::vector<token_t>& tokens, std::string& error, std::uint32_t& errorOffset)
        : body_(body), base_(firstOffset), floatBytes_(floatBytes), tokens_(tokens), error_(error),
          errorOffset_(errorOffset)
    {
    }

    // Ends when the position reaches the end of the body exactly; a single stray byte fails as a
    // token that runs past the end. One extra token is then added, so the list is not empty even
    // for an empty body.
    bool Run()
    {
        while (at_ < body_.size()) {
            start_ = at_;
            std::uint32_t id = 0;
            if (!Take(2, "a token", id) || !Token(static_cast<binary_token>(id))) {
                return false;
            }
            // Checked after each id, so List may rely on the count being at most kMaxTokens when
            // it subtracts.
            if (tokens_.size() > kMaxTokens) {
                return Fail(TooManyTokens());
            }
        }
        token_t end;
        end.line = Offset(at_);
        tokens_.push_back(end);
        return true;
    }

private:
    std::uint32_t Offset(std::size_t at) const { return base_ + static_cast<std::uint32_t>(at); }

    bool Fail(const std::string& message)
    {
        // The offset is that of the token's id, not of the field inside it that failed.
        error_ = message;
        errorOffset_ = Offset(start_);
        return false;
    }

    bool Need(std::uint64_t bytes, const char* what)
    {
        // Subtracting is sound because at_ never passes body_.size(); adding bytes to at_ instead
        // could wrap for a huge count.
        if (bytes > body_.size() - at_) {
            return Fail(std::string(what) + " runs past the end of the file");
        }
        return true;
    }

    // A little-endian value of 2 or 4 bytes.
    bool Take(std::size_t bytes, const char* what, std::uint32_t& value)
    {
        if (!Need(bytes, what)) {
            return false;
        }
        value = static_cast<std::uint32_t>(
            platform::LoadLittleEndian(reinterpret_cast<const std::uint8_t*>(body_.data() + at_), bytes));
        at_ += bytes;
        return true;
    }

    // The returned reference holds only until the next Push, which may move the list's storage.
    token_t& Push(token_kind kind, std::string_view text = {})
    {
        token_t& token = tokens_.emplace_back();
        token.kind = kind;
        token.text = text;
        token.line = Offset(start_);
        return token;
    }

    // A length and that many bytes.
    bool Counted(const char* what, std::string_view& text)
    {
        std::uint32_t count = 0;
        if (!Take(4, what, count) || !Need(count, what)) {
            return false;
        }
        text = body_.substr(at_, count);
        at_ += count;
        return true;
    }

    // Gives two tokens, the text and its separator, since the terminator is part of the string's
    // own data here.
    bool String()
    {
        std::string_view text;
        std::uint32_t end = 0;
        if (!Counted("a string", text) || !Take(2, "a string's end", end)) {
            return false;
        }
        // The end is a DWORD. Files that end a string with a WORD read too: no token id is 0, so
        // the WORD after such an end is never the DWORD's zero upper half.
        if (body_.size() - at_ >= 2 && body_[at_] == 0 && body_[at_ + 1] == 0) {
            at_ += 2;
        }
        const auto terminator = static_cast<binary_token>(end);
        if (terminator != binary_token::semicolon && terminator != binary_token::comma) {
            return Fail("a string not ended by ';' or ','");
        }
        Push(token_kind::string, text);
        Push(terminator == binary_token::comma ? token_kind::comma : token_kind::semicolon);
        return true;
    }

    bool Guid()
    {
        if (!Need(16, "a GUID")) {
            return false;
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(body_.data() + at_);
        token_t& token = Push(token_kind::guid);
        // The first three fields are little-endian numbers, while Data4 is a plain run of bytes
        // and is copied in order.
        token.guid.Data1 = platform::LoadU32(bytes);
        token.guid.Data2 = platform::LoadU16(bytes + 4);
        token.guid.Data3 = platform::LoadU16(bytes + 6);
        std::memcpy(token.guid.Data4, bytes + 8, 8);
        at_ += 16;
        return true;
    }

    // A count and that many DWORDs or floats, one token each.
    bool List(bool floats)
    {
        std::uint32_t count = 0;
        const std::size_t size = floats ? floatBytes_ : 4;
        const char* what = floats ? "a list of floats" : "a list of integers";
        // The product is taken in 64 bits: 0x20000000 values of 8 bytes make 0x100000000, which
        // would wrap to 0 in a 32-bit size and pass the check.
        if (!Take(4, what, count) || !Need(static_cast<std::uint64_t>(count) * size, what)) {
            return false;
        }
        // Refuses the list before it allocates, instead of after its tokens have been pushed.
        if (count > kMaxTokens - tokens_.size()) {
            return Fail(TooManyTokens());
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(body_.data() + at_);
            token_t& token = Push(floats ? token_kind::real : token_kind::integer);
            // Tells the parser to take the value from dword or real, since the token has no text
            // to convert.
            token.binary = true;
            if (!floats) {
                token.dword = platform::LoadU32(bytes);
            } else if (size == 4) {
                float value;
                std::memcpy(&value, bytes, 4);
                // Widening to double is exact, so the parser gets the same float back when it
                // narrows the value.
                token.real = value;
            } else {
                std::memcpy(&token.real, bytes, 8);
            }
            at_ += size;
        }
        return true;
    }

    // Three dots in a row stand for the "..." of an open template.
    bool Dot()
    {
        const std::size_t dots = 6;
        // Token has already moved past the first dot, so the match starts again at start_. It
        // covers three WORD ids of 18, 6 bytes. The literal needs its explicit length, because it
        // contains NUL bytes.
        if (body_.size() - start_ < dots ||
            body_.substr(start_, dots) != std::string_view("\x12\x00\x12\x00\x12\x00", dots)) {
            return Fail("a '.' that does not begin \"...\"");
        }
        at_ = start_ + dots;
        Push(token_kind::ellipsis, "...");
        return true;
    }

    // The id may be a value without an enumerator. Ids with neither a case nor a keyword, such as
    // 12 for open_paren, end as "unexpected token 12".
    bool Token(binary_token id)
    {
        std::string_view text;
        std::uint32_t value = 0;
        switch (id) {
        case binary_token::name:
            if (!Counted("a name", text)) {
                return false;
            }
            Push(token_kind::name, text);
            return true;
        case binary_token::string: return String();
        case binary_token::integer:
            if (!Take(4, "an integer", value)) {
                return false;
            }
            Push(token_kind::integer).binary = true;
            tokens_.back().dword = value;
            return true;
        case binary_token::guid: return Guid();
        case binary_token::integer_list: return List(false);
        case binary_token::float_list: return List(true);
        case binary_token::open_brace: Push(token_kind::open_brace, "{"); return true;
        case binary_token::close_brace: Push(token_kind::close_brace, "}"); return true;
        case binary_token::open_bracket: Push(token_kind::open_bracket, "["); return true;
        case binary_token::close_bracket: Push(token_kind::close_bracket, "]"); return true;
        case binary_token::comma: Push(token_kind::comma, ","); return true;
        case binary_token::semicolon: Push(token_kind::semicolon, ";"); return true;
        case binary_token::dot: return Dot();
        default: break;
        }
        // Keywords become name tokens, as they are in text, so the parser needs no binary branch
        // for templates.
        text = BinaryKeyword(id);
        if (text.empty()) {
            char shown[48];
            std::snprintf(shown, sizeof shown, "unexpected token %u", static_cast<unsigned>(id));
            return Fail(shown);
        }
        Push(token_kind::name, text);
        return true;
    }

    // The position and the token start count from the body's first byte; base_ is added only when
    // an offset is reported.
    std::string_view body_;
    std::uint32_t base_;
    std::size_t floatBytes_;
    std::vector<token_t>& tokens_;
    std::string& error_;
    std::uint32_t& errorOffset_;
    std::size_t at_ = 0;
    std::size_t start_ = 0;
};

} // namespace

// The spelling matters: the parser compares "template", "array" and "VOID" exactly. The views
// point to literals and stay valid without the file.
std::string_view BinaryKeyword(binary_token id)
{
    switch (id) {
    case binary_token::template_keyword: return "template";
    case binary_token::word: return "WORD";
    case binary_token::dword: return "DWORD";
    case binary_token::float32: return "FLOAT";
    case binary_token::float64: return "DOUBLE";
    case binary_token::char8: return "CHAR";
    case binary_token::uchar8: return "UCHAR";
    case binary_token::sword: return "SWORD";
    case binary_token::sdword: return "SDWORD";
    case binary_token::void_type: return "VOID";
    case binary_token::lpstr: return "LPSTR";
    case binary_token::unicode: return "UNICODE";
    case binary_token::cstring: return "CSTRING";
    case binary_token::array: return "array";
    default: return {};
    }
}

bool TokenizeBinary(std::string_view body, std::uint32_t firstOffset, std::size_t floatBytes,
                    std::vector<token_t>& tokens, std::string& error, std::uint32_t& errorOffset)
{
    return binary_lexer_t(body, firstOffset, floatBytes, tokens, error, errorOffset).Run();
}

} // namespace rothmel::gfx::xfile
