/*
 * Turns the text form of a shader effect into an effect_source_t. ParseEffectSource feeds the text
 * line by line to a parser_t, which appends GLSL to the open section and acts on each '@' line.
 * Work that depends on the uniforms waits for Finish, when the whole common section has been read:
 * it derives the parameters from that code, adds the specialised ones, applies the sampler lines
 * and links each pass to its stages. SpecialisationDefines turns current parameter values into the
 * #define lines for a program. A failure appends to the error text and ends the parse, leaving the
 * effect partly filled.
 */
#include "platform/gfx/effect_source.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/gfx/device_state.h"
#include "platform/text_case.h"

namespace rothmel::gfx {
namespace {

// Each value of a specialised parameter may need a program of every pass it is drawn with.
constexpr int kMaxSpecialised = 256;

// Holds the state number as a plain integer, so that one Lookup serves both render and sampler
// states although their enum types differ.
struct named_state_t {
    const char* name;
    std::uint32_t value;
};

// Names are the D3DRS_ constants without their prefix. A state that has no row here makes the pass
// that sets it fail with "bad pass state".
constexpr named_state_t kRenderStates[] = {
    {"ZEnable", D3DRS_ZENABLE},
    {"FillMode", D3DRS_FILLMODE},
    {"ShadeMode", D3DRS_SHADEMODE},
    {"ZWriteEnable", D3DRS_ZWRITEENABLE},
    {"AlphaTestEnable", D3DRS_ALPHATESTENABLE},
    {"SrcBlend", D3DRS_SRCBLEND},
    {"DestBlend", D3DRS_DESTBLEND},
    {"CullMode", D3DRS_CULLMODE},
    {"ZFunc", D3DRS_ZFUNC},
    {"AlphaRef", D3DRS_ALPHAREF},
    {"AlphaFunc", D3DRS_ALPHAFUNC},
    {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE},
    {"FogEnable", D3DRS_FOGENABLE},
    {"SpecularEnable", D3DRS_SPECULARENABLE},
    {"StencilEnable", D3DRS_STENCILENABLE},
    {"StencilFail", D3DRS_STENCILFAIL},
    {"StencilZFail", D3DRS_STENCILZFAIL},
    {"StencilPass", D3DRS_STENCILPASS},
    {"StencilFunc", D3DRS_STENCILFUNC},
    {"StencilRef", D3DRS_STENCILREF},
    {"StencilMask", D3DRS_STENCILMASK},
    {"StencilWriteMask", D3DRS_STENCILWRITEMASK},
    {"TextureFactor", D3DRS_TEXTUREFACTOR},
    {"Lighting", D3DRS_LIGHTING},
    {"ClipPlaneEnable", D3DRS_CLIPPLANEENABLE},
    {"ColorWriteEnable", D3DRS_COLORWRITEENABLE},
    {"BlendOp", D3DRS_BLENDOP},
    {"ScissorTestEnable", D3DRS_SCISSORTESTENABLE},
    {"SlopeScaleDepthBias", D3DRS_SLOPESCALEDEPTHBIAS},
    {"DepthBias", D3DRS_DEPTHBIAS},
    {"SeparateAlphaBlendEnable", D3DRS_SEPARATEALPHABLENDENABLE},
    {"SrcBlendAlpha", D3DRS_SRCBLENDALPHA},
    {"DestBlendAlpha", D3DRS_DESTBLENDALPHA},
    {"BlendOpAlpha", D3DRS_BLENDOPALPHA},
};

constexpr named_state_t kSamplerStates[] = {
    {"AddressU", D3DSAMP_ADDRESSU},         {"AddressV", D3DSAMP_ADDRESSV},
    {"AddressW", D3DSAMP_ADDRESSW},         {"BorderColor", D3DSAMP_BORDERCOLOR},
    {"MagFilter", D3DSAMP_MAGFILTER},       {"MinFilter", D3DSAMP_MINFILTER},
    {"MipFilter", D3DSAMP_MIPFILTER},       {"MipMapLodBias", D3DSAMP_MIPMAPLODBIAS},
    {"MaxMipLevel", D3DSAMP_MAXMIPLEVEL},   {"MaxAnisotropy", D3DSAMP_MAXANISOTROPY},
};

bool SameName(std::string_view a, const char* b)
{
    return platform::EqualsIgnoringAsciiCase(a, b);
}

// Scans from the front and compares without regard to case. On a miss, value keeps what the caller
// put there.
template <std::size_t N>
bool Lookup(const named_state_t (&table)[N], std::string_view name, std::uint32_t& value)
{
    for (const named_state_t& entry : table) {
        if (SameName(name, entry.name)) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// A state value: an integer (decimal or 0x hex) or, with a decimal point, a float stored bit for bit.
bool ParseValue(const std::string& text, std::uint32_t& value)
{
    char* end = nullptr;
    // The decimal point alone selects the float path: 0.5 is stored as 0x3F000000. Without it,
    // base 0 lets the prefix decide, so 0x80 is 128 and 010 is octal 8, while 1e3 stops at the e
    // and is refused.
    if (text.find('.') != std::string::npos) {
        const float f = std::strtof(text.c_str(), &end);
        value = FloatState(f);
    } else {
        value = static_cast<std::uint32_t>(std::strtoul(text.c_str(), &end, 0));
    }
    // Leftover characters, as in 5x, are refused. Empty text needs its own test because parsing it
    // also ends at the terminator.
    return end != nullptr && *end == '\0' && !text.empty();
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Strips comments so that a uniform mentioned in one is not taken for a parameter. A line comment
// leaves its newline and a block comment a space, so tokens on either side of it do not join.
std::string WithoutComments(const std::string& code)
{
    std::string out;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code.compare(i, 2, "//") == 0) {
            i = code.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
            out += '\n';
        } else if (code.compare(i, 2, "/*") == 0) {
            const std::size_t end = code.find("*/", i + 2);
            i = end == std::string::npos ? code.size() : end + 1;
            out += ' ';
        } else {
            out += code[i];
        }
    }
    return out;
}

// Sets type and component count from a GLSL type name. A type without a row, such as mat3 or uint,
// returns false and leaves p as it was.
bool ParamShape(const std::string& type, effect_param_t& p)
{
    static const std::pair<const char*, std::pair<param_type, std::uint32_t>> kTypes[] = {
        {"float", {param_type::floats, 1}},  {"vec2", {param_type::floats, 2}},
        {"vec3", {param_type::floats, 3}},   {"vec4", {param_type::floats, 4}},
        {"mat4", {param_type::matrix, 16}},  {"int", {param_type::ints, 1}},
        {"ivec2", {param_type::ints, 2}},    {"ivec3", {param_type::ints, 3}},
        {"ivec4", {param_type::ints, 4}},    {"bool", {param_type::bools, 1}},
        {"sampler2D", {param_type::sampler2d, 1}}, {"samplerCube", {param_type::samplercube, 1}},
    };
    for (const auto& [name, shape] : kTypes) {
        if (type == name) {
            p.type = shape.first;
            p.components = shape.second;
            return true;
        }
    }
    return false;
}

// Splits GLSL into identifiers, numbers and single punctuation characters.
std::vector<std::string> Tokens(const std::string& code)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < code.size()) {
        const auto c = static_cast<unsigned char>(code[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalnum(c) || c == '_') {
            std::size_t end = i;
            while (end < code.size() &&
                   (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_')) {
                ++end;
            }
            tokens.push_back(code.substr(i, end - i));
            i = end;
        } else {
            // Everything else becomes a token of one character: a[4]; gives a, [, 4, ] and ;, and
            // 1.5 falls into three tokens.
            tokens.emplace_back(1, code[i++]);
        }
    }
    return tokens;
}

// Admits no sign, blank or suffix, so stoul and stoi can read the whole text. It does not bound
// the value; callers limit the length to prevent overflow.
bool Digits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// `uniform TYPE NAME [N];` and `uniform NAME { ... }` at any nesting depth of the common code.
bool CollectParams(const std::string& common, std::vector<effect_param_t>& params, std::string& errors)
{
    const std::vector<std::string> t = Tokens(WithoutComments(common));
    std::uint32_t unit = 0;
    // A declaration needs at least two tokens after the keyword, hence the bound. Only the word
    // uniform is looked for, so qualifiers before it, such as layout(std140), are passed over.
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i] != "uniform") {
            continue;
        }
        effect_param_t p;
        // A brace after the first name marks a block. It gets no bytes here, and its members are
        // not listed because they carry no uniform keyword of their own.
        if (t[i + 2] == "{") {
            p.name = t[i + 1];
            p.type = param_type::block;
            p.components = 0;
            params.push_back(std::move(p));
            continue;
        }
        p.name = t[i + 2];
        // The token after the keyword must be the type itself: uniform highp float x fails with
        // highp as the unsupported type.
        if (!ParamShape(t[i + 1], p)) {
            errors += "unsupported parameter type '" + t[i + 1] + "' of " + p.name + "\n";
            return false;
        }
        std::size_t next = i + 3;
        if (next + 2 < t.size() && t[next] == "[") {
            // Five digits at most keep stoul in range; the limit of 1024 is applied further down.
            // A named constant as the size is refused, since nothing here evaluates it.
            if (!Digits(t[next + 1]) || t[next + 2] != "]" || t[next + 1].size() > 5) {
                errors += "bad array size of " + p.name + "\n";
                return false;
            }
            p.count = static_cast<std::uint32_t>(std::stoul(t[next + 1]));
            next += 3;
        }
        // Initialisers and lists such as float a, b; end here, because one name is read per
        // declaration.
        if (next >= t.size() || t[next] != ";") {
            errors += "parameter " + p.name + " is not a plain declaration\n";
            return false;
        }
        // A sampler cannot be an array, as a parameter has room for one unit and one texture.
        if (p.count == 0 || p.count > 1024 || (p.IsSampler() && p.count != 1)) {
            errors += "bad array size of " + p.name + "\n";
            return false;
        }
        if (p.IsSampler()) {
            // Units count samplers only, in order of declaration, so reordering them in the common
            // code moves them to other texture stages.
            p.unit = unit++;
        } else {
            // Values start as zeros with four bytes per component: a vec4 array of 8 gets 4 * 8 *
            // 4 = 128 bytes.
            p.value.assign(p.ByteSize(), 0);
        }
        params.push_back(std::move(p));
    }
    if (unit > 8) {
        errors += "more than 8 samplers\n";
        return false;
    }
    return true;
}

// Keeps what must survive from line to line: the open section and the sampler lines put aside.
// Call Line for the lines in order, then Finish once, and stop at the first false.
class parser_t {
public:
    parser_t(effect_source_t& effect, std::string& errors) : effect_(effect), errors_(errors) {}

    bool Line(const std::string& line, int number)
    {
        // The carriage return counts as blank, so an empty line with a CRLF ending is still seen
        // as empty.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] != '@') {
            if (section_ != nullptr) {
                *section_ += line;
                *section_ += '\n';
            } else if (first != std::string::npos && line.compare(first, 2, "//") != 0) {
                return Fail(number, "text outside a section");
            }
            return true;
        }
        const std::vector<std::string> words = Words(line.substr(first + 1));
        if (words.empty()) {
            return Fail(number, "empty directive");
        }
        // A directive closes the open section even if it takes no text itself, so GLSL after a
        // @sampler line is outside a section. A further @common opens the same text again and
        // appends to it.
        section_ = nullptr;
        const std::string& directive = words[0];
        if (directive == "common") {
            section_ = &effect_.common;
        } else if ((directive == "vertex" || directive == "fragment") && words.size() == 2) {
            auto& stages = directive == "vertex" ? effect_.vertexStages : effect_.fragmentStages;
            if (stages.count(words[1]) != 0) {
                return Fail(number, "stage " + words[1] + " defined twice");
            }
            // The subscript creates the empty stage. Nodes of a std::map do not move, so section_
            // stays valid as other stages are added.
            section_ = &stages[words[1]];
        } else if (directive == "technique" && words.size() == 2) {
            effect_.techniques.push_back({words[1], {}});
        } else if (directive == "pass" && words.size() >= 2) {
            return Pass(words, number);
        } else if (directive == "sampler" && words.size() >= 2) {
            // Put aside with its line number, because the uniform it names may come later in the
            // text and is known only in Finish.
            samplerLines_.emplace_back(number, words);
        } else if (directive == "specialise" && words.size() == 3) {
            return Specialisation(words, number);
        } else {
            return Fail(number, "unknown directive @" + directive);
        }
        return true;
    }

    // The order of the steps matters: uniforms are collected first so that specialised names can
    // be checked against them and sampler lines can find their parameter. Stages are looked up
    // last, when all of them have been read.
    bool Finish()
    {
        if (!CollectParams(effect_.common, effect_.params, errors_)) {
            return false;
        }
        for (const effect_specialisation_t& specialisation : effect_.specialisations) {
            if (!AddSpecialisedParam(specialisation)) {
                return false;
            }
        }
        for (const auto& [number, words] : samplerLines_) {
            if (!Sampler(words, number)) {
                return false;
            }
        }
        if (effect_.techniques.empty()) {
            errors_ += "no technique\n";
            return false;
        }
        for (effect_technique_t& technique : effect_.techniques) {
            if (technique.passes.empty()) {
                errors_ += "technique " + technique.name + " has no pass\n";
                return false;
            }
            for (auto& pass : technique.passes) {
                const auto vertex = effect_.vertexStages.find(pass->vertexName);
                const auto fragment = effect_.fragmentStages.find(pass->fragmentName);
                if (vertex == effect_.vertexStages.end() || fragment == effect_.fragmentStages.end()) {
                    errors_ += "pass " + pass->name + " names a missing stage\n";
                    return false;
                }
                // These pointers lead into the effect object itself, so it must outlive its passes
                // and stay at its address; moving or copying it would leave common and params
                // pointing at the old object.
                pass->common = &effect_.common;
                pass->vertexBody = &vertex->second;
                pass->fragmentBody = &fragment->second;
                pass->params = &effect_.params;
            }
        }
        return true;
    }

private:
    bool Fail(int number, const std::string& message)
    {
        errors_ += "line " + std::to_string(number) + ": " + message + "\n";
        return false;
    }

    // Splits at the first equals sign. The name must not be empty but the value may be: ZEnable=
    // gets through here and is then refused by ParseValue.
    static bool Assignment(const std::string& word, std::string& key, std::string& value)
    {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            return false;
        }
        key = word.substr(0, eq);
        value = word.substr(eq + 1);
        return true;
    }

    // Adds a pass to the latest technique. Stage names are only recorded, so a stage may be
    // defined after the pass that uses it; one that is left out stays empty and fails in Finish.
    // The pass is stored only after each of its words has been accepted.
    bool Pass(const std::vector<std::string>& words, int number)
    {
        if (effect_.techniques.empty()) {
            return Fail(number, "@pass before any @technique");
        }
        auto pass = std::make_unique<effect_pass_t>();
        pass->name = words[1];
        for (std::size_t i = 2; i < words.size(); ++i) {
            std::string key;
            std::string value;
            if (!Assignment(words[i], key, value)) {
                return Fail(number, "expected Name=value, got " + words[i]);
            }
            D3DRENDERSTATETYPE state;
            std::uint32_t number32 = 0;
            if (key == "vertex") {
                pass->vertexName = value;
            } else if (key == "fragment") {
                pass->fragmentName = value;
            } else if (RenderStateByName(key, state) && ParseValue(value, number32)) {
                pass->renderStates.emplace_back(state, number32);
            } else {
                return Fail(number, "bad pass state " + words[i]);
            }
        }
        effect_.techniques.back().passes.push_back(std::move(pass));
        return true;
    }

    bool Specialisation(const std::vector<std::string>& words, int number)
    {
        const std::string& name = words[1];
        const bool identifier = (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_') &&
                                std::all_of(name.begin(), name.end(), [](char c) {
                                    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                                });
        // The name becomes a macro, so it has to be an identifier. The length test stands before
        // stoi because three digits cannot overflow: 256 is accepted, 257 and 999 are not.
        if (!identifier || !Digits(words[2]) || words[2].size() > 3 || std::stoi(words[2]) > kMaxSpecialised) {
            return Fail(number, "@specialise takes a name and a maximum of 0 to " + std::to_string(kMaxSpecialised));
        }
        for (const effect_specialisation_t& other : effect_.specialisations) {
            if (other.name == name) {
                return Fail(number, name + " specialised twice");
            }
        }
        effect_.specialisations.push_back({name, std::stoi(words[2])});
        return true;
    }

    bool AddSpecialisedParam(const effect_specialisation_t& specialisation)
    {
        const bool declared = std::any_of(effect_.params.begin(), effect_.params.end(),
                                          [&](const effect_param_t& p) { return p.name == specialisation.name; });
        // The #define of a specialised name would also rewrite a uniform declared under that name,
        // so the two must not meet.
        if (declared) {
            errors_ += specialisation.name + " is specialised and also a uniform\n";
            return false;
        }
        effect_param_t p;
        p.name = specialisation.name;
        p.type = param_type::ints;
        // One int of four bytes, which matches the default shape of one component and one element;
        // it starts at the maximum.
        p.value.resize(4);
        std::memcpy(p.value.data(), &specialisation.maximum, 4);
        effect_.params.push_back(std::move(p));
        return true;
    }

    // Several lines may name the same sampler; their states are appended in the order of the text.
    bool Sampler(const std::vector<std::string>& words, int number)
    {
        auto param = std::find_if(effect_.params.begin(), effect_.params.end(),
                                  [&](const effect_param_t& p) { return p.name == words[1]; });
        if (param == effect_.params.end() || !param->IsSampler()) {
            return Fail(number, "@sampler names no sampler: " + words[1]);
        }
        for (std::size_t i = 2; i < words.size(); ++i) {
            std::string key;
            std::string value;
            D3DSAMPLERSTATETYPE state;
            std::uint32_t number32 = 0;
            if (!Assignment(words[i], key, value) || !SamplerStateByName(key, state) ||
                !ParseValue(value, number32)) {
                return Fail(number, "bad sampler state " + words[i]);
            }
            param->samplerStates.emplace_back(state, number32);
        }
        return true;
    }

    effect_source_t& effect_;
    std::string& errors_;
    // Receives the GLSL lines; null while no section is open. It points into effect_.
    std::string* section_ = nullptr;
    std::vector<std::pair<int, std::vector<std::string>>> samplerLines_;
};

} // namespace

// Writes state only on success, so a caller must not read it after false.
bool RenderStateByName(std::string_view name, D3DRENDERSTATETYPE& state)
{
    std::uint32_t value = 0;
    if (!Lookup(kRenderStates, name, value)) {
        return false;
    }
    state = static_cast<D3DRENDERSTATETYPE>(value);
    return true;
}

bool SamplerStateByName(std::string_view name, D3DSAMPLERSTATETYPE& state)
{
    std::uint32_t value = 0;
    if (!Lookup(kSamplerStates, name, value)) {
        return false;
    }
    state = static_cast<D3DSAMPLERSTATETYPE>(value);
    return true;
}

std::string SpecialisationDefines(const effect_source_t& effect)
{
    std::string defines;
    for (const effect_specialisation_t& specialisation : effect.specialisations) {
        const auto found = std::find_if(effect.params.begin(), effect.params.end(),
                                        [&](const effect_param_t& p) { return p.name == specialisation.name; });
        std::int32_t value = specialisation.maximum;
        // Without a four-byte value to copy, the maximum stands.
        if (found != effect.params.end() && found->value.size() == 4) {
            std::memcpy(&value, found->value.data(), 4);
        }
        // With a maximum of 4, a stored 9 becomes 4 and a stored -1 becomes 0, so the constant
        // stays in the range the effect declares.
        value = std::clamp(value, 0, specialisation.maximum);
        defines += "#define " + specialisation.name + " " + std::to_string(value) + "\n";
    }
    return defines;
}

// Adds to effect without clearing it, so pass an empty one: stages left from an earlier parse
// would be reported as defined twice.
bool ParseEffectSource(std::string_view text, effect_source_t& effect, std::string& errors)
{
    parser_t parser(effect, errors);
    std::size_t start = 0;
    int number = 1;
    // The comparison includes the end so that a last line without a newline is read. Text that
    // ends in a newline gives one more, empty line, and empty text gives a single one before
    // Finish reports the missing technique.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (!parser.Line(std::string(text.substr(start, end - start)), number)) {
            return false;
        }
        start = end + 1;
        ++number;
    }
    return parser.Finish();
}

} // namespace rothmel::gfx
