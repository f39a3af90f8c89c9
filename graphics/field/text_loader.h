// The tokenizing base of the text definition files (mesh extensions and field definitions):
// reads a file, cuts it into tokens in place, skips "//" comments, offers one token of
// push-back, and reports errors as "<class>: error: file(<path>): line(<n>): <message>".
// Each loader keeps its own scan position, so loads may interleave.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTextLoader {
public:
    explicit CTextLoader(const char* className);
    CTextLoader(const CTextLoader&) = default;
    CTextLoader& operator=(const CTextLoader&) = default;
    virtual ~CTextLoader() = default;

    // One line to the debug log while it is on.
    virtual void Output(const char16_t* text);
    virtual const char* GetSeparators() const;
    virtual bool IsComment(const char* token) const;
    virtual bool IsKeyword(const char* token) const;
    virtual bool IsInteger(const char* token) const;
    virtual bool IsNumber(const char* token) const;
    // The derived parser's keyword loop; the token is null for a file without tokens.
    virtual bool Parse(char* firstToken) = 0;
    // False without a report when the file is missing or empty.
    virtual bool Load(std::u16string_view path);

    bool ParseText(const void* data, std::size_t size);
    char* GetToken();
    void UngetToken();
    void Error(const char16_t* message);
    // The message with its one "%s" filled by the token (in the thread code page), or by
    // "null" when the token is missing; cut to the message buffer.
    void ErrorF(const char16_t* message, const char* token);

    // The token last read (null at the end of the text).
    const char* CurrentToken() const { return current_; }
    const std::string& ClassName() const { return className_; }
    const std::u16string& FileName() const { return fileName_; }

    // Leading blanks, an optional sign, decimal digits; 0 without digits, clamped to 32 bits.
    static std::int32_t ReadInteger(const char* token);
    // A decimal real read from the start of the token; 0 without one, ±FLT_MAX beyond range.
    static float ReadReal(const char* token);
    // Words compare without regard to ASCII case.
    static bool SameWord(const char* a, const char* b);

    static constexpr std::size_t kMessageCapacity = 4096;

    // How reading one argument went: read; ended (an optional argument missing, or a keyword,
    // which is pushed back); failed (reported with the message).
    enum class argument_t { read, ended, failed };
    argument_t ReadIntegerArgument(const char16_t* message, bool optional, std::int32_t& value);
    argument_t ReadRealArgument(const char16_t* message, bool optional, float& value);
    // Any token that is not a keyword (a file name or a text).
    argument_t ReadNameArgument(const char16_t* message, bool optional, const char*& token);
    // The index of the word in the null-ended list, or -1 after reporting the message.
    int ReadWordArgument(const char16_t* message, const char* const* words);
    static constexpr std::size_t kLineCapacity = 0x9000;

private:
    argument_t ReadArgument(const char16_t* message, bool optional, bool (CTextLoader::*test)(const char*) const,
                            const char*& token);
    bool IsName(const char* token) const { return !IsKeyword(token); }
    char* NextToken(char* text);
    void SkipComments();
    std::size_t StepCharacter(const char* position) const;
    // The offset just past the line break that ends the line holding offset; npos when the
    // text ends first.
    std::size_t EndOfLine(std::size_t offset) const;
    int LineOf(std::size_t offset) const;

    std::string className_;
    std::u16string fileName_ = u"*";
    std::vector<char> text_;
    std::vector<char> work_;
    char* scan_ = nullptr;
    char* current_ = nullptr;
    bool pushedBack_ = false;
};
