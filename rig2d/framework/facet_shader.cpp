/*
 * Keeps one process-wide holder of the effect and its vertex declaration. Instance creates the
 * holder, EnsureEffect fills it and has to run before EffectObject is of use, and ReleaseEffect
 * empties it so that a later EnsureEffect can build again. In the effect, mask set-up writes
 * texture alpha into the channel picked by channelFlag and the masked programs read one minus that
 * channel: a stored 0.25 under a flag of 1 gives a mask value of 0.75, or 0.25 in the inverted
 * programs.
 */
#include "rig2d/framework/facet_shader.h"

#include <cstring>

#include "platform/gfx/resources.h"
#include "rig2d/framework/facet_framework.h"

namespace Rig2D::Facet::Framework {

namespace {

// Null means that no holder exists and the next Instance call makes one.
FacetShader_D3D9* shaderInstance = nullptr;

// Texture coordinates arrive with v upward; the programs turn them for the device's textures.
const char kEffectText[] = R"(// The Rig2D model renderer.
@common
uniform mat4 projectMatrix;
uniform mat4 clipMatrix;
uniform vec4 baseColor;
uniform vec4 multiplyColor;
uniform vec4 screenColor;
uniform vec4 channelFlag;
uniform sampler2D mainTexture;
uniform sampler2D maskTexture;
vec4 Shade(vec2 uv, bool premultiplied)
{
    vec4 tex = texture(mainTexture, uv);
    vec3 rgb = tex.rgb * multiplyColor.rgb;
    rgb = premultiplied ? rgb + screenColor.rgb * tex.a - rgb * screenColor.rgb
                        : rgb + screenColor.rgb - rgb * screenColor.rgb;
    vec4 colour = vec4(rgb, tex.a) * baseColor;
    if (!premultiplied)
        colour.rgb *= colour.a;
    return colour;
}
float MaskValue(vec4 clipPosition)
{
    vec4 m = (1.0 - texture(maskTexture, clipPosition.xy / clipPosition.w)) * channelFlag;
    return m.r + m.g + m.b + m.a;
}
@vertex VertNormal
out vec2 texCoord;
void main()
{
    gl_Position = projectMatrix * vec4(inPosition.xy, 0.0, 1.0);
    texCoord = vec2(inTexCoord0.x, 1.0 - inTexCoord0.y);
}
@vertex VertSetupMask
out vec2 texCoord;
out vec4 clipPosition;
void main()
{
    gl_Position = projectMatrix * vec4(inPosition.xy, 0.0, 1.0);
    clipPosition = gl_Position;
    texCoord = vec2(inTexCoord0.x, 1.0 - inTexCoord0.y);
}
@vertex VertMasked
out vec2 texCoord;
out vec4 clipPosition;
void main()
{
    gl_Position = projectMatrix * vec4(inPosition.xy, 0.0, 1.0);
    clipPosition = clipMatrix * vec4(inPosition.xy, 0.0, 1.0);
    texCoord = vec2(inTexCoord0.x, 1.0 - inTexCoord0.y);
}
@fragment PixelSetupMask
in vec2 texCoord;
in vec4 clipPosition;
void main()
{
    vec2 p = clipPosition.xy / clipPosition.w;
    float inside = step(baseColor.x, p.x) * step(baseColor.y, p.y) * step(p.x, baseColor.z) * step(p.y, baseColor.w);
    outColor = channelFlag * texture(mainTexture, texCoord).a * inside;
}
@fragment PixelNormal
in vec2 texCoord;
void main() { outColor = Shade(texCoord, false); }
@fragment PixelNormalPremultiplied
in vec2 texCoord;
void main() { outColor = Shade(texCoord, true); }
@fragment PixelMasked
in vec2 texCoord;
in vec4 clipPosition;
void main() { outColor = Shade(texCoord, false) * MaskValue(clipPosition); }
@fragment PixelMaskedInverted
in vec2 texCoord;
in vec4 clipPosition;
void main() { outColor = Shade(texCoord, false) * (1.0 - MaskValue(clipPosition)); }
@fragment PixelMaskedPremultiplied
in vec2 texCoord;
in vec4 clipPosition;
void main() { outColor = Shade(texCoord, true) * MaskValue(clipPosition); }
@fragment PixelMaskedInvertedPremultiplied
in vec2 texCoord;
in vec4 clipPosition;
void main() { outColor = Shade(texCoord, true) * (1.0 - MaskValue(clipPosition)); }
@technique ShaderNames_SetupMask
@pass p0 vertex=VertSetupMask fragment=PixelSetupMask
@technique ShaderNames_Normal
@pass p0 vertex=VertNormal fragment=PixelNormal
@technique ShaderNames_NormalMasked
@pass p0 vertex=VertMasked fragment=PixelMasked
@technique ShaderNames_NormalMaskedInverted
@pass p0 vertex=VertMasked fragment=PixelMaskedInverted
@technique ShaderNames_NormalPremultipliedAlpha
@pass p0 vertex=VertNormal fragment=PixelNormalPremultiplied
@technique ShaderNames_NormalMaskedPremultipliedAlpha
@pass p0 vertex=VertMasked fragment=PixelMaskedPremultiplied
@technique ShaderNames_NormalMaskedInvertedPremultipliedAlpha
@pass p0 vertex=VertMasked fragment=PixelMaskedInvertedPremultiplied
)";

}  // namespace

FacetShader_D3D9* FacetShader_D3D9::Instance()
{
    if (!shaderInstance)
        shaderInstance = FrameworkNew<FacetShader_D3D9>();
    return shaderInstance;
}

// Deleting the holder runs its destructor, which gives up the device objects as well.
void FacetShader_D3D9::Release()
{
    FrameworkDelete(shaderInstance);
    // Cleared so that a later Instance call builds a new holder instead of returning the deleted
    // one.
    shaderInstance = nullptr;
}

FacetShader_D3D9::~FacetShader_D3D9()
{
    ReleaseEffect();
}

// Creation needs both pointers to be null; with either one present nothing is made, which is why
// ReleaseEffect clears the two together.
void FacetShader_D3D9::EnsureEffect(IDirect3DDevice9* device)
{
    if (!effect_ && !declaration_) {
        // Shade gives the same result for straight and premultiplied texels. With alpha 0.5,
        // screen 0.5 and white base and multiply colours, a straight 0.5 becomes 0.5 + 0.5 - 0.25
        // = 0.75, then 0.375 after the alpha multiply; a premultiplied 0.25 becomes 0.25 + 0.25 -
        // 0.125 = 0.375. Mask set-up reuses baseColor as a rectangle, xy the lower and zw the
        // upper bounds, and writes zero outside it.
        if (FAILED(D3DXCreateEffect(device, kEffectText, static_cast<std::uint32_t>(std::strlen(kEffectText)), nullptr,
                                    nullptr, 0, nullptr, &effect_, nullptr)))
            FrameworkLog(kLogError, "[FCT][E]CreateShader failed\n");
        // Two floats at offset 0 and two at offset 8 make a 16-byte vertex, the layout of
        // FacetRenderer_D3D9::Vertex; change both together.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 8, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END()};
        if (FAILED(device->CreateVertexDeclaration(elements, &declaration_)))
            FrameworkLog(kLogError, "[FCT][E]CreateVertexDeclaration failed\n");
    }
    // Set on every call, not just after creation, because the device holds one current declaration
    // that other drawing may replace.
    if (declaration_)
        device->SetVertexDeclaration(declaration_);
}

void FacetShader_D3D9::ReleaseEffect()
{
    // Both pointers are nulled after their release, so the destructor can follow an explicit call
    // without releasing twice.
    if (effect_)
        effect_->Release();
    effect_ = nullptr;
    if (declaration_)
        declaration_->Release();
    declaration_ = nullptr;
}

}  // namespace Rig2D::Facet::Framework
