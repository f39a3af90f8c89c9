// What the information page may show and where it goes.
#include "launcher/information_page.h"

#include <gtest/gtest.h>

namespace {

// WebAddressAllowed is run over a table of addresses with one document folder, and
// InformationPageAddress over a source whose fields are filled in step by step. In the second test
// each expectation depends on the fields set before it, so the order of the assignments matters.
TEST(InformationPage, WebViewShowsHttpsAndTheDocFolderOnly)
{
    const std::u16string doc = u"/opt/game/doc";
    struct case_t {
        const char16_t* address;
        bool allowed;
    };
    // The scheme is matched without regard to case. A file path is judged after its escapes are
    // decoded and its dots resolved: %2e%2e is "..", which leads out of the folder. "docs" shares
    // the prefix "doc" but is another folder, and %zz is no valid escape, so both are refused.
    const case_t cases[] = {
        {u"https://news.example/brenmora_2/?v=1", true},
        {u"HTTPS://news.example/", true},
        {u"http://news.example/", false},
        {u"ftp://news.example/", false},
        {u"javascript:alert(1)", false},
        {u"file:///opt/game/doc/index.html?a=1", true},
        {u"file:///opt/game/doc/ja-JP/index.html", true},
        {u"file:///opt/game/doc/../save/x.html", false},
        {u"file:///opt/game/doc/%2e%2e/save/x.html", false},
        {u"file:///opt/game/docs/x.html", false},
        {u"file:///etc/passwd", false},
        {u"file:///opt/game/doc/%zz", false},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(rothmel::win::WebAddressAllowed(c.address, doc), c.allowed)
            << std::string(c.address, c.address + std::char_traits<char16_t>::length(c.address));
    EXPECT_FALSE(rothmel::win::WebAddressAllowed(u"file:///opt/game/doc/index.html", u"")) << "no folder: no file";
}

TEST(InformationPage, AddressIsTheServiceOrTheLocalPageWithTheEscapedTitle)
{
    rothmel::launcher::information_source_t source;
    source.indexHostPath = u"/opt/my game/doc/index.html";
    source.query = "product=brenmora_2&type=0";
    source.title = u"Brenmora & Co";
    // The title's ampersand becomes %26, as a bare one would begin another parameter; the query is
    // already in its final form and goes in unchanged.
    EXPECT_EQ(rothmel::launcher::InformationPageAddress(source),
              u"file:///opt/my%20game/doc/index.html?product=brenmora_2&type=0&title=Brenmora%20%26%20Co");
    source.networkUse = true;
    EXPECT_EQ(rothmel::launcher::InformationPageAddress(source).rfind(u"file://", 0), 0u) << "no service in this build";
    source.serviceRoot = "https://news.example/";
    // The service gets the query alone; the title is added only for the local page.
    EXPECT_EQ(rothmel::launcher::InformationPageAddress(source), u"https://news.example/?product=brenmora_2&type=0");
}

}  // namespace
