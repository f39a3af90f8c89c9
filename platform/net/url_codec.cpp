/*
 * Turns bytes into Base64, and text into URL escapes and back. EncodeBase64 regroups the bits and
 * leaves line breaks, escapes and padding to Base64Writer, whose counts span the whole output.
 * UrlEncode works byte by byte, except that the thread's code page decides which bytes form a
 * pair.
 */
#include "platform/net/url_codec.h"

#include "platform/codepage.h"

#include <cstdio>

namespace rothmel::net {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBase64LineLength = 76;

// Writes Base64 characters with the line breaks, counting written characters as the breaks do.
class Base64Writer {
public:
    explicit Base64Writer(bool urlEscape) : urlEscape_(urlEscape) {}

    void Put(char c)
    {
        const std::size_t before = out_.size();
        if (urlEscape_ && (c == '+' || c == '/')) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02x", static_cast<unsigned>(c));
            out_ += escape;
        } else {
            out_ += c;
        }
        ++symbols_;
        // A break is due when this write reaches a multiple of 76 in the output, breaks included:
        // 75 to 76 reaches the first, the break makes 78, and 74 more characters reach 152.
        if (before / kBase64LineLength != out_.size() / kBase64LineLength) out_ += "\r\n";
    }

    void Pad()
    {
        while (symbols_ % 4 != 0) Put('=');
    }

    std::string Take() { return std::move(out_); }

private:
    bool urlEscape_;
    std::size_t symbols_ = 0;
    std::string out_;
};

bool IsReservedInUrl(unsigned char c)
{
    return std::string_view(";/?:@&=+,$#%<>\"").find(static_cast<char>(c)) != std::string_view::npos;
}

void AppendEscape(std::string& out, unsigned char c)
{
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", c);
    out += escape;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string EncodeBase64(std::span<const std::uint8_t> data, bool urlEscape)
{
    Base64Writer writer(urlEscape);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::uint8_t byte : data) {
        bits = (bits << 8) | byte;
        bitCount += 8;
        // At most 4 bits wait between bytes, so those shifted out at the top of the word are
        // already written.
        while (bitCount >= 6) {
            bitCount -= 6;
            writer.Put(kBase64Alphabet[(bits >> bitCount) & 0x3F]);
        }
    }
    // Left-over bits are filled up with zeros on the right: the byte 0x4D gives 19 (T), then its
    // last two bits 01 become 16 (Q), and padding completes "TQ==".
    if (bitCount > 0) writer.Put(kBase64Alphabet[(bits << (6 - bitCount)) & 0x3F]);
    writer.Pad();
    return writer.Take();
}

std::string EncodeBase64(std::string_view text, bool urlEscape)
{
    return EncodeBase64(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), urlEscape);
}

std::string UrlEncode(std::string_view text)
{
    const std::uint32_t codePage = platform::GetThreadCodePage();
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The pair is taken whole because a trail byte can look like plain ASCII: 0x95 0x5C in
        // code page 932 becomes "%95%5C".
        if (i + 1 < text.size() && platform::IsDBCSLeadByteEx(codePage, c)) {
            AppendEscape(out, c);
            AppendEscape(out, static_cast<unsigned char>(text[++i]));
        } else if (IsReservedInUrl(c) || c < 0x21 || c > 0x7F) {
            AppendEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string UrlDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The text is decoded in one pass, so "%2541" becomes "%41" and is not decoded again.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace rothmel::net
