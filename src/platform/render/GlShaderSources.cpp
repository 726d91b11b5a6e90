/*
 * Supplies the GLSL text of the drawing passes as string constants. A vertex stage and the
 * fragment stage it is linked with share their `out` and `in` names, so vWorld, vNormal, vUV,
 * vColor and vLocal have to change on both sides at once. C++ code finds uniforms by name, as
 * GlShadowPass does with uShadowMatrix, and slot 4 for the sun there has to agree with the
 * branches in the mesh shader. The full-screen passes build their triangle from gl_VertexID 0 to 2
 * and read no vertex attributes.
 */
#include "platform/render/GlShaderSources.h"

namespace hw::glsl {

// Box mapping works from the unrotated mesh position times the object's scale, so the pattern
// sticks to a turning object yet doesn't stretch with its size: a 1 m cube scaled by 3 with
// uTiling 2 shows 6 repeats across a face. A normal of (0, 1, 0) picks p.xz, and ties go to x
// first, then y. The normal leaves here without being normalised, because interpolation would
// shorten it again; the fragment stage does that.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform float uTiling;      // repeats per metre; 0: the mesh's own coordinates
uniform vec3 uObjectScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;

// Metres across the face, on the two axes the face lies most along.
vec2 boxUV(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.x >= a.y && a.x >= a.z) return p.zy;
    if (a.y >= a.z) return p.xz;
    return p.xy;
}

void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = uTiling > 0.0 ? boxUV(aPos * uObjectScale, aNormal) * uTiling : aUV;
    gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = R"(#version 330 core
#define MAX_LIGHTS 16
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform bool uHasTex;
uniform float uBump;
uniform vec3 uAmbientSky;     // light from above
uniform vec3 uAmbientGround;  // and from below
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz; w: 0 point, 1 spot, 2 directional
uniform vec4 uLightDir[MAX_LIGHTS];    // where the light points; w: cosine of the cone's edge
uniform vec4 uLightColor[MAX_LIGHTS];  // colour times intensity; w: range
uniform float uLightInner[MAX_LIGHTS]; // cosine where a spot cone starts to soften
// Shadow maps: -1 none, 0..3 a spot's layer of uSpotShadows, 4 the sun's map.
uniform int uLightShadow[MAX_LIGHTS];
uniform sampler2DArrayShadow uSpotShadows;
uniform sampler2DShadow uSunShadow;
uniform mat4 uShadowMatrix[5];  // world to the map's [0, 1] cube
// A map texel's size in the world: per metre from a spot, in metres for the sun.
uniform float uShadowTexel[5];
uniform vec2 uShadowStep[2];  // one texel in map coordinates: spots, sun
out vec4 fragColor;

float falloff(float d, float r) {
    float x = d / r;
    if (x >= 1.0) return 0.0;
    float w = 1.0 - x * x;
    return w * w / (1.0 + 4.0 * x * x);
}

// How much of the light reaches here, 0..1: four filtered taps of the map, from a point
// pushed off the surface by about a texel so that it never shadows itself.
float lit(int slot, vec3 n, float dist) {
    if (slot < 0) return 1.0;
    float texel = slot < 4 ? uShadowTexel[slot] * dist : uShadowTexel[4];
    vec4 p = uShadowMatrix[slot] * vec4(vWorld + n * (texel * 1.5), 1.0);
    vec3 q = p.xyz / p.w;
    if (p.w <= 0.0 || q.z >= 1.0 || any(lessThan(q.xy, vec2(0.0))) || any(greaterThan(q.xy, vec2(1.0))))
        return 1.0;
    float sum = 0.0;
    vec2 d = (slot < 4 ? uShadowStep[0] : uShadowStep[1]) * 0.75;
    for (int k = 0; k < 4; ++k) {
        vec2 o = vec2((k & 1) == 0 ? -d.x : d.x, k < 2 ? -d.y : d.y);
        if (slot < 4)
            sum += texture(uSpotShadows, vec4(q.xy + o, float(slot), q.z));
        else
            sum += texture(uSunShadow, vec3(q.xy + o, q.z));
    }
    return sum * 0.25;
}

// Tilts the normal along the slope of a height field over the surface (the texture's
// brightness), from screen-space derivatives: no tangents needed.
vec3 bumped(vec3 n, float height) {
    vec3 dpdx = dFdx(vWorld), dpdy = dFdy(vWorld);
    float dhdx = dFdx(height), dhdy = dFdy(height);
    vec3 r1 = cross(dpdy, n), r2 = cross(n, dpdx);
    float det = dot(dpdx, r1);
    if (abs(det) < 1e-12) return n;
    vec3 grad = sign(det) * (dhdx * r1 + dhdy * r2);
    return normalize(abs(det) * n - grad);
}

void main() {
    vec4 albedo = uColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uHasTex) {
        vec4 t = texture(uTex, vUV);
        albedo *= t;
        // The relief follows the picture's values as painted (about the square root of the
        // decoded light), not how much light they stand for.
        if (uBump > 0.0) n = bumped(n, dot(sqrt(t.rgb), vec3(0.3, 0.59, 0.11)) * uBump);
    }
    vec3 toEye = normalize(uEye - vWorld);
    vec3 diffuse = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 L;
        float att = 1.0;
        float dist = 0.0;
        if (uLightPos[i].w > 1.5) {
            L = -uLightDir[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            dist = length(d);
            L = d / max(dist, 1e-4);
            att = falloff(dist, uLightColor[i].w);
            if (uLightPos[i].w > 0.5)
                att *= smoothstep(uLightDir[i].w, uLightInner[i], dot(-L, uLightDir[i].xyz));
        }
        float ndl = max(dot(n, L), 0.0);
        if (ndl > 0.0 && att > 0.0) att *= lit(uLightShadow[i], n, dist);
        diffuse += uLightColor[i].rgb * ndl * att;
        vec3 h = normalize(L + toEye);
        specular += uLightColor[i].rgb * pow(max(dot(n, h), 0.0), 32.0) * ndl * att * 0.2;
    }
    vec3 c = albedo.rgb * diffuse + specular + uEmission;
    if (uFogDensity > 0.0) {
        float fog = uFogDensity * length(uEye - vWorld);
        c = mix(uFogColor, c, exp(-fog * fog));
    }
    fragColor = vec4(c, albedo.a);
}
)";

// Depth only, from a light's point of view.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightModel;
void main() {
    gl_Position = uLightModel * vec4(aPos, 1.0);
}
)";

// The body is empty because depth is written without any help from the shader, and GlShadowPass
// draws with its colour buffer set to GL_NONE.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One matrix carries the whole transform, so the caller's choice of uMVP alone decides whether the
// quad lies in the world or on the screen.
const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// Font mode takes coverage from red because the atlas is uploaded as GL_R8, whose sampled alpha is
// a constant 1; the hue comes from the vertex colour. Discarded pixels write no depth either, so
// the clear parts of a quad can't hide what is drawn later. The limit of 0.002 lies below 1/255,
// so the faintest 8-bit alpha still draws.
const char* const kQuadFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform int uMode;  // 0 plain colour, 1 image, 2 font (alpha in red)
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) c *= texture(uTex, vUV);
    else if (uMode == 2) c.a *= texture(uTex, vUV).r;
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// One triangle over the whole viewport; vLocal runs 0..1 across it.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vLocal;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vLocal = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The order matters: bloom and vignette act on linear light, then come tone mapping and the sRGB
// curve, and grain goes last so that its strength is even in screen values. The vignette measures
// from vLocal, not uv, which centres it on each eye's picture. A peak of 1.0 maps to 0.8 + 0.2 *
// (1 - exp(-1)) = 0.93, and higher peaks approach 1. Negative values are cut before pow, which is
// undefined for them. The step picks the straight segment of the curve below 0.0031308.
const char* const kPostFragment = R"(#version 330 core
in vec2 vLocal;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform vec4 uRect;  // the eye's part of the scene picture: offset, size
uniform bool uEffects;
uniform bool uToneMap;
uniform float uBloomAmount;
uniform float uVignette;
uniform float uGrain;
uniform float uTime;
out vec4 fragColor;

// Bright lamps roll off towards white instead of clipping to a flat patch of one hue;
// below the knee nothing changes, so dim rooms keep their exact colours.
vec3 toneMap(vec3 c) {
    const float knee = 0.8;
    float peak = max(c.r, max(c.g, c.b));
    if (peak <= knee) return c;
    float mapped = knee + (1.0 - knee) * (1.0 - exp(-(peak - knee) / (1.0 - knee)));
    return mix(c * (mapped / peak), vec3(mapped), 0.4 * smoothstep(1.0, 4.0, peak));
}

void main() {
    vec2 uv = uRect.xy + vLocal * uRect.zw;
    vec3 c = texture(uScene, uv).rgb;
    if (uEffects) {
        if (uBloomAmount > 0.0) c += texture(uBloom, uv).rgb * uBloomAmount;
        vec2 q = vLocal - 0.5;
        if (uVignette > 0.0) c *= mix(1.0, smoothstep(0.85, 0.15, length(q) * 1.25), uVignette);
    }
    // The view is lit in linear light; the screen shows sRGB.
    c = max(c, vec3(0.0));
    c = clamp(uToneMap ? toneMap(c) : c, 0.0, 1.0);
    c = mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
    if (uEffects) {
        float n = fract(sin(dot(gl_FragCoord.xy + vec2(uTime * 61.7, uTime * 17.3),
                                vec2(12.9898, 78.233))) * 43758.5453);
        c += (n - 0.5) * uGrain;
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Keeps what is brighter than the threshold, four taps a pixel while shrinking.
const char* const kBrightFragment = R"(#version 330 core
in vec2 vLocal;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec3 c = vec3(0.0);
    c += texture(uSource, vLocal + uTexel * vec2(-1.0, -1.0)).rgb;
    c += texture(uSource, vLocal + uTexel * vec2(1.0, -1.0)).rgb;
    c += texture(uSource, vLocal + uTexel * vec2(-1.0, 1.0)).rgb;
    c += texture(uSource, vLocal + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float peak = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * max(peak - 0.8, 0.0) / max(peak, 1e-4), 1.0);
}
)";

// Nine taps along one line; uStep sets the direction, so a pass along x followed by one along y
// gives a 9 by 9 blur for 18 reads instead of 81. The centre weight plus twice the others comes to
// 1, which keeps the overall brightness; changed weights must still do so. Near the borders taps
// fall outside 0..1, where the source's wrap mode decides what they read.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vLocal;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(uSource, vLocal).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(uSource, vLocal + uStep * float(i)).rgb * w[i];
        c += texture(uSource, vLocal - uStep * float(i)).rgb * w[i];
    }
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace hw::glsl
