// The glare of a field frame in one pass over the screen: the scene dimmed, the light streaks
// added (copies of the small glare image, each stretched over the screen towards its direction)
// up to white, and the scene laid over that at the scene alpha. Vertices come in
// screen pixels with the scene image's coordinates; each count of streaks has its own program.
@specialise StreakCount 256
@common
uniform vec4 Viewport;
uniform float SceneDim;
uniform float SceneAlpha;
uniform float StreakLevel;
// Per streak (16 directions of 16 steps at most), the glare image's coordinates of a screen
// pixel p: p * xy + zw.
layout(std140) uniform StreakBlock { vec4 Streaks[256]; };
uniform sampler2D SceneTex;
uniform sampler2D GlareTex;
@vertex screen
out vec2 sceneUv;
out vec2 pixel;
void main() {
    pixel = inPosition.xy;
    gl_Position = vec4((inPosition.x - Viewport.x) / Viewport.z * 2.0 - 1.0,
                       1.0 - (inPosition.y - Viewport.y) / Viewport.w * 2.0, 0.0, 1.0);
    sceneUv = inTexCoord0.xy;
}
@fragment compose
in vec2 sceneUv;
in vec2 pixel;
void main() {
    vec3 scene = texture(SceneTex, sceneUv).rgb;
    vec3 glared = scene * SceneDim;
    for (int k = 0; k < StreakCount; ++k) {
        glared += texture(GlareTex, pixel * Streaks[k].xy + Streaks[k].zw).rgb * StreakLevel;
    }
    outColor = vec4(mix(min(glared, 1.0), scene, SceneAlpha), 1.0);
}
@sampler SceneTex AddressU=3 AddressV=3
@sampler GlareTex AddressU=3 AddressV=3
@technique Glare
@pass p0 vertex=screen fragment=compose
