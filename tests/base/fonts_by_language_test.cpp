/*
 * Checks how lists of font faces become font specifications. A list is first reduced to one entry,
 * the first face that is installed; a specification then spreads a primary and an optional
 * secondary entry over four records: normal and bold with anti-aliasing from the primary, and the
 * same pair without it from the secondary. The later tests build specifications from language
 * settings and check the shared ones of the process. The choice tests need the DejaVu and Noto
 * Sans CJK fonts on the machine.
 */
#include "base/fonts_by_language.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using INTERNATIONAL::LocalizedFont;

std::u16string FaceOf(const FontDescription& description)
{
    // Reads the fixed field up to its first zero, so faces are compared by content.
    return description.logfont.lfFaceName;
}

std::vector<FontEntry> Entries(std::initializer_list<const char16_t*> faces)
{
    std::vector<FontEntry> entries;
    for (const char16_t* face : faces)
        entries.push_back({std::u16string(face), FW_NORMAL});
    return entries;
}

// The last face of a list is taken without a test, since nothing is left to fall back on: A, B and
// C Face give C Face although none is installed, and a list of one gives its only face. The chosen
// name stays as the list spells it, in lower case too.
TEST(FontsByLanguage, FirstInstalledFaceOfAListIsChosen)
{
    struct Case {
        const char* label;
        std::vector<FontEntry> entries;
        const char16_t* chosen;
    };
    // The install script brings DejaVu and Noto Sans CJK.
    const Case cases[] = {
        {"second installed", Entries({u"NoSuchFace", u"DejaVu Sans", u"Other"}), u"DejaVu Sans"},
        {"first of two installed", Entries({u"Noto Sans CJK JP", u"DejaVu Sans"}), u"Noto Sans CJK JP"},
        {"none installed: the last untested", Entries({u"A Face", u"B Face", u"C Face"}), u"C Face"},
        {"only the last installed", Entries({u"A Face", u"B Face", u"DejaVu Sans Mono"}), u"DejaVu Sans Mono"},
        {"a list of one is not tested", Entries({u"NoSuchFace"}), u"NoSuchFace"},
        {"names compare as families do", Entries({u"dejavu sans mono", u"X"}), u"dejavu sans mono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FirstInstalledFont(c.entries).Face(), c.chosen);
        EXPECT_EQ(FirstInstalledFontEntry(c.entries).Face(), c.chosen);
    }
    // An empty list gives an entry without a face but with a usable weight.
    FontEntry none = FirstInstalledFontEntry({});
    EXPECT_FALSE(none.face);
    EXPECT_EQ(none.weight, FW_NORMAL);
}

TEST(FontsByLanguage, FourRecordsCarryWeightsQualityAndFaces)
{
    struct Case {
        std::int32_t weight;
        std::int32_t bold;
    };
    // The bold weight is the given one plus 300, held between 100 and 900: 400 gives 700, 800
    // gives 900 instead of 1100, and -500 gives 100 instead of -200. The two extreme values check
    // that the sum does not wrap around before it is limited.
    const Case cases[] = {{700, 900},  {50, 350},   {800, 900},         {400, 700},
                          {-500, 100}, {INT32_MAX, 900}, {INT32_MIN, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        FontSpec spec = BuildFontSpec(128, FF_SWISS | VARIABLE_PITCH, 3, FontEntry{u"Primary", c.weight}, FontEntry{});
        // The given weight goes into records 0 and 2 unchanged, even outside the range that the
        // bold one is held to.
        const std::int32_t weights[] = {c.weight, c.bold, c.weight, c.bold};
        const std::uint8_t quality[] = {ANTIALIASED_QUALITY, ANTIALIASED_QUALITY, NONANTIALIASED_QUALITY,
                                        NONANTIALIASED_QUALITY};
        for (std::size_t i = 0; i < 4; ++i) {
            const FontDescription& record = spec.records[i];
            EXPECT_EQ(record.logfont.lfWeight, weights[i]) << i;
            EXPECT_EQ(record.logfont.lfQuality, quality[i]) << i;
            EXPECT_EQ(FaceOf(record), u"Primary") << "without a secondary face the primary one is used";
            EXPECT_EQ(record.logfont.lfCharSet, 128);
            // 0x22 is FF_SWISS, 0x20, combined with VARIABLE_PITCH, 2.
            EXPECT_EQ(record.logfont.lfPitchAndFamily, 0x22);
            EXPECT_EQ(record.option, 3u);
            EXPECT_EQ(record.logfont.lfHeight, 0);
            EXPECT_EQ(record.logfont.lfItalic, 0);
        }
    }
    FontSpec two = BuildFontSpec(0, 0x30, 0, FontEntry{u"Smooth", 400}, FontEntry{u"Sharp", 600});
    EXPECT_EQ(FaceOf(two.records[1]), u"Smooth");
    EXPECT_EQ(FaceOf(two.records[2]), u"Sharp");
    // The bold record without anti-aliasing follows the secondary entry: 600 + 300 = 900, where
    // the primary's 400 would give 700.
    EXPECT_EQ(two.records[3].logfont.lfWeight, 900);
}

TEST(FontsByLanguage, FaceNamesFitTheirField)
{
    struct Case {
        std::u16string face;
        std::u16string stored;
    };
    const std::u16string thirtyOne(31, u'x');
    // The field has 32 units, the last one for the terminator, so 31 remain for the name. With 30
    // letters and an emoji of two units, a cut at 31 would keep half the pair, so the whole emoji
    // is dropped and 30 units are stored.
    const Case cases[] = {
        {thirtyOne, thirtyOne},
        {std::u16string(32, u'y'), std::u16string(31, u'y')},
        {std::u16string(80, u'z'), std::u16string(31, u'z')},
        {std::u16string(30, u'a') + u"😀", std::u16string(30, u'a')},  // never half a surrogate pair
        {u"", u""},
    };
    for (const auto& c : cases) {
        FontSpec spec = BuildFontSpec(0, 0, 0, FontEntry{c.face, 400}, FontEntry{});
        EXPECT_EQ(FaceOf(spec.records[0]), c.stored);
        EXPECT_EQ(spec.records[0].logfont.lfFaceName[31], u'\0');
    }
    FontSpec none = BuildFontSpec(0, 0, 0, FontEntry{}, FontEntry{});
    EXPECT_EQ(FaceOf(none.records[0]), u"") << "an entry without a face gives an empty name";
}

TEST(FontsByLanguage, SpecificationsFollowTheLanguageLists)
{
    INTERNATIONAL::LocalizeInfoEx info;
    info.charset = 0;
    // The first face is not installed, so the choice moves on to the second.
    info.monospace = {picojson::value("NoSuchMono"), picojson::value("DejaVu Sans Mono")};
    FontSpec mono = BuildMonospaceFontSpec(info);
    EXPECT_EQ(FaceOf(mono.records[0]), u"DejaVu Sans Mono");
    EXPECT_EQ(FaceOf(mono.records[2]), u"DejaVu Sans Mono") << "no list without anti-aliasing";
    EXPECT_EQ(mono.records[2].logfont.lfQuality, NONANTIALIASED_QUALITY);
    EXPECT_EQ(mono.records[0].logfont.lfPitchAndFamily, 0x30);

    // A list entry may be an object with a face and its own weight instead of a plain name. The
    // weight 300 gives 600 for the bold record 3.
    picojson::object bitmap;
    bitmap["face"] = picojson::value("Pixel Face");
    bitmap["weight"] = picojson::value(static_cast<std::int64_t>(300));
    info.monospace_wo_anti = {picojson::value(bitmap)};
    mono = BuildMonospaceFontSpec(info);
    EXPECT_EQ(FaceOf(mono.records[3]), u"Pixel Face");
    EXPECT_EQ(mono.records[3].logfont.lfWeight, 600);

    info.charset = 128;
    // No proportional list was set in info. The records still carry the character set, so just the
    // face is missing.
    FontSpec empty = BuildFontSpecFromList(info.charset, 0x22, 3, info.GetProportionalFonts());
    EXPECT_EQ(FaceOf(empty.records[0]), u"") << "an empty list leaves the records without a face";
    EXPECT_EQ(empty.records[0].logfont.lfCharSet, 128);
}

TEST(FontsByLanguage, ProcessWideSpecificationsAreBuiltOnce)
{
    const auto& info = GetLocalizeInfo();
    // Addresses are compared, not contents: these getters must hand out one of the shared
    // specifications and not a copy. Which one depends on flags of the current language, so the
    // expectation reads the same flags and holds for any language.
    EXPECT_EQ(&GetTextFontSpec(), info.monomessage ? &GetMonospaceFontSpec() : &GetProportionalFontSpec());
    EXPECT_EQ(&GetUiFontSpec(), info.monointerfacem ? &GetMonospaceFontSpec() : &GetCondensedFontSpec());
    EXPECT_EQ(&GetUiPFontSpec(), info.condensedinterfacep ? &GetCondensedFontSpec() : &GetProportionalFontSpec());
    EXPECT_EQ(&GetConsoleFontSpec(), &GetConsoleFontSpec());
    // 0x31 is FF_MODERN, 0x30, with FIXED_PITCH, 1; the monospace specification above leaves the
    // pitch bits at 0.
    EXPECT_EQ(GetConsoleFontSpec().records[0].logfont.lfPitchAndFamily, 0x31);

    const FontSpec& arial = GetArialFontSpec();
    EXPECT_EQ(FaceOf(arial.records[0]), u"Arial");
    EXPECT_EQ(arial.records[0].logfont.lfCharSet, 0);
    EXPECT_EQ(arial.records[0].logfont.lfPitchAndFamily, 0);
    EXPECT_EQ(arial.records[1].logfont.lfWeight, FW_BOLD);

    const MonostepFontNames& names = GetMonostepFontNames();
    // The pointer list has one entry more than the names, a null that marks its end. Checking the
    // size first also guarantees that back() has an element to return.
    ASSERT_EQ(names.pointers.size(), names.names.size() + 1);
    EXPECT_EQ(names.pointers.back(), nullptr);
}

}  // namespace
