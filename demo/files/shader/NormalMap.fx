// The field shader. Eight techniques share one vertex stage: plain textured lighting
// (DefaultMap), two scrolled layers of one picture (DefaultMap2), normal mapping (NormalMap),
// normal mapping with a height offset (ParallaxMap), a reflecting surface (ReflectMap: the
// mirrored scene image or a cube map), water (WaterMap), water over the underwater image
// (UnderMap) and both (WaterUnderMap). Lighting runs in object space: the program hands over the
// device lights, the eye and the material already moved there. The two plain techniques take
// the light that is linear across a face from their vertices and light each pixel only with
// point and spot lights and highlights: turning shadows on draws every textured material here,
// and a loop over every light for every pixel cost more than the rest of the frame. The
// normal-mapped techniques light each pixel wholly. Fog is linear in view depth.
// What the lighting needs is compiled in, each value with programs of its own: LightCount, the
// lights that are on (first in the block); PointLights, whether any of them is a point or spot
// light; Unlit, a scene drawn without lighting; Shiny, a material with specular highlights;
// Shadowed, a shadow receiver darkened here by the shadow map (ShadowMap.fx's receiving pass, done
// in the same drawing instead of drawing the receiver again); ShinePower, the material's power when
// it is a whole number up to 64 (0 for any other), whose highlight is then a few multiplications
// where pow costs a software renderer more than the rest of a highlight.
@specialise LightCount 8
@specialise PointLights 1
@specialise Unlit 1
@specialise Shiny 1
@specialise Shadowed 1
@specialise ShinePower 64
@common
uniform mat4 mP;
uniform mat4 mWV;
uniform mat4 mTex0;
uniform mat4 mTex1;
uniform mat4 mLVP;
uniform vec4 vEyePos;
uniform vec4 AmbientColor;
uniform vec4 LightSpecular;
uniform float Power;
uniform vec4 vFog;
uniform vec4 FogColor;
uniform float WaterWave;
uniform float UnderWave;
uniform float HeightScale;
uniform float Aspect;
uniform float TexSize;
uniform float Bias;
uniform float LightAmbient;
uniform bool ReflectEnable;
uniform bool CubeEnable;
uniform sampler2D DecaleTex;
uniform sampler2D NormalMap;
uniform sampler2D ReflectMap;
uniform samplerCube CubeMap;
uniform sampler2D UnderMap;
uniform sampler2D ShadowTex;
// Eight light records of 26 words: type, diffuse, specular, ambient, position, direction,
// range, falloff, three attenuations, theta, phi. A type outside 1..3 is a light that is off:
// its colours are black, so it adds nothing; the lights past LightCount are not read.
layout(std140) uniform LightObj { vec4 lightWords[52]; };
// Diffuse, ambient, specular, emissive.
layout(std140) uniform Material { vec4 materialColours[4]; };

float LightWord(int light, int word) {
    int k = light * 26 + word;
    return lightWords[k / 4][k % 4];
}
vec3 LightVector(int light, int word) {
    return vec3(LightWord(light, word), LightWord(light, word + 1), LightWord(light, word + 2));
}
// What Lighting adds up: everything; the part that is linear across a flat face (ambient,
// emissive, directional and unshaded lights), which a vertex can carry; the rest (point and
// spot lights, highlights), which only a pixel gets right.
const int WholeLight = 0;
const int FlatLight = 1;
const int PixelLight = 2;
// The highlight's falloff: x to the material's power.
float ShineFalloff(float x) {
    if (ShinePower == 0) return pow(x, Power);
    float result = 1.0;
    float square = x;
    for (int bit = 0; bit < 7; ++bit) {
        if (((ShinePower >> bit) & 1) != 0) result *= square;
        square *= square;
    }
    return result;
}
// The lit colour (rgb) of a surface point; specular light is added to `shine`.
vec3 Lighting(vec3 position, vec3 normal, out vec3 shine, int part) {
    vec3 lit = part == PixelLight ? vec3(0.0) : AmbientColor.rgb * materialColours[1].rgb + materialColours[3].rgb;
    shine = vec3(0.0);
    vec3 toEye = normalize(vEyePos.xyz - position);
    for (int i = 0; i < LightCount; ++i) {
        bool directional = PointLights == 0 || floatBitsToInt(LightWord(i, 0)) == 3;
        bool diffuseHere = directional ? part != PixelLight : part != FlatLight;
        bool shineHere = Shiny != 0 && part != FlatLight;
        if (!diffuseHere && !shineHere) continue;
        vec3 diffuse = LightVector(i, 1);
        vec3 toLight;
        float attenuation = 1.0;
        if (directional) {
            // Theta 1 marks a light of a scene drawn without lighting: plain colour.
            if (Unlit != 0 && LightWord(i, 24) > 0.5) {
                if (diffuseHere) lit += diffuse;
                continue;
            }
            toLight = -LightVector(i, 16);
        } else {
            vec3 d = LightVector(i, 13) - position;
            float distance = length(d);
            toLight = d / max(distance, 0.0001);
            attenuation = 1.0 / max(LightWord(i, 21) + LightWord(i, 22) * distance +
                                    LightWord(i, 23) * distance * distance, 0.0001);
        }
        float facing = max(dot(normal, toLight), 0.0);
        if (diffuseHere) {
            lit += (diffuse * facing * materialColours[0].rgb + LightVector(i, 9) * materialColours[1].rgb) * attenuation;
        }
        if (shineHere && facing > 0.0) {
            shine += LightSpecular.rgb * LightVector(i, 5) * ShineFalloff(max(dot(normal, normalize(toLight + toEye)), 0.0));
        }
    }
    return lit;
}
vec3 Fogged(vec3 colour, float viewDepth) {
    if (vFog.x == 0.0 && vFog.y == 0.0) return colour;
    return mix(FogColor.rgb, colour, clamp(vFog.x + vFog.y * viewDepth, 0.0, 1.0));
}
// 1 where the stored depth is not nearer the light than this point.
float LitTexel(vec2 at, float depth) {
    return texture(ShadowTex, at).r + Bias < depth ? 0.0 : 1.0;
}
// The colour darkened where the shadow map holds a caster between the point and the light, as
// ShadowMap.fx's receiving pass would multiply it: texels whose picture alpha fails the field's
// alpha test (96 of 255) receive nothing.
vec3 ShadowedColour(vec3 colour, vec4 lightPosition, float pictureAlpha) {
    if (Shadowed == 0 || pictureAlpha < 0.375) return colour;
    vec3 p = lightPosition.xyz / lightPosition.w;
    vec2 at = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
    float light = 1.0;
    if (at.x > 0.0 && at.x < 1.0 && at.y > 0.0 && at.y < 1.0 && p.z < 1.0) {
        float texel = 1.0 / max(TexSize, 1.0);
        light = 0.25 * (LitTexel(at, p.z) + LitTexel(at + vec2(texel, 0.0), p.z) + LitTexel(at + vec2(0.0, texel), p.z) +
                        LitTexel(at + vec2(texel, texel), p.z));
    }
    return colour * mix(LightAmbient, 1.0, light);
}
// Normal-mapped shading by kind: 0 normal map, 1 parallax, 2 reflecting, 3 water, 4 water over
// the underwater image alone, 5 water with both.
vec4 ShadeSurface(int kind, vec3 objectPosition, vec3 objectNormal, vec3 objectTangent, vec3 objectBinormal,
                  vec4 colour, vec2 uv0, float viewDepth, vec4 clipPosition, vec4 lightPosition) {
    vec3 n = normalize(objectNormal);
    vec3 t = normalize(objectTangent - n * dot(n, objectTangent));
    vec3 b = cross(n, t);
    vec3 toEye = normalize(vEyePos.xyz - objectPosition);
    vec2 uv = uv0;
    if (kind == 1) {
        vec3 eyeTangent = vec3(dot(toEye, t), dot(toEye, b), dot(toEye, n));
        float height = texture(NormalMap, uv).a * HeightScale - HeightScale * 0.5;
        uv += height * eyeTangent.xy / max(eyeTangent.z, 0.2);
    }
    vec3 bump = texture(NormalMap, uv).xyz * 2.0 - 1.0;
    vec3 normal = normalize(t * bump.x + b * bump.y + n * bump.z);
    vec3 shine;
    vec3 lit = Lighting(objectPosition, normal, shine, WholeLight);
    vec4 picture = texture(DecaleTex, uv);
    vec3 rgb = picture.rgb * colour.rgb * lit + shine;
    float alpha = picture.a * colour.a * materialColours[0].a;
    if (kind >= 2) {
        vec2 ndc = clipPosition.xy / clipPosition.w;
        // Both images are drawn as the screen is: rows run down.
        vec2 screen = vec2(0.5 + 0.5 * ndc.x, 0.5 - 0.5 * ndc.y);
        vec2 ripple = bump.xy * WaterWave * vec2(1.0 / max(Aspect, 0.01), 1.0);
        vec3 mirrored = rgb;
        if (ReflectEnable) {
            mirrored = texture(ReflectMap, screen + ripple).rgb;
        } else if (CubeEnable) {
            mirrored = texture(CubeMap, reflect(-toEye, normal)).rgb;
        }
        float fresnel = kind == 2 ? 0.35 : 0.25 + 0.6 * pow(1.0 - max(dot(normal, toEye), 0.0), 2.0);
        vec3 below = rgb;
        if (kind >= 4) {
            vec2 underUv = screen + bump.xy * UnderWave;
            below = texture(UnderMap, underUv).rgb * mix(vec3(1.0), rgb, 0.4);
            alpha = 1.0;
        }
        rgb = kind == 4 ? below : mix(below, mirrored, fresnel);
    }
    float receiving = kind == 1 ? texture(DecaleTex, uv0).a : picture.a;
    return vec4(ShadowedColour(Fogged(rgb, viewDepth), lightPosition, receiving), alpha);
}
@vertex surface
out vec3 objectPosition;
out vec3 objectNormal;
out vec3 objectTangent;
out vec3 objectBinormal;
out vec4 colour;
out vec2 uv0;
out vec2 uv1;
out float viewDepth;
out vec4 clipPosition;
out vec4 lightPosition;
out vec3 flatLight;
void main() {
    vec4 position = vec4(inPosition.xyz, 1.0);
    lightPosition = Shadowed != 0 ? mLVP * position : vec4(0.0, 0.0, 0.0, 1.0);
    vec3 noShine;
    flatLight = Lighting(inPosition.xyz, normalize(inNormal), noShine, FlatLight);
    vec4 viewPosition = mWV * position;
    gl_Position = mP * viewPosition;
    clipPosition = gl_Position;
    viewDepth = viewPosition.z;
    objectPosition = inPosition.xyz;
    objectNormal = inNormal;
    objectTangent = inTangent;
    objectBinormal = inBinormal;
    colour = inColor0;
    uv0 = (mTex0 * vec4(inTexCoord0.xy, 1.0, 0.0)).xy;
    uv1 = (mTex1 * vec4(inTexCoord0.xy, 1.0, 0.0)).xy;
}
@fragment default
in vec4 colour;
in vec2 uv0;
in float viewDepth;
in vec4 lightPosition;
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 flatLight;
void main() {
    vec3 shine;
    vec3 lit = flatLight + Lighting(objectPosition, normalize(objectNormal), shine, PixelLight);
    vec4 picture = texture(DecaleTex, uv0);
    vec3 rgb = picture.rgb * colour.rgb * lit + shine;
    outColor = vec4(ShadowedColour(Fogged(rgb, viewDepth), lightPosition, picture.a),
                    picture.a * colour.a * materialColours[0].a);
}
@fragment default2
in vec4 colour;
in vec2 uv0;
in vec2 uv1;
in float viewDepth;
in vec4 lightPosition;
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 flatLight;
void main() {
    vec3 shine;
    vec3 lit = flatLight + Lighting(objectPosition, normalize(objectNormal), shine, PixelLight);
    vec4 first = texture(DecaleTex, uv0);
    vec4 second = texture(DecaleTex, uv1);
    vec3 rgb = first.rgb * second.rgb * colour.rgb * lit + shine;
    float alpha = clamp(first.a * second.a * colour.a * materialColours[0].a * 4.0, 0.0, 1.0);
    outColor = vec4(ShadowedColour(Fogged(rgb, viewDepth), lightPosition, first.a), alpha);
}
@fragment normal
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 objectTangent;
in vec3 objectBinormal;
in vec4 colour;
in vec2 uv0;
in float viewDepth;
in vec4 clipPosition;
in vec4 lightPosition;
void main() {
    outColor = ShadeSurface(0, objectPosition, objectNormal, objectTangent, objectBinormal, colour, uv0, viewDepth,
                            clipPosition, lightPosition);
}
@fragment parallax
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 objectTangent;
in vec3 objectBinormal;
in vec4 colour;
in vec2 uv0;
in float viewDepth;
in vec4 clipPosition;
in vec4 lightPosition;
void main() {
    outColor = ShadeSurface(1, objectPosition, objectNormal, objectTangent, objectBinormal, colour, uv0, viewDepth,
                            clipPosition, lightPosition);
}
@fragment reflect
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 objectTangent;
in vec3 objectBinormal;
in vec4 colour;
in vec2 uv0;
in float viewDepth;
in vec4 clipPosition;
in vec4 lightPosition;
void main() {
    outColor = ShadeSurface(2, objectPosition, objectNormal, objectTangent, objectBinormal, colour, uv0, viewDepth,
                            clipPosition, lightPosition);
}
@fragment water
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 objectTangent;
in vec3 objectBinormal;
in vec4 colour;
in vec2 uv0;
in float viewDepth;
in vec4 clipPosition;
in vec4 lightPosition;
void main() {
    outColor = ShadeSurface(3, objectPosition, objectNormal, objectTangent, objectBinormal, colour, uv0, viewDepth,
                            clipPosition, lightPosition);
}
@fragment under
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 objectTangent;
in vec3 objectBinormal;
in vec4 colour;
in vec2 uv0;
in float viewDepth;
in vec4 clipPosition;
in vec4 lightPosition;
void main() {
    outColor = ShadeSurface(4, objectPosition, objectNormal, objectTangent, objectBinormal, colour, uv0, viewDepth,
                            clipPosition, lightPosition);
}
@fragment waterunder
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 objectTangent;
in vec3 objectBinormal;
in vec4 colour;
in vec2 uv0;
in float viewDepth;
in vec4 clipPosition;
in vec4 lightPosition;
void main() {
    outColor = ShadeSurface(5, objectPosition, objectNormal, objectTangent, objectBinormal, colour, uv0, viewDepth,
                            clipPosition, lightPosition);
}
@sampler ShadowTex MinFilter=1 MagFilter=1 AddressU=3 AddressV=3
@technique DefaultMap
@pass p0 vertex=surface fragment=default
@technique DefaultMap2
@pass p0 vertex=surface fragment=default2
@technique NormalMap
@pass p0 vertex=surface fragment=normal
@technique ParallaxMap
@pass p0 vertex=surface fragment=parallax
@technique ReflectMap
@pass p0 vertex=surface fragment=reflect
@technique WaterMap
@pass p0 vertex=surface fragment=water
@technique UnderMap
@pass p0 vertex=surface fragment=under
@technique WaterUnderMap
@pass p0 vertex=surface fragment=waterunder
