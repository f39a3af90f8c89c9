/*
 * Turns a block of text into tokens and reads typed arguments from them for a derived parser. Load
 * passes the file's bytes to ParseText, which keeps two copies: work_, where NextToken writes
 * nulls over separators, and text_, left whole so that line breaks can still be found. Both have
 * the same layout, so a token's offset in work_ holds in text_ too. Derived code runs inside
 * ParseText through Parse and draws on GetToken or the argument readers. Tokens point into work_,
 * so a parser must copy what it keeps before Parse returns.
 */
#include "graphics/field/text_loader.h"

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "platform/codepage.h"
#include "platform/format.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    return p;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::u16string Widen(const char* text)
{
    using namespace rothmel::platform;
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0) {
        return {};
    }
    // Sized at one unit per byte, then shrunk to the units really written; a failed conversion
    // gives 0 and so an empty string.
    std::u16string wide(static_cast<std::size_t>(length), u'\0');
    const int units = MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, wide.data(), length);
    wide.resize(static_cast<std::size_t>(std::max(units, 0)));
    return wide;
}

} // namespace

CTextLoader::CTextLoader(const char* className) : className_(className) {}

void CTextLoader::Output(const char16_t* text)
{
    if (debugLogEnabled.load() != 0) {
        WriteDebugLog(text != nullptr && *text != 0 ? text : nullptr, true);
    }
}

const char* CTextLoader::GetSeparators() const { return ", \t\r\n"; }

bool CTextLoader::IsComment(const char* token) const { return token[0] == '/' && token[1] == '/'; }

bool CTextLoader::IsKeyword(const char* token) const { return token[0] == '@'; }

// Looks at the first character alone: "12ab" passes here and ReadInteger then takes 12 from it.
bool CTextLoader::IsInteger(const char* token) const
{
    return IsDigit(token[0]) || token[0] == '+' || token[0] == '-';
}

bool CTextLoader::IsNumber(const char* token) const { return IsInteger(token) || token[0] == '.'; }

bool CTextLoader::Load(std::u16string_view path)
{
    std::uint32_t size = 0;
    const local_bytes_t data = LoadFile(path, &size);
    if (!data || size == 0) {
        return false;
    }
    // Set only once the file has been read, so a failed load keeps the earlier name. Text given
    // straight to ParseText is reported under the name already held, at first "*".
    fileName_ = path;
    return ParseText(data.get(), size);
}

bool CTextLoader::ParseText(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    work_.assign(bytes, bytes + size);
    // The two nulls let a scan look one byte ahead, as the "\r\n" tests do, without leaving the
    // buffer. EndOfLine and LineOf subtract them again to find the text's end.
    work_.resize(size + 2, '\0');
    text_ = work_;
    pushedBack_ = false;
    scan_ = nullptr;
    current_ = NextToken(work_.data());
    SkipComments();
    const bool parsed = Parse(current_);
    // The pointers are cleared before the buffer they point into is freed, so a later Error takes
    // no offset from a dead token.
    current_ = nullptr;
    scan_ = nullptr;
    std::vector<char>().swap(work_);
    return parsed;
}

char* CTextLoader::GetToken()
{
    if (pushedBack_) {
        pushedBack_ = false;
        return current_;
    }
    current_ = NextToken(nullptr);
    SkipComments();
    return current_;
}

// Only raises a flag, since current_ still holds the token. Two calls in a row therefore give back
// one token, and at the end of the text the null is given back.
void CTextLoader::UngetToken() { pushedBack_ = true; }

std::size_t CTextLoader::StepCharacter(const char* position) const
{
    const auto lead = static_cast<std::uint8_t>(position[0]);
    // A lead byte counts as 2 only with a byte after it; otherwise one at the very end would carry
    // the scan over the terminating null.
    if (position[1] != '\0' && rothmel::platform::IsDBCSLeadByteEx(CP_THREAD_ACP, lead)) {
        return 2;
    }
    return 1;
}

// Works like strtok with its position in scan_: a non-null text starts a scan there, null goes on
// from the last token. Once the text is used up scan_ is null, so further calls keep returning
// null.
char* CTextLoader::NextToken(char* text)
{
    char* position = text != nullptr ? text : scan_;
    const char* separators = GetSeparators();
    const auto exhausted = [this]() -> char* {
        scan_ = nullptr;
        return nullptr;
    };
    if (position == nullptr || *position == '\0') {
        return exhausted();
    }
    // strchr also matches the terminating null, so the end of the text has to be ruled out before
    // each test, or the loop would run past it.
    while (std::strchr(separators, *position) != nullptr) {
        position += StepCharacter(position);
        if (*position == '\0') {
            return exhausted();
        }
    }
    // Quotes let a token hold separators and are not part of it. Without a closing quote the token
    // runs to the end of the text.
    if (*position == '"') {
        char* token = ++position;
        while (*position != '\0' && *position != '"') {
            position += StepCharacter(position);
        }
        if (*position == '"') {
            *position++ = '\0';
        }
        scan_ = position;
        return token;
    }
    char* token = position;
    while (*position != '\0' && std::strchr(separators, *position) == nullptr) {
        ++position;
    }
    // At the end the position stays on the null, which tells the next call that nothing is left.
    if (*position != '\0') {
        *position++ = '\0';
    }
    scan_ = position;
    return token;
}

// For "//x\r\ny" and offset 0 the break is found at 3 and the result is 5, where "y" starts.
std::size_t CTextLoader::EndOfLine(std::size_t offset) const
{
    const std::size_t textEnd = text_.size() >= 2 ? text_.size() - 2 : 0;
    std::size_t lineStart = 0;
    while (lineStart < textEnd) {
        std::size_t breakAt = lineStart;
        while (breakAt < textEnd && text_[breakAt] != '\r' && text_[breakAt] != '\n') {
            ++breakAt;
        }
        if (breakAt == textEnd) {
            return std::string::npos;
        }
        const std::size_t next = breakAt + ((text_[breakAt] == '\r' && text_[breakAt + 1] == '\n') ? 2 : 1);
        if (offset <= breakAt) {
            return next;
        }
        lineStart = next;
    }
    return std::string::npos;
}

// Counts from 1, taking "\r\n" as one break: in "ab\r\ncd" offset 4 lies past the break at 2, so
// the line is 2.
int CTextLoader::LineOf(std::size_t offset) const
{
    const std::size_t textEnd = text_.size() >= 2 ? text_.size() - 2 : 0;
    int line = 1;
    std::size_t position = 0;
    while (position < textEnd) {
        while (position < textEnd && text_[position] != '\r' && text_[position] != '\n') {
            ++position;
        }
        if (position == textEnd || offset <= position) {
            break;
        }
        position += (text_[position] == '\r' && text_[position + 1] == '\n') ? 2 : 1;
        ++line;
    }
    return line;
}

void CTextLoader::SkipComments()
{
    while (current_ != nullptr && IsComment(current_)) {
        const auto offset = static_cast<std::size_t>(current_ - work_.data());
        const std::size_t next = EndOfLine(offset);
        if (next == std::string::npos) {
            scan_ = nullptr;
            current_ = nullptr;
            return;
        }
        // Restarting from the line's end drops the comment's other words and also passes any null
        // that NextToken wrote over the break.
        current_ = NextToken(work_.data() + next);
    }
}

void CTextLoader::Error(const char16_t* message)
{
    // Without a current token the largest offset is used, which makes LineOf count through to the
    // end of the text.
    const std::size_t offset = current_ != nullptr && !work_.empty()
                                   ? static_cast<std::size_t>(current_ - work_.data())
                                   : std::numeric_limits<std::size_t>::max();
    std::u16string line = rothmel::platform::format(u"%S: error: file(%s): line(%d): ", className_.c_str(),
                                                    fileName_.c_str(), LineOf(offset));
    if (message != nullptr) {
        line += message;
    }
    if (line.size() >= kLineCapacity) {
        line.resize(kLineCapacity - 1);
    }
    Output(line.c_str());
}

void CTextLoader::ErrorF(const char16_t* message, const char* token)
{
    const std::u16string argument = Widen(token != nullptr ? token : "null");
    std::u16string text(kMessageCapacity, u'\0');
    rothmel::platform::format_to(text.data(), text.size(), message, argument.c_str());
    // Cuts the buffer at its first null, so the padding does not end up inside the message.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    Error(text.c_str());
}

// Only a missing token or a keyword ends an optional argument quietly; any other token that fails
// the test is an error even there. The typed readers store a value on read alone, so a default set
// beforehand survives the other results.
CTextLoader::argument_t CTextLoader::ReadArgument(const char16_t* message, bool optional,
                                                 bool (CTextLoader::*test)(const char*) const, const char*& token)
{
    token = GetToken();
    if (optional && token == nullptr) {
        return argument_t::ended;
    }
    if (optional && IsKeyword(token)) {
        UngetToken();
        return argument_t::ended;
    }
    // The integer and number tests are virtual, so calling through the member pointer honours a
    // derived loader's override.
    if (token == nullptr || !(this->*test)(token)) {
        ErrorF(message, token);
        return argument_t::failed;
    }
    return argument_t::read;
}

CTextLoader::argument_t CTextLoader::ReadIntegerArgument(const char16_t* message, bool optional, std::int32_t& value)
{
    const char* token = nullptr;
    const argument_t result = ReadArgument(message, optional, &CTextLoader::IsInteger, token);
    if (result == argument_t::read) {
        value = ReadInteger(token);
    }
    return result;
}

CTextLoader::argument_t CTextLoader::ReadRealArgument(const char16_t* message, bool optional, float& value)
{
    const char* token = nullptr;
    const argument_t result = ReadArgument(message, optional, &CTextLoader::IsNumber, token);
    if (result == argument_t::read) {
        value = ReadReal(token);
    }
    return result;
}

CTextLoader::argument_t CTextLoader::ReadNameArgument(const char16_t* message, bool optional, const char*& token)
{
    return ReadArgument(message, optional, &CTextLoader::IsName, token);
}

int CTextLoader::ReadWordArgument(const char16_t* message, const char* const* words)
{
    const char* token = GetToken();
    for (int index = 0; token != nullptr && words[index] != nullptr; ++index) {
        if (SameWord(token, words[index])) {
            return index;
        }
    }
    ErrorF(message, token);
    return -1;
}

std::int32_t CTextLoader::ReadInteger(const char* token)
{
    const char* p = SkipBlanks(token);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    std::int64_t value = 0;
    for (; IsDigit(*p); ++p) {
        // Capping at 2^32 after each digit keeps the 64-bit value from overflowing however long
        // the number is: "-9999999999" stops at 4294967296 and is clamped to -2147483648.
        value = std::min<std::int64_t>(value * 10 + (*p - '0'), std::int64_t{1} << 32);
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

float CTextLoader::ReadReal(const char* token)
{
    // The data's decimal point is '.', whatever the process locale says.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const char* p = SkipBlanks(token);
    const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
    // Keeps out words that strtod would accept, such as "inf" and "nan", so the clamp below never
    // meets a NaN. ".5" and "-.5" pass by the second test.
    if (!IsDigit(*digits) && !(*digits == '.' && IsDigit(digits[1]))) {
        return 0.0f;
    }
    const double value = strtod_l(p, nullptr, cLocale);
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

bool CTextLoader::SameWord(const char* a, const char* b)
{
    for (; *a != '\0' && LowerAscii(*a) == LowerAscii(*b); ++a, ++b) {
    }
    // The loop stops at the first difference or at the end of a, so this is true only when both
    // words end together: "add" does not match "add0".
    return LowerAscii(*a) == LowerAscii(*b);
}
