#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/LightPicker.h"
#include "platform/render/RenderFrame.h"

namespace hw {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFragment = R"(#version 330 core
#define MAX_LIGHTS 16
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform bool uHasTex;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz; w: 0 point, 1 spot, 2 directional
uniform vec4 uLightDir[MAX_LIGHTS];    // where the light points; w: cosine of the cone's edge
uniform vec4 uLightColor[MAX_LIGHTS];  // colour times intensity; w: range
uniform float uLightInner[MAX_LIGHTS]; // cosine where a spot cone starts to soften
out vec4 fragColor;

float falloff(float d, float r) {
    float x = d / r;
    if (x >= 1.0) return 0.0;
    float w = 1.0 - x * x;
    return w * w / (1.0 + 4.0 * x * x);
}

void main() {
    vec4 albedo = uColor;
    if (uHasTex) albedo *= texture(uTex, vUV);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uEye - vWorld);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 L;
        float att = 1.0;
        if (uLightPos[i].w > 1.5) {
            L = -uLightDir[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            L = d / max(dist, 1e-4);
            att = falloff(dist, uLightColor[i].w);
            if (uLightPos[i].w > 0.5)
                att *= smoothstep(uLightDir[i].w, uLightInner[i], dot(-L, uLightDir[i].xyz));
        }
        float ndl = max(dot(n, L), 0.0);
        diffuse += uLightColor[i].rgb * ndl * att;
        vec3 h = normalize(L + toEye);
        specular += uLightColor[i].rgb * pow(max(dot(n, h), 0.0), 32.0) * ndl * att * 0.2;
    }
    vec3 c = albedo.rgb * diffuse + specular + uEmission;
    float fog = uFogDensity * length(uEye - vWorld);
    c = mix(uFogColor, c, exp(-fog * fog));
    fragColor = vec4(c, albedo.a);
}
)";

const char* kQuadVertex = R"(#version 330 core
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

const char* kQuadFragment = R"(#version 330 core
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
const char* kFullScreenVertex = R"(#version 330 core
out vec2 vLocal;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vLocal = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kPostFragment = R"(#version 330 core
in vec2 vLocal;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform vec4 uRect;  // the eye's part of the scene picture: offset, size
uniform bool uEffects;
uniform float uBloomAmount;
uniform float uVignette;
uniform float uGrain;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec2 uv = uRect.xy + vLocal * uRect.zw;
    vec3 c = texture(uScene, uv).rgb;
    if (uEffects) {
        c += texture(uBloom, uv).rgb * uBloomAmount;
        vec2 q = vLocal - 0.5;
        c *= mix(1.0, smoothstep(0.85, 0.15, length(q) * 1.25), uVignette);
    }
    // The view is lit in linear light; the screen shows sRGB.
    c = clamp(c, 0.0, 1.0);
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
const char* kBrightFragment = R"(#version 330 core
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

const char* kBlurFragment = R"(#version 330 core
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

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

class Program {
public:
    std::string Build(const char* vertex, const char* fragment) {
        std::string error;
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
        if (!vs) return error;
        GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
        if (!fs) {
            glDeleteShader(vs);
            return error;
        }
        id_ = glCreateProgram();
        glAttachShader(id_, vs);
        glAttachShader(id_, fs);
        glLinkProgram(id_);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            return std::string("shader link: ") + log;
        }
        return {};
    }
    ~Program() {
        if (id_) glDeleteProgram(id_);
    }
    void Use() const { glUseProgram(id_); }
    GLint At(const char* name) {
        auto it = locations_.find(name);
        if (it != locations_.end()) return it->second;
        GLint loc = glGetUniformLocation(id_, name);
        locations_.emplace(name, loc);
        return loc;
    }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

struct GpuTexture {
    std::weak_ptr<const void> owner;
    GLuint id = 0;
};

// A colour picture with its depth, sized to the 3D view; multisampled when asked, and
// then resolved into the plain one that the post pass reads.
struct Target {
    int width = 0, height = 0, samples = 0;
    GLuint fbo = 0, color = 0, depth = 0;        // resolved picture
    GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled
    GLuint bloomFbo[2] = {0, 0}, bloom[2] = {0, 0};
    int bloomWidth = 0, bloomHeight = 0;

    void Release() {
        GLuint fbos[] = {fbo, msFbo, bloomFbo[0], bloomFbo[1]};
        glDeleteFramebuffers(4, fbos);
        GLuint textures[] = {color, bloom[0], bloom[1]};
        glDeleteTextures(3, textures);
        GLuint rbs[] = {depth, msColor, msDepth};
        glDeleteRenderbuffers(3, rbs);
        *this = Target();
    }
};

GLuint ColorTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

glm::mat4 ToGlm(const FrameMatrix& m) {
    return glm::make_mat4(m.m);
}

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

glm::mat4 ViewMatrix(Vector3 position, Quaternion rotation) {
    glm::quat q(rotation.w, rotation.x, rotation.y, rotation.z);
    glm::mat4 world = glm::translate(glm::mat4(1), ToGlm(position)) * glm::mat4_cast(q);
    return glm::inverse(world);
}

struct Eye {
    int x, width;            // in the window
    int sceneX, sceneWidth;  // in the 3D view's picture
    Vector3 position;
};

}  // namespace

struct GlRenderer::Impl {
    Quality quality;
    Program mesh, quad, post, bright, blur;
    GLuint emptyVao = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
    size_t quadIndexCapacity = 0;  // quads the index buffer covers
    GLuint fontTexture = 0, whiteTexture = 0;
    GLuint repeatSampler = 0, clampSampler = 0;
    std::unordered_map<const void*, GpuMesh> meshes;
    std::unordered_map<const void*, GpuTexture> textures;        // as stored
    std::unordered_map<const void*, GpuTexture> linearTextures;  // read as linear light
    Target target;
    int maxSamples = 0;
    std::vector<int> picked;
    std::vector<QuadVertex> quadScratch;
    bool reportedError = false;

    ~Impl() {
        for (auto& [key, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto* cache : {&textures, &linearTextures})
            for (auto& [key, t] : *cache) glDeleteTextures(1, &t.id);
        target.Release();
        GLuint tex[] = {fontTexture, whiteTexture};
        glDeleteTextures(2, tex);
        GLuint samplers[] = {repeatSampler, clampSampler};
        glDeleteSamplers(2, samplers);
        GLuint vaos[] = {emptyVao, quadVao};
        glDeleteVertexArrays(2, vaos);
        GLuint bufs[] = {quadVbo, quadIbo};
        glDeleteBuffers(2, bufs);
    }

    std::string Init(const FontAtlas& font) {
        for (auto [program, vs, fs] : {std::tuple{&mesh, kMeshVertex, kMeshFragment},
                                       std::tuple{&quad, kQuadVertex, kQuadFragment},
                                       std::tuple{&post, kFullScreenVertex, kPostFragment},
                                       std::tuple{&bright, kFullScreenVertex, kBrightFragment},
                                       std::tuple{&blur, kFullScreenVertex, kBlurFragment}})
            if (std::string err = program->Build(vs, fs); !err.empty()) return err;

        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &quadVao);
        glGenBuffers(1, &quadVbo);
        glGenBuffers(1, &quadIbo);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
        const GLsizei stride = sizeof(QuadVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, color)));
        glBindVertexArray(0);

        glGenSamplers(1, &repeatSampler);
        glSamplerParameteri(repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glGenSamplers(1, &clampSampler);
        glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        const uint8_t white[4] = {255, 255, 255, 255};
        whiteTexture = Upload(1, 1, white, false);
        if (font.loaded()) {
            glGenTextures(1, &fontTexture);
            glBindTexture(GL_TEXTURE_2D, fontTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, font.pixels().data());
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        return {};
    }

    // `srgb`: the shader reads the picture as linear light (the 3D view); otherwise as
    // stored (screen canvases, drawn straight onto the sRGB screen).
    static GLuint Upload(int w, int h, const uint8_t* rgba, bool srgb) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        glGenerateMipmap(GL_TEXTURE_2D);
        return t;
    }

    GLuint TextureFor(const FrameImage& image, bool srgb) {
        if (!image) return whiteTexture;
        auto& entry = (srgb ? linearTextures : textures)[image.owner.get()];
        // Another picture may have come to live at a freed one's address.
        if (entry.id && entry.owner.expired()) {
            glDeleteTextures(1, &entry.id);
            entry.id = 0;
        }
        if (!entry.id) {
            entry.id = Upload(image.width, image.height, image.rgba, srgb);
            entry.owner = image.owner;
        }
        return entry.id;
    }

    void ForgetLostTextures() {
        for (auto* cache : {&textures, &linearTextures})
            for (auto it = cache->begin(); it != cache->end();) {
                if (it->second.owner.expired()) {
                    glDeleteTextures(1, &it->second.id);
                    it = cache->erase(it);
                } else {
                    ++it;
                }
            }
    }

    GpuMesh& MeshFor(const FrameGeometry& g) {
        GpuMesh& m = meshes[g.key];
        if (m.vao) return m;
        const size_t n = g.positions.size();
        std::vector<float> data;
        data.reserve(n * 8);
        for (size_t i = 0; i < n; ++i) {
            Vector3 p = g.positions[i];
            Vector3 nn = i < g.normals.size() ? g.normals[i] : Vector3{0, 1, 0};
            Vector2 uv = i < g.uv.size() ? g.uv[i] : Vector2{};
            data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
        }
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(6 * sizeof(float)));
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(g.indices.size());
        return m;
    }

    void EnsureTarget(int w, int h) {
        int samples = quality.msaa > 1 ? std::min(quality.msaa, maxSamples) : 0;
        if (target.fbo && target.width == w && target.height == h && target.samples == samples)
            return;
        target.Release();
        target.width = w;
        target.height = h;
        target.samples = samples;
        glGenFramebuffers(1, &target.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        target.color = ColorTexture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color,
                               0);
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
        if (samples > 1) {
            glGenFramebuffers(1, &target.msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, target.msFbo);
            glGenRenderbuffers(1, &target.msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, target.msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA16F, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      target.msColor);
            glGenRenderbuffers(1, &target.msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, target.msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      target.msDepth);
        }
        target.bloomWidth = std::max(1, w / 4);
        target.bloomHeight = std::max(1, h / 4);
        for (int i = 0; i < 2; ++i) {
            glGenFramebuffers(1, &target.bloomFbo[i]);
            glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFbo[i]);
            target.bloom[i] = ColorTexture(target.bloomWidth, target.bloomHeight);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   target.bloom[i], 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void SetBlend(QuadBlend blend) {
        if (blend == QuadBlend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
    }

    // Streams the batches' vertices into one buffer and draws each with its own state.
    void DrawQuads(const std::vector<const QuadBatch*>& batches, const glm::mat4& viewProj,
                   bool world) {
        if (batches.empty()) return;
        quadScratch.clear();
        std::vector<size_t> firstQuad;
        firstQuad.reserve(batches.size());
        for (const QuadBatch* b : batches) {
            firstQuad.push_back(quadScratch.size() / 4);
            quadScratch.insert(quadScratch.end(), b->vertices.begin(),
                               b->vertices.end() - static_cast<long>(b->vertices.size() % 4));
        }
        const size_t quads = quadScratch.size() / 4;
        if (quads == 0) return;
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(quadScratch.size() * sizeof(QuadVertex)),
                     quadScratch.data(), GL_STREAM_DRAW);
        if (quads > quadIndexCapacity) {
            quadIndexCapacity = std::max(quads, quadIndexCapacity * 2);
            std::vector<uint32_t> idx;
            idx.reserve(quadIndexCapacity * 6);
            for (uint32_t q = 0; q < quadIndexCapacity; ++q) {
                uint32_t b = q * 4;
                // Lower-left, lower-right, upper-right, upper-left, facing the viewer
                // clockwise like every front face.
                idx.insert(idx.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                         GL_STATIC_DRAW);
        }
        quad.Use();
        glUniform1i(quad.At("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, clampSampler);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        for (size_t i = 0; i < batches.size(); ++i) {
            const QuadBatch& b = *batches[i];
            const size_t count = b.vertices.size() / 4;
            if (count == 0) continue;
            if (world && b.depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            SetBlend(b.blend);
            glm::mat4 mvp = viewProj * ToGlm(b.world);
            glUniformMatrix4fv(quad.At("uMVP"), 1, GL_FALSE, glm::value_ptr(mvp));
            int mode = 0;
            if (b.texture == QuadTexture::Image && b.image) {
                glBindTexture(GL_TEXTURE_2D, TextureFor(b.image, world));
                mode = 1;
            } else if (b.texture == QuadTexture::Font && fontTexture) {
                glBindTexture(GL_TEXTURE_2D, fontTexture);
                mode = 2;
            }
            glUniform1i(quad.At("uMode"), mode);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(firstQuad[i] * 6 * sizeof(uint32_t)));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glBindSampler(0, 0);
        glBindVertexArray(0);
    }

    void DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProj, Vector3 eye) {
        mesh.Use();
        glUniformMatrix4fv(mesh.At("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3f(mesh.At("uEye"), eye.x, eye.y, eye.z);
        glUniform3f(mesh.At("uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
        glUniform3f(mesh.At("uFogColor"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
        glUniform1f(mesh.At("uFogDensity"), std::max(0.0f, frame.fogDensity));
        glUniform1i(mesh.At("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, repeatSampler);
        const int limit = std::clamp(quality.maxLights, 1, kMaxLights);
        float pos[kMaxLights * 4], dir[kMaxLights * 4], col[kMaxLights * 4], inner[kMaxLights];
        for (const FrameMesh& m : frame.meshes) {
            if (m.geometry.indices.empty()) continue;
            PickLights(frame.lights, m.centre, m.radius, limit, picked);
            const int n = static_cast<int>(picked.size());
            for (int k = 0; k < n; ++k) {
                const FrameLight& l =
                    frame.lights[static_cast<size_t>(picked[static_cast<size_t>(k)])];
                const float kind = l.kind == FrameLightKind::Point  ? 0.0f
                                   : l.kind == FrameLightKind::Spot ? 1.0f
                                                                    : 2.0f;
                Vector3 d = l.direction.normalized();
                const float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 0.0174532925f;
                float* p = pos + k * 4;
                float* q = dir + k * 4;
                float* c = col + k * 4;
                p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = kind;
                q[0] = d.x, q[1] = d.y, q[2] = d.z, q[3] = std::cos(half);
                c[0] = l.color.r * l.intensity, c[1] = l.color.g * l.intensity;
                c[2] = l.color.b * l.intensity, c[3] = std::max(l.range, 1e-3f);
                // The inner quarter of the cone is at full strength.
                inner[k] = std::cos(half * 0.75f);
            }
            glUniform1i(mesh.At("uLightCount"), n);
            if (n > 0) {
                glUniform4fv(mesh.At("uLightPos"), n, pos);
                glUniform4fv(mesh.At("uLightDir"), n, dir);
                glUniform4fv(mesh.At("uLightColor"), n, col);
                glUniform1fv(mesh.At("uLightInner"), n, inner);
            }
            glm::mat4 model = ToGlm(m.world);
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix4fv(mesh.At("uModel"), 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix3fv(mesh.At("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4f(mesh.At("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform3f(mesh.At("uEmission"), m.emission.r, m.emission.g, m.emission.b);
            const bool textured = static_cast<bool>(m.texture);
            glUniform1i(mesh.At("uHasTex"), textured ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, textured ? TextureFor(m.texture, true) : whiteTexture);
            GpuMesh& g = MeshFor(m.geometry);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        glBindSampler(0, 0);
    }

    void FullScreen() {
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }

    void Bloom() {
        glDisable(GL_DEPTH_TEST);
        glViewport(0, 0, target.bloomWidth, target.bloomHeight);
        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFbo[0]);
        bright.Use();
        glUniform1i(bright.At("uSource"), 0);
        glUniform2f(bright.At("uTexel"), 1.0f / target.width, 1.0f / target.height);
        glBindTexture(GL_TEXTURE_2D, target.color);
        FullScreen();
        blur.Use();
        glUniform1i(blur.At("uSource"), 0);
        for (int pass = 0; pass < 2; ++pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFbo[1]);
            glUniform2f(blur.At("uStep"), 1.5f / target.bloomWidth, 0);
            glBindTexture(GL_TEXTURE_2D, target.bloom[0]);
            FullScreen();
            glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFbo[0]);
            glUniform2f(blur.At("uStep"), 0, 1.5f / target.bloomHeight);
            glBindTexture(GL_TEXTURE_2D, target.bloom[1]);
            FullScreen();
        }
        glEnable(GL_DEPTH_TEST);
    }

    void Render(const RenderFrame& frame, int width, int height) {
        width = std::max(1, width);
        height = std::max(1, height);
        const float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
        const int sw = std::max(1, static_cast<int>(std::lround(width * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(height * scale)));
        EnsureTarget(sw, sh);

        std::vector<Eye> eyes;
        const Vector3 right = frame.view.rotation * Vector3::right();
        if (frame.stereo) {
            const float half = frame.eyeSeparation * 0.5f;
            eyes.push_back({0, width / 2, 0, sw / 2, frame.view.position - right * half});
            eyes.push_back({width / 2, width - width / 2, sw / 2, sw - sw / 2,
                            frame.view.position + right * half});
        } else {
            eyes.push_back({0, width, 0, sw, frame.view.position});
        }

        glBindFramebuffer(GL_FRAMEBUFFER, target.samples > 1 ? target.msFbo : target.fbo);
        glViewport(0, 0, sw, sh);
        const Color bg = frame.view.background;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (frame.hasView) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);  // the engine's meshes wind clockwise seen from the front
            std::vector<const QuadBatch*> worldBatches;
            for (const QuadBatch& b : frame.worldQuads) worldBatches.push_back(&b);
            std::stable_sort(worldBatches.begin(), worldBatches.end(),
                             [](const QuadBatch* a, const QuadBatch* b) {
                                 return a->viewDistance > b->viewDistance;
                             });
            for (const Eye& eye : eyes) {
                glViewport(eye.sceneX, 0, eye.sceneWidth, sh);
                const float aspect = static_cast<float>(eye.sceneWidth) / sh;
                glm::mat4 proj = glm::perspectiveLH_NO(
                    glm::radians(std::clamp(frame.view.fieldOfView, 1.0f, 179.0f)), aspect,
                    std::max(frame.view.nearClip, 1e-3f),
                    std::max(frame.view.farClip, frame.view.nearClip + 1e-2f));
                glm::mat4 viewProj = proj * ViewMatrix(eye.position, frame.view.rotation);
                DrawMeshes(frame, viewProj, eye.position);
                DrawQuads(worldBatches, viewProj, true);
            }
        }
        if (target.samples > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.msFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        const bool effects = frame.post.enabled;
        if (effects) Bloom();

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        post.Use();
        glUniform1i(post.At("uScene"), 0);
        glUniform1i(post.At("uBloom"), 1);
        glUniform1i(post.At("uEffects"), effects ? 1 : 0);
        glUniform1f(post.At("uBloomAmount"), frame.post.bloom);
        glUniform1f(post.At("uVignette"), frame.post.vignette);
        glUniform1f(post.At("uGrain"), frame.post.grain);
        glUniform1f(post.At("uTime"), static_cast<float>(std::fmod(frame.time, 100.0)));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, target.bloom[0]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target.color);
        for (const Eye& eye : eyes) {
            glViewport(eye.x, 0, eye.width, height);
            glUniform4f(post.At("uRect"), static_cast<float>(eye.sceneX) / sw, 0,
                        static_cast<float>(eye.sceneWidth) / sw, 1);
            FullScreen();
        }

        std::vector<const QuadBatch*> screenBatches;
        for (const QuadBatch& b : frame.screenQuads) screenBatches.push_back(&b);
        for (const Eye& eye : eyes) {
            glViewport(eye.x, 0, eye.width, height);
            const float cw = frame.canvasWidth > 0 ? frame.canvasWidth : eye.width;
            const float ch = frame.canvasHeight > 0 ? frame.canvasHeight : height;
            glm::mat4 ortho = glm::ortho(0.0f, cw, 0.0f, ch, -1.0f, 1.0f);
            DrawQuads(screenBatches, ortho, false);
        }
        glViewport(0, 0, width, height);
        ForgetLostTextures();
        if (GLenum err = glGetError(); err != GL_NO_ERROR && !reportedError) {
            reportedError = true;
            Log::Diag("render: GL error " + std::to_string(err) + " in a frame");
        }
    }
};

GlRenderer::Quality GlRenderer::QualityFor(int level) {
    switch (std::clamp(level, 0, 2)) {
        case 0:
            return {0.75f, 0, 8};
        case 1:
            return {1.0f, 2, 8};
        default:
            return {1.0f, 4, 16};
    }
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::string GlRenderer::Init(const FontAtlas& font) {
    DriverAllocations compilingShaders;
    return impl_->Init(font);
}
void GlRenderer::SetQuality(const Quality& quality) {
    impl_->quality = quality;
}
const GlRenderer::Quality& GlRenderer::quality() const {
    return impl_->quality;
}

void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
    impl_->Render(frame, width, height);
}

void GlRenderer::Finish() const {
    glFinish();
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures are stored top row first.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * stride,
                    rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace hw
