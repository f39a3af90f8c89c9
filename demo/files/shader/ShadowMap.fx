// The field's shadow map. Pass 0 writes the casters' depth as the light sees them into a
// one-channel float target; pass 1 draws again the receivers the field shader did not darken as
// it drew them (NormalMap.fx does the same test) and returns the light left at each pixel
// (LightAmbient in shadow, 1 in light), which the multiplying blend lays on the image.
// Texels whose picture alpha fails the field's alpha test (96 of 255) neither cast nor receive.
@common
uniform mat4 mP;
uniform mat4 mLVP;
uniform mat4 mWVP;
uniform mat4 mWV;
uniform mat4 mTex0;
uniform float TexSize;
uniform float Bias;
uniform float LightAmbient;
uniform sampler2D ShadowTex;
uniform sampler2D SceneTex;
@vertex depth
out vec2 uv;
out float depth;
void main() {
    gl_Position = mWVP * vec4(inPosition.xyz, 1.0);
    depth = gl_Position.z / gl_Position.w;
    uv = (mTex0 * vec4(inTexCoord0.xy, 1.0, 0.0)).xy;
}
@fragment depth
in vec2 uv;
in float depth;
void main() {
    if (texture(SceneTex, uv).a < 0.375) discard;
    outColor = vec4(depth, depth, depth, 1.0);
}
@vertex receive
out vec2 uv;
out vec4 lightPosition;
void main() {
    vec4 position = vec4(inPosition.xyz, 1.0);
    gl_Position = mP * (mWV * position);
    lightPosition = mLVP * position;
    uv = (mTex0 * vec4(inTexCoord0.xy, 1.0, 0.0)).xy;
}
@fragment receive
in vec2 uv;
in vec4 lightPosition;
// 1 where the stored depth is not nearer the light than this point.
float Lit(vec2 at, float depth) {
    return texture(ShadowTex, at).r + Bias < depth ? 0.0 : 1.0;
}
void main() {
    if (texture(SceneTex, uv).a < 0.375) discard;
    vec3 p = lightPosition.xyz / lightPosition.w;
    vec2 at = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
    float light = 1.0;
    if (at.x > 0.0 && at.x < 1.0 && at.y > 0.0 && at.y < 1.0 && p.z < 1.0) {
        float texel = 1.0 / max(TexSize, 1.0);
        light = 0.25 * (Lit(at, p.z) + Lit(at + vec2(texel, 0.0), p.z) + Lit(at + vec2(0.0, texel), p.z) +
                        Lit(at + vec2(texel, texel), p.z));
    }
    float shade = mix(LightAmbient, 1.0, light);
    outColor = vec4(shade, shade, shade, 1.0);
}
@sampler ShadowTex MinFilter=1 MagFilter=1 AddressU=3 AddressV=3
@technique RenderShadowScene
@pass depth vertex=depth fragment=depth
@pass receive vertex=receive fragment=receive
