/*
 * Reads material extension definitions into a list of entries that FindEntry searches by kind and
 * name. Parse expects "@texture" or "@material" with a name, appends an entry and lets
 * ParseOptions fill it until the next such header, which is pushed back for Parse to read again.
 * ParseOption handles one option and takes its arguments through the readers of CTextLoader. A
 * mistake is reported where it is found, and the false result then travels up and ends the whole
 * parse.
 */
#include "graphics/field/xfile_extend.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

namespace {

const char16_t kWrongStatement[] = u"拡張データの記述が間違ってます。%s";
const char16_t kNoName[] = u"名前の指定がありません。";

// The values are indexes into kOptionWords, so both lists must keep the same order and change
// together.
enum option_t {
    kTexture,
    kMaterial,
    kBlend,
    kLayer,
    kZEnable,
    kZWrite,
    kCull,
    kPoket,
    kClip,
    kTrans,
    kWater,
    kReflect,
    kReflectCaster,
    kBump,
    kBumpMap,
    kNormalMap,
    kCubeMap,
    kMulti,
    kScroll,
    kAnime,
    kCaster,
    kReceiver,
    kZBias,
    kTrace,
    kEffectOnly,
    kNormalLight,
    kFogDisable,
    kLightDisable,
};

const char* const kOptionWords[] = {
    "@texture", "@material", "@blend",   "@layer",       "@zenable",      "@zwrite",      "@cull",
    "@poket",   "@clip",     "@trans",   "@water",       "@reflect",      "@reflect_caster", "@bump",
    "@bumpmap", "@normalmap", "@cubemap", "@multi",      "@scroll",       "@anime",       "@caster",
    "@receiver", "@zbias",   "@trace",   "@effect_only", "@normal_light", "@fog_disable", "@light_disable",
    nullptr,
};

// The position of a word is the value stored in blendCode: "none" gives 0, "add" gives 13. A new
// word placed in the middle would shift the codes after it.
const char* const kBlendWords[] = {"none",   "copy",   "copya",  "copym", "mask", "step", "multi", "anti",
                                   "alpha0", "alpha",  "alpha2", "alpha3", "add0", "add",  "sub",   nullptr};
const char* const kBooleanWords[] = {"false", "true", "usew", nullptr};
const char* const kZWriteWords[] = {"false", "true", "only", nullptr};
const char* const kCullWords[] = {"none", "cw", "ccw", "cw_ccw", "ccw_cw", nullptr};
// Runs parallel to kCullWords: "ccw" at index 2 gives 3, "cw_ccw" at index 3 gives 12.
const std::int32_t kCullValues[] = {1, 2, 3, 12, 13};

// Whole words are compared, so "@bump" is not taken for "@bumpmap", and case does not matter.
int FindOption(const char* token)
{
    for (int index = 0; kOptionWords[index] != nullptr; ++index) {
        if (CTextLoader::SameWord(token, kOptionWords[index])) {
            return index;
        }
    }
    return -1;
}

void SetBit(std::uint32_t& flags, std::uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

} // namespace

std::u16string DefinitionFileName(const char* token)
{
    using namespace rothmel::platform;
    const int length = static_cast<int>(std::strlen(token));
    std::u16string wide(static_cast<std::size_t>(length), u'\0');
    // With MB_ERR_INVALID_CHARS a byte sequence that is invalid in the code page fails the whole
    // conversion, and the name comes out empty rather than with substitute characters.
    const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, token, length, wide.data(), length);
    wide.resize(static_cast<std::size_t>(std::max(units, 0)));
    return wide;
}

CXFileExtend::CXFileExtend() : CTextLoader("CXFileExtend") {}

// Entries are added to those already in the list and stay there when parsing fails, the unfinished
// one included, so the caller has to go by the result. A text without tokens is a success that
// adds nothing.
bool CXFileExtend::Parse(char* token)
{
    while (token != nullptr) {
        const int option = FindOption(token);
        if (option != kTexture && option != kMaterial) {
            ErrorF(kWrongStatement, token);
            return false;
        }
        // The reference is used until ParseOptions returns; nothing may be appended to the list in
        // that time.
        SMaterialExtendEntry& entry = entries_.emplace_back();
        entry.kind = option == kTexture ? kEntryTexture : kEntryMaterial;
        const char* name = GetToken();
        if (name == nullptr) {
            ErrorF(kNoName, nullptr);
            return false;
        }
        entry.name = name;
        if (!ParseOptions(GetToken(), entry)) {
            return false;
        }
        // Gives either the header that ParseOptions pushed back or, at the end of the text, null
        // again.
        token = GetToken();
    }
    return true;
}

// A header with no options is valid: the first token is then the next header or null, and the
// entry keeps its initial values.
bool CXFileExtend::ParseOptions(char* token, SMaterialExtendEntry& entry)
{
    for (; token != nullptr; token = GetToken()) {
        const int option = FindOption(token);
        if (option == kTexture || option == kMaterial) {
            // The header belongs to the next entry, and Parse can only see it if it is given back
            // here.
            UngetToken();
            return true;
        }
        if (option < 0) {
            ErrorF(kWrongStatement, token);
            return false;
        }
        if (!ParseOption(option, entry)) {
            return false;
        }
    }
    return true;
}

// Each case must consume exactly its own arguments, because ParseOptions takes the next token for
// an option. Optional arguments come last and are read in turn: the first one missing ends the
// chain, its field and the later ones stay as they were, and the result is still true.
bool CXFileExtend::ParseOption(int option, SMaterialExtendEntry& entry)
{
    constexpr argument_t failed = argument_t::failed;
    constexpr argument_t read = argument_t::read;
    switch (option) {
    case kBlend: {
        const int code = ReadWordArgument(u"ブレンドの指定が間違ってます。%s", kBlendWords);
        // An unknown word gives -1, which must not reach the entry; the old code stays and the
        // parse fails. The other word options below do the same.
        entry.blendCode = code >= 0 ? code : entry.blendCode;
        return code >= 0;
    }
    case kLayer: {
        const char16_t* message = u"レイヤーの指定が間違ってます。%s";
        std::int32_t layer = 0;
        if (ReadIntegerArgument(message, false, layer) == failed) {
            return false;
        }
        if (layer < 0 || layer > 15) {
            // CurrentToken is still the number just read, so the message shows the value that is
            // out of range.
            ErrorF(message, CurrentToken());
            return false;
        }
        entry.layer = layer;
        return true;
    }
    case kZEnable: {
        const int value = ReadWordArgument(u"Ｚバッファチェックの指定が間違ってます。%s", kBooleanWords);
        entry.zEnable = value >= 0 ? value : entry.zEnable;
        return value >= 0;
    }
    case kZWrite: {
        const int value = ReadWordArgument(u"Ｚバッファ書き込みの指定が間違ってます。%s", kZWriteWords);
        entry.zWrite = value >= 0 ? value : entry.zWrite;
        return value >= 0;
    }
    case kCull: {
        const int value = ReadWordArgument(u"カリングの指定が間違ってます。%s", kCullWords);
        entry.cullMode = value >= 0 ? kCullValues[value] : entry.cullMode;
        return value >= 0;
    }
    case kPoket:
        // "@poket", "@clip" and "@trans" each take away the ordinary flag but not one another's,
        // so an entry naming two of them carries both.
        entry.flags = (entry.flags & ~kMaterialOrdinary) | kMaterialPoket;
        return true;
    case kClip:
        entry.flags = (entry.flags & ~kMaterialOrdinary) | kMaterialClip;
        return true;
    // "@trans 0.5 128 1" stores 0.5, 128 / 255 = about 0.502 and mode 1. In "@trans 0.5 @cull cw"
    // the second read meets "@cull", pushes it back and ends the arguments.
    case kTrans: {
        const char16_t* message = u"トランスの指定が間違ってます。%s";
        entry.flags = (entry.flags & ~kMaterialOrdinary) | kMaterialTrans;
        argument_t result = ReadRealArgument(message, true, entry.transValue);
        std::int32_t minimum = 0;
        if (result == read && (result = ReadIntegerArgument(message, true, minimum)) == read) {
            entry.transMinAlpha = static_cast<float>(minimum) / 255.0f;
            result = ReadIntegerArgument(message, true, entry.transMode);
        }
        return result != failed;
    }
    case kWater: {
        const char16_t* message = u"水面の指定が間違ってます。%s";
        entry.flags |= kMaterialWater | kMaterialUnderWave;
        // Both defaults are set before reading, so "@water" alone gives 0.06 and 0.02 and "@water
        // 0.1" changes only the first. A second value of 0, as in "@water 0.1 0", takes the
        // under-wave flag off again.
        entry.waterWave = 0.06f;
        entry.underWave = 0.02f;
        argument_t result = ReadRealArgument(message, true, entry.waterWave);
        if (result == read && (result = ReadRealArgument(message, true, entry.underWave)) == read &&
            entry.underWave == 0.0f) {
            entry.flags &= ~kMaterialUnderWave;
        }
        return result != failed;
    }
    case kReflect:
        entry.flags |= kMaterialReflect;
        return true;
    case kReflectCaster: {
        std::int32_t value = 0;
        if (ReadIntegerArgument(u"特殊な映り込み対象物の指定が間違ってます。%s", false, value) == failed) {
            return false;
        }
        // Either value sets a flag: nonzero the reflect-only one, zero the no-reflect one. Leaving
        // the option out sets neither.
        entry.flags |= value != 0 ? kMaterialReflectOnly : kMaterialNoReflect;
        return true;
    }
    case kBump:
    // Both spellings mean the same. The file name is required; the integer after it may be
    // missing, but a following token that is neither a number nor a keyword is an error.
    case kBumpMap: {
        const char16_t* message = u"バンプの指定が間違ってます。%s";
        entry.flags |= kMaterialBump;
        const char* file = nullptr;
        if (ReadNameArgument(message, false, file) == failed) {
            return false;
        }
        entry.bumpFile = DefinitionFileName(file);
        return ReadIntegerArgument(message, true, entry.bumpValue) != failed;
    }
    case kNormalMap: {
        const char16_t* message = u"法線マップの指定が間違ってます。%s";
        entry.flags |= kMaterialNormalMap;
        const char* file = nullptr;
        if (ReadNameArgument(message, false, file) == failed) {
            return false;
        }
        entry.normalMapFile = DefinitionFileName(file);
        return ReadRealArgument(message, true, entry.heightScale) != failed;
    }
    case kCubeMap: {
        entry.flags |= kMaterialCubeMap;
        const char* file = nullptr;
        if (ReadNameArgument(u"キューブマップの指定が間違ってます。%s", false, file) == failed) {
            return false;
        }
        entry.cubeMapFile = DefinitionFileName(file);
        return true;
    }
    case kMulti: {
        const char16_t* message = u"マルチレイヤ\uFF0Dの指定が間違ってます。%s";
        entry.flags |= kMaterialMulti;
        const char* file = nullptr;
        if (ReadNameArgument(message, false, file) == failed) {
            return false;
        }
        entry.multiFile = DefinitionFileName(file);
        // The two scales are independent: "@multi a.bmp 2" sets U to 2 and leaves V at the value
        // the entry had.
        argument_t result = ReadRealArgument(message, true, entry.multiScaleU);
        if (result == read) {
            result = ReadRealArgument(message, true, entry.multiScaleV);
        }
        return result != failed;
    }
    case kScroll: {
        const char16_t* message = u"スクロールの指定が間違ってます。%s";
        std::int32_t stages = 0;
        if (ReadIntegerArgument(message, false, stages) == failed) {
            return false;
        }
        // Only 0, 1 and 2 are accepted; U, V and the period may then follow in that order, so a
        // period cannot be given without both speeds.
        if (stages < 0 || stages > 2) {
            ErrorF(message, CurrentToken());
            return false;
        }
        entry.scrollStages = stages;
        argument_t result = ReadRealArgument(message, true, entry.scrollU);
        if (result == read && (result = ReadRealArgument(message, true, entry.scrollV)) == read) {
            result = ReadRealArgument(message, true, entry.scrollPeriod);
        }
        return result != failed;
    }
    case kAnime: {
        const char16_t* message = u"アニメーションの指定が間違ってます。%s";
        std::int32_t count = 0;
        if (ReadIntegerArgument(message, false, count) == failed) {
            return false;
        }
        // The count is checked before it sizes the frame list below, where a negative one would
        // turn into a huge size.
        if (count < 0 || count > kMaxAnimeFrames) {
            ErrorF(message, CurrentToken());
            return false;
        }
        float period = 0.0f;
        if (ReadRealArgument(message, false, period) == failed) {
            return false;
        }
        // Reached only when both required arguments are good. "@anime 4 0.5" leaves four null
        // frames and a period of 0.5, replacing frames from an earlier "@anime" of the same entry.
        entry.animeFrames.assign(static_cast<std::size_t>(count), nullptr);
        entry.animePeriod = period;
        return true;
    }
    case kCaster:
    case kReceiver: {
        std::int32_t value = 0;
        const char16_t* message =
            option == kCaster ? u"キャスターの指定が間違ってます。%s" : u"レシーバーの指定が間違ってます。%s";
        if (ReadIntegerArgument(message, false, value) == failed) {
            return false;
        }
        // Zero clears the flag instead of leaving it alone, so the option can also turn off a flag
        // the entry already has.
        SetBit(entry.flags, option == kCaster ? kMaterialCaster : kMaterialReceiver, value != 0);
        return true;
    }
    case kZBias: {
        float bias = 0.0f;
        if (ReadRealArgument(u"Ｚバイアスの指定が間違ってます。%s", false, bias) == failed) {
            return false;
        }
        // Out-of-range values are pulled in without a report: -1 becomes 0 and 20 becomes 16.
        entry.zBias = std::clamp(bias, 0.0f, 16.0f);
        return true;
    }
    case kTrace: {
        const char16_t* message = u"トレースの指定が間違ってます。%s";
        // All three switches are required and read before a flag changes. "@trace 1 0 1" sets the
        // first and third flags and clears the second.
        std::int32_t switches[3] = {};
        for (std::int32_t& value : switches) {
            if (ReadIntegerArgument(message, false, value) == failed) {
                return false;
            }
        }
        SetBit(entry.flags, kMaterialTrace1, switches[0] != 0);
        SetBit(entry.flags, kMaterialTrace2, switches[1] != 0);
        SetBit(entry.flags, kMaterialTrace3, switches[2] != 0);
        return true;
    }
    case kEffectOnly:
        // This option and the three after it take no argument and can only set their flag; no word
        // here clears it.
        entry.flags |= kMaterialEffectOnly;
        return true;
    case kNormalLight:
        entry.flags |= kMaterialNormalLight;
        return true;
    case kFogDisable:
        entry.flags |= kMaterialFogDisable;
        return true;
    case kLightDisable:
        entry.flags |= kMaterialLightDisable;
        return true;
    // The two header options would land here, but ParseOptions returns before passing them on.
    default:
        return false;
    }
}

// With several entries of the same kind and name the first one read wins. Null means no match; a
// result points into entries_, so it should not be held across another parse.
const SMaterialExtendEntry* CXFileExtend::FindEntry(std::int32_t kind, const char* name) const
{
    for (const SMaterialExtendEntry& entry : entries_) {
        if (entry.kind == kind && SameWord(entry.name.c_str(), name)) {
            return &entry;
        }
    }
    return nullptr;
}
