// The glare of a field frame: the light streaks (copies of the small glare image, each stretched
// over the screen towards its direction) summed into a small streak image first, then one pass
// over the screen: the scene dimmed, the streak image added up to white, and the scene laid over
// that at the scene alpha. Vertices come in target pixels with the drawn image's coordinates;
// each count of streaks has its own program.
@specialise StreakCount 256
@common
// The area the vertices are placed in: the streak image's while summing, the screen's after.
uniform vec4 Viewport;
// The screen's area the streaks and the scene cover.
uniform vec4 Screen;
uniform float SceneDim;
uniform float SceneAlpha;
uniform float StreakLevel;
// Per streak (16 directions of 16 steps at most), the glare image's coordinates of a screen
// pixel p: p * xy + zw.
layout(std140) uniform StreakBlock { vec4 Streaks[256]; };
uniform sampler2D SceneTex;
uniform sampler2D GlareTex;
uniform sampler2D StreakTex;
@vertex screen
out vec2 sceneUv;
out vec2 pixel;
void main() {
    pixel = inPosition.xy;
    gl_Position = vec4((inPosition.x - Viewport.x) / Viewport.z * 2.0 - 1.0,
                       1.0 - (inPosition.y - Viewport.y) / Viewport.w * 2.0, 0.0, 1.0);
    sceneUv = inTexCoord0.xy;
}
@fragment sum
in vec2 sceneUv;
in vec2 pixel;
void main() {
    // The screen pixel at this texel's centre.
    vec2 at = Screen.xy + sceneUv * Screen.zw - 0.5;
    vec3 sum = vec3(0.0);
    for (int k = 0; k < StreakCount; ++k) {
        sum += texture(GlareTex, at * Streaks[k].xy + Streaks[k].zw).rgb;
    }
    outColor = vec4(min(sum * StreakLevel, 1.0), 1.0);
}
@fragment compose
in vec2 pixel;
void main() {
    // The quad lays the scene image over the screen texel for pixel: each pixel reads its own
    // texel as it is, without filtering.
    vec3 scene = texelFetch(SceneTex, ivec2(pixel + 0.5), 0).rgb;
    vec3 streaks = texture(StreakTex, (pixel + 0.5 - Screen.xy) / Screen.zw).rgb;
    vec3 glared = min(scene * SceneDim + streaks, 1.0);
    outColor = vec4(mix(glared, scene, SceneAlpha), 1.0);
}
@sampler SceneTex AddressU=3 AddressV=3
@sampler GlareTex AddressU=3 AddressV=3
@sampler StreakTex AddressU=3 AddressV=3
@technique Glare
@pass sum vertex=screen fragment=sum
@pass compose vertex=screen fragment=compose
