#include "launcher/login_reply.h"

#include <gtest/gtest.h>

namespace {

using rothmel::launcher::LoginReply;
using rothmel::launcher::ParseLoginReply;
using LoginPairs = std::vector<std::pair<std::string, std::string>>;

struct LoginReplyCase {
    const char* what;
    std::string reply;
    int code;
    std::string message;
    LoginPairs pairs;
};

TEST(LoginReplyParse, ReadsCodeMessageAndPairs)
{
    const std::vector<LoginReplyCase> cases = {
        {"two keys, the second empty", "100 Welcome\nnick=Rin\nrank=\n", 100, "Welcome", {{"nick", "Rin"}, {"rank", ""}}},
        {"an empty value before more keys", "100 ok\na=\nb=2\nc=3", 100, "ok", {{"a", ""}, {"b", "2"}, {"c", "3"}}},
        {"code and message only", "100 ok\n", 100, "ok", {}},
        {"refused", "200 Wrong password\n", 200, "Wrong password", {}},
        {"nothing", "", -1, "Error", {}},
        {"blanks only", "   ", -1, "Error", {}},
        {"no digits", "abc def", 0, "def", {}},
        {"a key without =", "100 ok\nnick", 100, "ok", {}},
        {"a key whose value is missing at the end", "100 ok\na=1\nb=", 100, "ok", {{"a", "1"}}},
        {"CR LF keeps the LF before each key", "100 ok\r\na=1\r\nb=2\r\n", 100, "ok", {{"\na", "1"}, {"\nb", "2"}}},
    };
    for (const auto& c : cases) {
        const LoginReply parsed = ParseLoginReply(c.reply);
        EXPECT_EQ(parsed.code, c.code) << c.what;
        EXPECT_EQ(parsed.message, c.message) << c.what;
        EXPECT_EQ(parsed.pairs, c.pairs) << c.what;
    }
}

TEST(LoginReplyParse, KeepsTheFirst128Pairs)
{
    std::string reply = "100 ok\n";
    for (int i = 0; i < 130; ++i) reply += "k" + std::to_string(i) + "=v\n";
    const LoginReply parsed = ParseLoginReply(reply);
    ASSERT_EQ(parsed.pairs.size(), 128u);
    EXPECT_EQ(parsed.pairs.back().first, "k127");
}

} // namespace
