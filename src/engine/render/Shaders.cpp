#include "engine/render/Shaders.h"

#include <cstring>
#include <string>

#include "engine/render/DetailMaps.h"

namespace Engine::Shaders {
namespace {

// Per-vertex data plus a per-instance model matrix and tint.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_tint;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    // The cofactor matrix is the inverse transpose up to the determinant's size, and
    // much cheaper per vertex; the sign keeps mirrored objects' normals outward.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    v_normal = cof * a_normal * sign(dot(m[0], cross(m[1], m[2])));
    v_uv = a_uv;
    v_tint = i_tint;
    gl_Position = u_viewProj * world;
}
)";

#define KESTO_FRAGMENT_HEADER \
    "precision highp float;\n" \
    "in vec3 v_world;\nin vec3 v_normal;\nin vec2 v_uv;\nin vec4 v_tint;\n" \
    "layout(location = 0) out vec4 o_color;\n" \
    "uniform vec4 u_color;\nuniform sampler2D u_map;\nuniform vec4 u_mapST;\n" \
    "uniform vec3 u_lightDir;\nuniform vec3 u_lightColor;\nuniform vec3 u_ambient;\nuniform vec3 u_cameraPos;\n" \
    "uniform float u_alphaCutoff;\n" \
    "vec3 Lit(vec3 albedo, vec3 n) {\n" \
    "    n = normalize(n);\n" \
    "    vec3 toEye = normalize(u_cameraPos - v_world);\n" \
    "    if (dot(n, toEye) < 0.0) n = -n;\n" \
    "    float d = max(dot(n, -u_lightDir), 0.0);\n" \
    "    return albedo * (u_ambient + u_lightColor * d);\n" \
    "}\n" \
    "vec4 MainSample() { return texture(u_map, v_uv * u_mapST.xy + u_mapST.zw); }\n"

const char* kLitFragment = KESTO_FRAGMENT_HEADER R"(
void main() {
    vec4 c = u_color * v_tint * MainSample();
    if (c.a < u_alphaCutoff) discard;
    o_color = vec4(Lit(c.rgb, v_normal), c.a);
}
)";

const char* kUnlitFragment = KESTO_FRAGMENT_HEADER R"(
void main() {
    vec4 c = u_color * v_tint * MainSample();
    if (c.a < u_alphaCutoff) discard;
    o_color = c;
}
)";

// Yarn: the mesh's uv runs u across the yarn and v along it, so the detail map's plies
// follow the strand. Each piece varies by its variation: its lie (a small turn and shift in
// its own plane), its height, where the twist starts and its shade, so rows of identical
// pieces do not look stamped.
const char* kYarnVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_tint;
layout(location = 8) in float i_variation;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_across;
out vec3 v_along;
out vec2 v_uv;
out vec4 v_tint;
out vec3 v_vary;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec3 r = fract(i_variation * vec3(1.0, 7.919, 13.37) + vec3(0.0, 0.31, 0.67));
    float turn = (r.y - 0.5) * 0.12;
    mat2 lie = mat2(cos(turn), sin(turn), -sin(turn), cos(turn));
    vec3 p = a_position;
    p.xz = lie * p.xz + vec2((r.z - 0.5) * 0.02, 0.0);
    p.y *= 0.9 + 0.2 * r.x;
    vec3 n = a_normal;
    n.xz = lie * n.xz;
    vec4 world = model * vec4(p, 1.0);
    v_world = world.xyz;
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handed = sign(dot(m[0], cross(m[1], m[2])));
    v_normal = cof * n * handed;
    v_across = m * vec3(lie[0][0], 0.0, lie[0][1]);
    v_along = m * vec3(lie[1][0], 0.0, lie[1][1]);
    v_uv = a_uv;
    v_tint = i_tint;
    v_vary = r;
    gl_Position = u_viewProj * world;
}
)";

const char* kYarnFragment = KESTO_FRAGMENT_HEADER R"(
in vec3 v_across;
in vec3 v_along;
in vec3 v_vary;
uniform sampler2D u_detail;
uniform float u_detailScale;
void main() {
    vec4 c = u_color * v_tint * MainSample();
    vec4 d = texture(u_detail, v_uv * u_detailScale + vec2(0.0, v_vary.z));
    vec3 n = normalize(v_normal);
    vec3 toEye = normalize(u_cameraPos - v_world);
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 t = normalize(v_across - n * dot(v_across, n));
    vec3 b = normalize(cross(n, t)) * sign(dot(cross(n, t), v_along));
    vec2 slope = d.rg * 2.0 - 1.0;
    n = normalize(n * sqrt(max(0.0, 1.0 - dot(slope, slope))) + t * slope.x + b * slope.y);
    // A yarn's shade differs a little from piece to piece, and the fibres catch the light
    // where they stand out; fuzz brightens the strand's edges seen at a slant.
    vec3 albedo = c.rgb * (0.95 + 0.07 * v_vary.x) * d.a;
    float fuzz = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.25;
    float lit = max(dot(n, -u_lightDir), 0.0);
    o_color = vec4(albedo * (u_ambient + u_lightColor * lit) + c.rgb * fuzz * u_lightColor, c.a);
}
)";

// The rug surface: its picture, where the cut-out texture's alpha (the picture's own when
// there is no "_CutoutMap") marks the rug. Around it the tufted excess shows in "_GrassColor"
// until "_GrassCut" is 1, which cuts the surface to the rug's silhouette.
// The pile is the detail map's tuft heads, "_DetailScale" times the shader's tiling across the
// surface, lit through their normals. Where "_ShaveMap" has alpha (or everywhere, by
// "_Shaved"), the pile is shaved: lower, so the uncut pile beside it shades its edge, and
// smoother, with less relief and fibre shadow and a denser colour.
const char* kRugFragmentBody = R"(
uniform sampler2D u_cutout;
uniform float u_grassCut;
uniform vec4 u_grassColor;
uniform sampler2D u_detail;
uniform float u_detailScale;
uniform sampler2D u_shave;
uniform float u_shaved;
float ShavedAt(vec2 uv) { return max(u_shaved, texture(u_shave, uv).a); }
void main() {
    vec4 c = u_color * v_tint * MainSample();
    bool inside = texture(u_cutout, v_uv).a >= 0.5;
    if (!inside) {
        if (u_grassCut > 0.5) discard;
        c = u_grassColor * v_tint;
    }
    float shaved = ShavedAt(v_uv);
    vec2 texel = 1.5 / vec2(textureSize(u_shave, 0));
    float around = 0.25 * (ShavedAt(v_uv + vec2(texel.x, 0.0)) + ShavedAt(v_uv - vec2(texel.x, 0.0)) +
                           ShavedAt(v_uv + vec2(0.0, texel.y)) + ShavedAt(v_uv - vec2(0.0, texel.y)));
    vec3 n = normalize(v_normal);
    vec3 toEye = normalize(u_cameraPos - v_world);
    if (dot(n, toEye) < 0.0) n = -n;
    // The surface's own directions of u and v, from how they change across the screen.
    vec3 dpx = dFdx(v_world), dpy = dFdy(v_world);
    vec2 dux = dFdx(v_uv), duy = dFdy(v_uv);
    vec3 t = dpx * duy.y - dpy * dux.y;
    t = t - n * dot(n, t);
    t = dot(t, t) > 1e-20 ? normalize(t) : normalize(cross(n, vec3(0.0, 0.0, 1.0)) + vec3(1e-4));
    vec3 b = cross(n, t);
    if (dot(b, dpy * dux.x - dpx * duy.x) < 0.0) b = -b;
    vec2 duv = v_uv * kPileTiles * u_detailScale;
    vec4 d = 0.5 * (texture(u_detail, duv) + texture(u_detail, kPileTurn * duv * kPileSecondScale + kPileSecondShift));
    vec2 slope = (d.rg * 2.0 - 1.0) * kPileRelief * mix(1.0, kShavedRelief, shaved);
    vec3 pn = normalize(n * sqrt(max(0.0, 1.0 - dot(slope, slope))) + t * slope.x + b * slope.y);
    // Uncut fibre tips are a little paler; the shaved pile is dense and even.
    float grey = dot(c.rgb, vec3(0.3, 0.55, 0.15));
    vec3 albedo = mix(mix(c.rgb, vec3(grey), 0.1) * d.a * 1.06, c.rgb * mix(1.0, d.a, kShavedFibreShadow), shaved);
    // The uncut pile standing beside a shaved patch shades its edge and shows its cut side.
    float wall = shaved * (1.0 - around);
    float lip = (1.0 - shaved) * around;
    albedo *= (1.0 - 0.45 * wall) * (1.0 + 0.12 * lip);
    o_color = vec4(Lit(albedo, pn), inside ? c.a : 1.0);
}
)";

// The rug shader with the pile's numbers, which pictures drawn without GL share.
const char* RugFragment() {
    static const std::string source = std::string(KESTO_FRAGMENT_HEADER) + DetailMaps::PileConstants() + kRugFragmentBody;
    return source.c_str();
}

// Wet glue: a milky film where the paint layer (main texture) has alpha, thin enough that
// what lies under it shows through, glossy, pooling unevenly ("_DetailMap", tiled
// "_DetailScale" times across, in its thickness and its highlight).
const char* kGlueFragment = KESTO_FRAGMENT_HEADER R"(
uniform sampler2D u_detail;
uniform float u_detailScale;
void main() {
    vec4 paint = MainSample();
    float a = paint.a * u_color.a * v_tint.a;
    if (a <= 0.002) discard;
    vec4 d = texture(u_detail, v_uv * 6.0 * u_detailScale);
    vec3 n = normalize(v_normal);
    vec3 toEye = normalize(u_cameraPos - v_world);
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 t = normalize(cross(n, abs(n.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 b = cross(n, t);
    vec2 slope = (d.rg * 2.0 - 1.0) * 0.14;
    vec3 sn = normalize(n + t * slope.x + b * slope.y);
    vec3 h = normalize(toEye - u_lightDir);
    float gloss = pow(max(dot(sn, h), 0.0), 64.0) * 0.6;
    vec3 c = Lit(u_color.rgb * paint.rgb * v_tint.rgb, sn) + u_lightColor * gloss;
    o_color = vec4(c, min(1.0, a * (0.66 + 0.14 * d.b) + gloss));
}
)";

// The backing cloth showing at a cut edge: the main texture's alpha is only the shape (its
// colour is not used), the cloth is the main colour woven "_Weave" threads across, lit.
const char* kBackingFragment = KESTO_FRAGMENT_HEADER R"(
uniform float u_weave;
void main() {
    if (MainSample().a < 0.5) discard;
    vec2 w = v_uv * u_weave * 6.2831853;
    float weave = 0.9 + 0.1 * (0.5 + 0.5 * sin(w.x)) * (0.5 + 0.5 * sin(w.y));
    o_color = vec4(Lit((u_color * v_tint).rgb * weave, v_normal), 1.0);
}
)";

// A lit picture shown only where the mask ("_MaskMap") has alpha: a layer revealed by painting.
// Without a mask it shows whole.
const char* kMaskedFragment = KESTO_FRAGMENT_HEADER R"(
uniform sampler2D u_mask;
void main() {
    vec4 c = u_color * v_tint * MainSample();
    c.a *= texture(u_mask, v_uv).a;
    if (c.a <= 0.002) discard;
    o_color = vec4(Lit(c.rgb, v_normal), c.a);
}
)";

// Burlap: a woven cloth, the projection layer over it ("_ProjectionMap": the projector's
// picture, opacity in its alpha), then the paint layer on top ("_BaseMap": marker ink).
// Both layers cover the whole cloth with the same uv.
const char* kBurlapFragment = KESTO_FRAGMENT_HEADER R"(
uniform sampler2D u_projection;
uniform float u_weave;
void main() {
    vec3 c = (u_color * v_tint).rgb;
    vec2 w = v_uv * u_weave * 6.2831853;
    float weave = 0.88 + 0.12 * (0.5 + 0.5 * sin(w.x)) * (0.5 + 0.5 * sin(w.y));
    c *= weave;
    vec4 picture = texture(u_projection, v_uv);
    c = mix(c, picture.rgb, picture.a);
    vec4 ink = MainSample();
    c = mix(c, ink.rgb, ink.a);
    o_color = vec4(Lit(c, v_normal), 1.0);
}
)";

// Particles: camera-facing quads, one instance each (centre, size, colour, rotation).
const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_centreSize;
layout(location = 4) in vec4 i_color;
layout(location = 5) in vec4 i_rotation;
uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_uv;
out vec4 v_tint;
void main() {
    float s = sin(i_rotation.x), c = cos(i_rotation.x);
    vec2 q = vec2(c * a_position.x - s * a_position.y, s * a_position.x + c * a_position.y) * i_centreSize.w;
    vec3 world = i_centreSize.xyz + u_cameraRight * q.x + u_cameraUp * q.y;
    v_uv = a_uv;
    v_tint = i_color;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

const char* kParticleFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_tint;
layout(location = 0) out vec4 o_color;
uniform vec4 u_color;
uniform sampler2D u_map;
uniform float u_hasMap;
void main() {
    vec4 c = u_color * v_tint;
    if (u_hasMap > 0.5) c *= texture(u_map, v_uv);
    else c.a *= clamp((0.5 - length(v_uv - 0.5)) * 8.0, 0.0, 1.0);
    if (c.a <= 0.002) discard;
    o_color = c;
}
)";

// UI quads: layer-space position, uv, colour, the quad's clip rectangle (layer space) and
// which of the draw's textures it shows (0: none, 1 to 4: u_map to u_map3). Every texture is
// sampled and one picked, so the derivatives stay valid and quads with different textures
// share a draw.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_clip;
layout(location = 4) in float a_slot;
uniform mat4 u_transform;
out vec2 v_pos;
out vec2 v_uv;
out vec4 v_tint;
out vec4 v_clip;
flat out float v_slot;
void main() {
    v_pos = a_position;
    v_uv = a_uv;
    v_tint = a_color;
    v_clip = a_clip;
    v_slot = a_slot;
    gl_Position = u_transform * vec4(a_position, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
precision highp float;
in vec2 v_pos;
in vec2 v_uv;
in vec4 v_tint;
in vec4 v_clip;
flat in float v_slot;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_map;
uniform sampler2D u_map1;
uniform sampler2D u_map2;
uniform sampler2D u_map3;
void main() {
    vec4 s0 = texture(u_map, v_uv);
    vec4 s1 = texture(u_map1, v_uv);
    vec4 s2 = texture(u_map2, v_uv);
    vec4 s3 = texture(u_map3, v_uv);
    if (v_pos.x < v_clip.x || v_pos.y < v_clip.y || v_pos.x >= v_clip.z || v_pos.y >= v_clip.w) discard;
    vec4 sampled = v_slot < 0.5 ? vec4(1.0) : v_slot < 1.5 ? s0 : v_slot < 2.5 ? s1 : v_slot < 3.5 ? s2 : s3;
    o_color = v_tint * sampled;
    if (o_color.a <= 0.0) discard;
}
)";

struct Named {
    const char* name;
    Source source;
};

const Named kShaders[] = {
    {"lit", {kMeshVertex, kLitFragment}},
    {"unlit", {kMeshVertex, kUnlitFragment}},
    {"line", {kMeshVertex, kUnlitFragment}},
    {"yarn", {kYarnVertex, kYarnFragment}},
    {"rug", {kMeshVertex, RugFragment()}},
    {"masked", {kMeshVertex, kMaskedFragment}},
    {"glue", {kMeshVertex, kGlueFragment}},
    {"backing", {kMeshVertex, kBackingFragment}},
    {"burlap", {kMeshVertex, kBurlapFragment}},
    {"particle", {kParticleVertex, kParticleFragment}},
    {"ui", {kUiVertex, kUiFragment}},
};

}  // namespace

bool Known(const std::string& shaderName) {
    for (const Named& n : kShaders)
        if (shaderName == n.name) return true;
    return false;
}

Source Get(const std::string& shaderName) {
    for (const Named& n : kShaders)
        if (shaderName == n.name) return n.source;
    return kShaders[0].source;
}

}  // namespace Engine::Shaders
