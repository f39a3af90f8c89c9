// The scene's soft rule transition: a picture appears where the rule picture's alpha is highest
// first, with an edge "Smooth" wide (in rule alpha) that fades instead of cutting. The quads are
// screen-space (x, y in pixels), so the view size turns them into clip space; RuleSet picks the
// rule's coordinate set (1 for layers, 0 for sprites).
@common
uniform float Smooth;
uniform vec2 ViewSize;
uniform float RuleSet;
uniform sampler2D Picture;
uniform sampler2D Rule;
@vertex screen
out vec4 colour;
out vec2 pictureUv;
out vec2 ruleUv;
void main() {
    gl_Position = vec4(inPosition.x / ViewSize.x * 2.0 - 1.0, 1.0 - inPosition.y / ViewSize.y * 2.0, 0.0, 1.0);
    colour = inColor0;
    pictureUv = inTexCoord0.xy;
    ruleUv = RuleSet > 0.5 ? inTexCoord1.xy : inTexCoord0.xy;
}
@fragment reveal
in vec4 colour;
in vec2 pictureUv;
in vec2 ruleUv;
void main() {
    vec4 picture = texture(Picture, pictureUv) * vec4(colour.rgb, 1.0);
    float level = texture(Rule, ruleUv).a;
    float edge = max(Smooth, 0.001);
    float shown = clamp((level + colour.a * (1.0 + edge) - 1.0) / edge, 0.0, 1.0);
    outColor = vec4(picture.rgb, picture.a * shown);
}
@sampler Rule AddressU=3 AddressV=3
@technique universal
@pass reveal vertex=screen fragment=reveal
