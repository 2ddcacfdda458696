/*
 * Turns the renderer's batches into OpenGL ES 3 draw calls. BeginFrame keeps the frame setup and
 * loads the uniforms; UploadInstances must then run before casters or meshes are drawn, and
 * UploadQuads before DrawQuads, because those draws carry only offsets into shared stream buffers.
 * The optional shadow pass sits between BeginShadowMap and EndShadowMap and leaves a mipmapped
 * texture on unit 1 for the floors to sample. EndFrame resolves multisampling, and ReadPixels can
 * fetch the picture after that. Methods pass GL state on to each other: the bound framebuffer, the
 * depth test and the culling set by one are relied on by the next.
 */
#include "platform/gl/device/GlDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/Log.h"

namespace sf {

namespace {

// The shader family: one source per stage, its member chosen by a define.
const char* const kVertexSource = R"(
#if defined(CASTER)
// Into the shadow map: each point slid along the light onto the ground.
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
uniform vec4 uShadowRect;
uniform vec3 uToGround;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec2 ground = world.xz - uToGround.xz * (world.y / uToGround.y);
    gl_Position = vec4((ground - uShadowRect.xy) / uShadowRect.zw * 2.0 - 1.0, 0.0, 1.0);
}
#elif defined(MESH)
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iUvRect;
layout(location = 8) in float aShade;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uSaturation;
// Lit per vertex: low-poly faces look the same, and a software renderer shades a screen of
// floor at a fraction of the cost of lighting every pixel.
#if defined(SHADOWED)
uniform vec4 uShadowRect;
uniform vec3 uToGround;
out vec3 vAmbient;
out vec3 vDirect;
out vec2 vShadowUv;
#elif defined(PICTURE)
out vec3 vLight;
#endif
out vec4 vColor;
#if defined(PICTURE)
out vec2 vUv;
#endif
vec3 Grade(vec3 c) {
    return mix(vec3(dot(c, vec3(0.299, 0.587, 0.114))), c, uSaturation);
}
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // Normals through M * S^-2 (M = R S): the inverse transpose without an inverse.
    mat3 m = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    vec3 n = normalize(m * (aNormal / s2));
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 direct = uLight * max(dot(n, uToLight), 0.0);
    vColor = vec4(iColor.rgb * aShade, iColor.a);
#if defined(SHADOWED)
    vAmbient = ambient;
    vDirect = direct;
    vec2 ground = world.xz - uToGround.xz * (world.y / uToGround.y);
    vShadowUv = (ground - uShadowRect.xy) / uShadowRect.zw;
#elif defined(PICTURE)
    vLight = ambient + direct;
#else
    vColor.rgb = Grade(vColor.rgb * (ambient + direct));  // all done here: no work per pixel
#endif
#if defined(PICTURE)
    vUv = mix(iUvRect.xy, iUvRect.zw, aUv);
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
#elif defined(SHADOW)
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 iPlacement;
layout(location = 4) in vec4 iShape;
layout(location = 5) in vec4 iBlur;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vShape;
out float vBlur;
void main() {
    vec2 halfSize = iPlacement.zw + iBlur.x;
    vec2 local = aCorner * halfSize;
    vec2 ax = iShape.xy;
    vec2 az = vec2(-ax.y, ax.x);
    vec2 world = iPlacement.xy + ax * local.x + az * local.y;
    vLocal = local;
    vHalf = iPlacement.zw;
    vShape = iShape;
    vBlur = iBlur.x;
    gl_Position = uViewProjection * vec4(world.x, iBlur.y, world.y, 1.0);
}
#else
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aUvMode;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out float vMode;
out vec4 vColor;
void main() {
    vUv = aUvMode.xy;
    vMode = aUvMode.z;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
#endif
)";

const char* const kFragmentSource = R"(
out vec4 fragColor;
#if defined(CASTER)
void main() {
    fragColor = vec4(1.0);
}
#elif defined(MESH)
in vec4 vColor;
#if defined(SHADOWED)
in vec3 vAmbient;
in vec3 vDirect;
in vec2 vShadowUv;
uniform sampler2D uShadowMap;
uniform float uShadowLod;
uniform float uShadowStrength;
#elif defined(PICTURE)
in vec3 vLight;
#endif
#if defined(PICTURE)
in vec2 vUv;
uniform sampler2D uAtlas;
#endif
uniform float uSaturation;
vec3 Grade(vec3 c) {
    return mix(vec3(dot(c, vec3(0.299, 0.587, 0.114))), c, uSaturation);
}
void main() {
#if defined(PICTURE)
    vec4 picture = texture(uAtlas, vUv);
    vec3 base = mix(vColor.rgb, picture.rgb, picture.a);
#else
    vec3 base = vColor.rgb;  // most looks: no texture fetch, which software renderers pay dearly for
#endif
#if defined(SHADOWED)
    // A blurred level of the map: soft edges from one fetch.
    float shade = textureLod(uShadowMap, vShadowUv, uShadowLod).r;
    fragColor = vec4(Grade(base * (vAmbient + vDirect * (1.0 - shade * uShadowStrength))),
                     vColor.a);
#elif defined(PICTURE)
    fragColor = vec4(Grade(base * vLight), vColor.a);
#else
    fragColor = vColor;
#endif
}
#elif defined(SHADOW)
in vec2 vLocal;
in vec2 vHalf;
in vec4 vShape;
in float vBlur;
void main() {
    float radius = min(vShape.z, min(vHalf.x, vHalf.y));
    vec2 q = abs(vLocal) - vHalf + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float a = vShape.w * (1.0 - smoothstep(-vBlur, vBlur, d));
    fragColor = vec4(0.04, 0.04, 0.08, a);
}
#else
in vec2 vUv;
in float vMode;
in vec4 vColor;
uniform sampler2D uAtlas;
void main() {
    vec4 t = texture(uAtlas, vUv);
    if (vMode < 0.5) {
        fragColor = t * vColor;
        return;
    }
    // Distance glyphs: 0.5 is the outline; the band below it is the world texts' rim.
    float d = t.a;
    float w = max(fwidth(d) * 0.7, 1e-3);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (vMode > 1.5) {
        float rim = smoothstep(0.28 - w, 0.28 + w, d);
        vec3 rgb = mix(vec3(0.08, 0.07, 0.1), vColor.rgb, fill);
        fragColor = vec4(rgb, max(fill, rim * 0.8) * vColor.a);
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * fill);
    }
}
#endif
)";

// Returns 0 after logging when the stage does not compile, which BuildPrograms tests for. The
// version line has to come first in GLSL, so the defines go after it and before the shared body.
unsigned Compile(GLenum stage, const char* defines, const char* body) {
    // "MESH PICTURE": one #define for each word.
    std::string source = "#version 300 es\nprecision highp float;\n";
    const std::string words = defines;
    for (size_t start = 0; start < words.size();) {
        // For the last word find gives npos, which min turns into the length. "MESH PICTURE"
        // yields the ranges 0 to 4 and 5 to 12; start then becomes 13 and the loop ends.
        const size_t end = std::min(words.find(' ', start), words.size());
        source += "#define " + words.substr(start, end - start) + "\n";
        start = end + 1;
    }
    source += body;
    const char* text = source.c_str();
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        LogLine("render", std::string("a ") + defines + " shader did not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// With a divisor of 1 the attribute advances once per instance instead of once per vertex. Both
// settings are stored in the bound vertex array, so the caller binds that first.
void EnableInstanceAttribute(GLuint location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
}

// Points locations 3 to 7 of the bound vertex array at one instance of the buffer bound to
// GL_ARRAY_BUFFER; both must be bound before the call. ES 3.0 has no draw call with a base
// instance, so the start of a batch goes into the pointers: for first instance 10, each offset
// grows by ten times sizeof(MeshInstance).
void PointInstances(size_t firstInstance) {
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const size_t base = firstInstance * sizeof(MeshInstance);
    auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, row0)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, row1)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, row2)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, uvRect)));
}

}  // namespace

// Needs a current GL context. A shader failure does not stop construction; it is kept in ready_.
// The stream buffers get names here but no storage until Stream first fills them, and since Stream
// keeps the name, the pointers recorded in the vertex arrays stay good when the storage is
// replaced.
GlDevice::GlDevice(GlDeviceOptions options) : options_(options) {
    ready_ = BuildPrograms();
    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &shadowVbo_);
    glGenBuffers(1, &cornerVbo_);
    glGenBuffers(1, &quadVbo_);

    // Shadows: a unit square strip, instanced.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    // Enabled without pointers for now: DrawShadows sets them before its draw. The locations match
    // the SHADOW branch of the vertex shader.
    for (GLuint loc = 3; loc <= 5; ++loc) EnableInstanceAttribute(loc);

    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    // Reads three floats starting at uv, and the shader takes the third as the mode, so the mode
    // must directly follow the coordinates in QuadVertex and be a float.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
}

// The context that made these objects must still be current here, because the names mean nothing
// outside it.
GlDevice::~GlDevice() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    const GLuint buffers[] = {instanceVbo_, shadowVbo_, cornerVbo_, quadVbo_};
    glDeleteBuffers(4, buffers);
    glDeleteVertexArrays(1, &shadowVao_);
    glDeleteVertexArrays(1, &quadVao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
    for (const Program* p :
         {&mesh_, &meshPicture_, &meshShadowed_, &meshPictureShadowed_, &caster_, &shadow_, &quad_})
        if (p->id) glDeleteProgram(p->id);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    ReleaseTarget();
}

// glGetString gives null when it fails, for example with no current context. The returned text
// belongs to GL and must not be freed.
const char* GlDevice::RendererName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

// Builds two groups of programs. The result covers the first group, without which a frame cannot
// be drawn; a failure in the second only clears shadowMapReady_, which makes BeginShadowMap return
// false and DrawMeshes choose the plain programs. The && chains stop at the first failure, so
// later programs of that group are not built.
bool GlDevice::BuildPrograms() {
    auto build = [](const char* define, Program& p) {
        const GLuint vs = Compile(GL_VERTEX_SHADER, define, kVertexSource);
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, define, kFragmentSource);
        if (!vs || !fs) return false;
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        // Deleting an attached shader merely marks it; GL frees it together with the program, so
        // p.id is the one name left to keep.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            LogLine("render", std::string("the ") + define + " shaders did not link: " + log);
            return false;
        }
        // A uniform that a variant lacks gets location -1, and glUniform calls ignore -1. That
        // lets one Program struct and one loop in BeginFrame serve the mesh variants: plain MESH
        // has no uAtlas, and setting it there does nothing.
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        p.atlas = glGetUniformLocation(p.id, "uAtlas");
        p.toLight = glGetUniformLocation(p.id, "uToLight");
        p.light = glGetUniformLocation(p.id, "uLight");
        p.sky = glGetUniformLocation(p.id, "uSky");
        p.ground = glGetUniformLocation(p.id, "uGround");
        p.saturation = glGetUniformLocation(p.id, "uSaturation");
        p.shadowRect = glGetUniformLocation(p.id, "uShadowRect");
        p.toGround = glGetUniformLocation(p.id, "uToGround");
        p.shadowMap = glGetUniformLocation(p.id, "uShadowMap");
        p.shadowLod = glGetUniformLocation(p.id, "uShadowLod");
        p.shadowStrength = glGetUniformLocation(p.id, "uShadowStrength");
        return true;
    };
    const bool ok = build("MESH", mesh_) && build("MESH PICTURE", meshPicture_) &&
                    build("SHADOW", shadow_) && build("QUAD", quad_);
    // Without these the frame still draws, with blob shadows.
    shadowMapReady_ = build("MESH SHADOWED", meshShadowed_) &&
                      build("MESH PICTURE SHADOWED", meshPictureShadowed_) &&
                      build("CASTER", caster_);
    return ok;
}

// Uploads a mesh that does not change and returns its position in meshes_, the id that the draw
// methods take. Empty data gives -1, an id those methods skip.
int GlDevice::CreateMesh(const MeshData& data) {
    if (data.vertices.empty() || data.indices.empty()) return -1;
    Mesh m;
    m.indexCount = static_cast<int>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Shade sits at 8 because locations 3 to 7 belong to the instance data.
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, shade)));
    glGenBuffers(1, &m.ibo);
    // The element buffer binding is part of the vertex array, so it must be made while m.vao is
    // bound and left in place until that is unbound. The 16-bit indices match GL_UNSIGNED_SHORT in
    // the draws and reach vertex 65535 at most.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // A pointer remembers the buffer bound when it is set, so the binding has to move from m.vbo
    // to the shared instance buffer first. The draws point these locations again for their own
    // first instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint loc = 3; loc <= 7; ++loc) EnableInstanceAttribute(loc);
    PointInstances(0);
    glBindVertexArray(0);
    meshes_.push_back(m);
    return static_cast<int>(meshes_.size() - 1);
}

// May be called again with a new image: the texture keeps its name and its storage is replaced. It
// binds to the active texture unit, which the methods here that switch to unit 1 set back to 0.
void GlDevice::SetAtlas(int width, int height, const uint8_t* rgba) {
    if (!atlas_) glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded, so the minifying filter must be one that needs no mipmaps. GL's
    // default needs them, and the texture would count as incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Used before a rebuild and by the destructor, and harmless when nothing has been made.
void GlDevice::ReleaseTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    const GLuint rbs[] = {colorRb_, depthRb_, resolveRb_};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    // Cleared so that a second call cannot delete names that GL may have given to other objects
    // since. The zero size makes EnsureTarget build again on its next use.
    fbo_ = colorRb_ = depthRb_ = resolveFbo_ = resolveRb_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

// Runs every frame but does work only when the size changes, and only for offscreen or
// multisampled drawing; otherwise the frame goes straight into the window's framebuffer. A change
// from 1280 by 720 to 1920 by 1080 releases and remakes the whole set, as renderbuffers in one
// framebuffer must agree in samples and should agree in size.
void GlDevice::EnsureTarget(int width, int height) {
    const bool own = options_.offscreen || options_.samples > 0;
    if (!own || (width == targetWidth_ && height == targetHeight_)) return;
    ReleaseTarget();
    targetWidth_ = width;
    targetHeight_ = height;
    const GLsizei samples = options_.samples;
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    // With 0 samples this allocates ordinary single-sampled storage, so offscreen drawing without
    // multisampling takes the same path.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogLine("render", "the offscreen framebuffer is incomplete; frames may be blank");
    // glReadPixels cannot read a multisampled framebuffer. A window needs no copy, because
    // EndFrame resolves straight into framebuffer 0.
    if (options_.offscreen && samples > 0) {  // read back from a single-sampled copy
        glGenRenderbuffers(1, &resolveRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveRb_);
    }
}

// The copy in frame_ serves the later calls, which take the size, the matrix and the shadow map
// settings from it. Uniform values belong to their program and survive program switches, so those
// set here hold for the whole frame.
void GlDevice::BeginFrame(const FrameSetup& frame) {
    frame_ = frame;
    EnsureTarget(frame.width, frame.height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the scissor box and the depth mask. Blended draws turn the mask off, and with
    // it still off the old depth values would survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clear.r, frame.clear.g, frame.clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // see MeshBuilder.h
    glCullFace(GL_BACK);
    // Alpha has its own factors so the frame stays opaque: a source alpha of 0.5 over 1.0 gives
    // 0.5 + 1.0 * 0.5 = 1.0, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);

    const Lighting& l = frame.lighting;
    // The setup holds the direction in which light travels; the shader's dot product with the
    // normal needs the unit vector back towards the light.
    const Vector3 toLight = -Normalized(l.direction);
    const ShadowMapSetup& map = frame.shadowMap;
    // The level whose texels are about a tenth of a metre: edges that soft, whatever the size.
    const float texel =
        std::max(map.rect.z, map.rect.w) / static_cast<float>(std::max(1, map.size));
    // Each mip level doubles the texel size, so the level is the log2 of the wanted size over the
    // actual one. A 16 metre map of 512 texels has 0.03125 metres per texel, and log2(3.2) is
    // about level 1.7. Texels coarser than 0.1 give a negative level, clamped to 0; an empty rect
    // is kept from dividing by zero and ends at 3.
    const float lod = std::clamp(std::log2(0.1f / std::max(texel, 1e-4f)), 0.0f, 3.0f);
    for (const Program* p : {&mesh_, &meshPicture_, &meshShadowed_, &meshPictureShadowed_}) {
        if (!p->id) continue;
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, &frame.viewProjection[0][0]);
        glUniform1i(p->atlas, 0);
        glUniform3f(p->toLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(p->light, l.light.r, l.light.g, l.light.b);
        glUniform3f(p->sky, l.sky.r, l.sky.g, l.sky.b);
        glUniform3f(p->ground, l.ground.r, l.ground.g, l.ground.b);
        glUniform1f(p->saturation, l.saturation);
        glUniform4f(p->shadowRect, map.rect.x, map.rect.y, map.rect.z, map.rect.w);
        glUniform3f(p->toGround, map.toGround.x, map.toGround.y, map.toGround.z);
        // Unit 1 is reserved for the shadow map so that it and the atlas on unit 0 stay bound side
        // by side.
        glUniform1i(p->shadowMap, 1);
        glUniform1f(p->shadowLod, lod);
        glUniform1f(p->shadowStrength, l.shadowStrength);
    }
    if (caster_.id) {
        glUseProgram(caster_.id);
        glUniform4f(caster_.shadowRect, map.rect.x, map.rect.y, map.rect.z, map.rect.w);
        glUniform3f(caster_.toGround, map.toGround.x, map.toGround.y, map.toGround.z);
    }
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.viewProjection, 1, GL_FALSE, &frame.viewProjection[0][0]);
    // The matrix of this program is left to DrawQuads, since it depends on the space of each draw.
    glUseProgram(quad_.id);
    glUniform1i(quad_.atlas, 0);
}

// Replaces the contents of a stream buffer and leaves it bound to GL_ARRAY_BUFFER, which
// DrawShadows relies on. `capacity` is in bytes, one per buffer, and never shrinks. Growth adds
// half again: 1000 bytes reserve 1500, so 1400 bytes later fit without growing.
void GlDevice::Stream(unsigned buffer, size_t bytes, const void* data, size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old contents so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Each call replaces the whole buffer, so a frame's batches and shadow casters have to be uploaded
// together.
void GlDevice::UploadInstances(std::span<const MeshInstance> instances) {
    Stream(instanceVbo_, instances.size_bytes(), instances.data(), instanceCapacity_);
}

// Redirects drawing into the shadow texture, which is remade when the clamped size differs from
// the last one. After true, the caller draws the casters and must call EndShadowMap to get the
// frame's target, viewport and depth state back. After false, the frame's framebuffer is still or
// again bound, and drawing can go on without a map.
bool GlDevice::BeginShadowMap() {
    if (!shadowMapReady_) return false;
    const int size = std::clamp(frame_.shadowMap.size, 16, 2048);
    if (size != shadowSize_) {
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
        shadowSize_ = size;
        // Counts the full mip chain down to one texel: for 512 the loop stops at 10 levels, as 512
        // >> 9 is 1 and 512 >> 10 is 0. The storage is fixed at that count, and EndShadowMap fills
        // the levels above 0.
        int levels = 1;
        while ((size >> levels) > 0) ++levels;
        glGenTextures(1, &shadowTexture_);
        // Made on unit 1 so that the atlas bound to unit 0 in BeginFrame is not displaced.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexStorage2D(GL_TEXTURE_2D, levels, GL_R8, size, size);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glActiveTexture(GL_TEXTURE0);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shadowTexture_,
                               0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            LogLine("render", "the shadow map cannot be drawn into here");
            // Stays off from here on, so later frames do not try again and floors use the programs
            // without a map.
            shadowMapReady_ = false;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // Zero stands for full light. Casters write 1, and the floor shader dims its direct light by
    // the sampled value times the shadow strength.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Casters are flattened to one depth and write the same value, so overlaps need no sorting.
    // The framebuffer has no depth attachment either.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // flattened onto the ground, faces turn either way
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(caster_.id);
    return true;
}

// Uses whatever program is bound, so it belongs between BeginShadowMap and EndShadowMap. The
// mesh's own vertex array serves here too: the caster shader reads the position and the three
// matrix rows, and the other enabled attributes go unused.
void GlDevice::DrawShadowCasters(int mesh, size_t firstInstance, size_t count) {
    if (mesh < 0 || static_cast<size_t>(mesh) >= meshes_.size() || count == 0) return;
    const Mesh& m = meshes_[static_cast<size_t>(mesh)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstances(firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
}

// Must follow the last caster, because the mipmaps are computed from level 0 as it stands at this
// call. Blending stays off and the caster program stays bound; DrawMeshes and DrawShadows set both
// for themselves.
void GlDevice::EndShadowMap() {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glGenerateMipmap(GL_TEXTURE_2D);  // the blur the floors read
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, frame_.width, frame_.height);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Chooses among four programs by picture and shadow. A batch marked shadowed is still drawn when
// the shadow programs are not usable, just without the map.
void GlDevice::DrawMeshes(int mesh, size_t firstInstance, size_t count, bool blended, bool pictured,
                          bool shadowed) {
    if (mesh < 0 || static_cast<size_t>(mesh) >= meshes_.size() || count == 0) return;
    const Mesh& m = meshes_[static_cast<size_t>(mesh)];
    if (shadowed && shadowMapReady_)
        glUseProgram(pictured ? meshPictureShadowed_.id : meshShadowed_.id);
    else
        glUseProgram(pictured ? meshPicture_.id : mesh_.id);
    // Blended surfaces test depth but do not write it, so they do not block one another. The
    // caller must therefore draw opaque batches first: an opaque surface drawn later would cover a
    // blended one in front of it.
    if (blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstances(firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
}

// Draws the blobs in a single call, four strip corners per instance; the vertex shader turns,
// sizes and widens them by the blur. Depth is tested but not written, so overlapping blobs blend
// instead of cutting each other off.
void GlDevice::DrawShadows(std::span<const ShadowInstance> shadows) {
    if (shadows.empty()) return;
    Stream(shadowVbo_, shadows.size_bytes(), shadows.data(), shadowCapacity_);
    glUseProgram(shadow_.id);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The GL_ARRAY_BUFFER binding is not part of a vertex array, so shadowVbo_, bound by Stream,
    // is still the buffer that the pointers below record.
    glBindVertexArray(shadowVao_);
    const auto stride = static_cast<GLsizei>(sizeof(ShadowInstance));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShadowInstance, placement)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShadowInstance, shape)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShadowInstance, blur)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    glEnable(GL_CULL_FACE);
}

// quadVao_ already points at this buffer, so new storage under the same name needs no new
// pointers.
void GlDevice::UploadQuads(std::span<const QuadVertex> vertices) {
    Stream(quadVbo_, vertices.size_bytes(), vertices.data(), quadCapacity_);
}

// `firstVertex` and `count` are vertices, three to a triangle. With the depth test off, later
// quads cover earlier ones, so the order of calls is the order of layers.
void GlDevice::DrawQuads(size_t firstVertex, size_t count, QuadSpace space, const Rect* clip) {
    if (count == 0) return;
    glUseProgram(quad_.id);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // World texts and pictures are read like labels: over the scene, never hidden by the
    // player standing on a spot or a shelf in front of a price.
    glDisable(GL_DEPTH_TEST);
    if (space == QuadSpace::World) {
        glUniformMatrix4fv(quad_.viewProjection, 1, GL_FALSE, &frame_.viewProjection[0][0]);
    } else {
        // Maps pixels to clip space with the origin at the bottom left: (0, 0) goes to (-1, -1)
        // and (width, height) to (1, 1).
        const Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(frame_.width), 0.0f,
                                         static_cast<float>(frame_.height), -1.0f, 1.0f);
        glUniformMatrix4fv(quad_.viewProjection, 1, GL_FALSE, &ortho[0][0]);
    }
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        // The scissor box is in framebuffer pixels from the bottom left, for world quads as well.
        // Fractions are cut off, 10.7 becoming 10, and a negative size is raised to 0 because GL
        // rejects it; a box of size 0 lets nothing through.
        glScissor(static_cast<GLint>(clip->x), static_cast<GLint>(clip->y),
                  static_cast<GLsizei>(std::max(0.0f, clip->width)),
                  static_cast<GLsizei>(std::max(0.0f, clip->height)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstVertex), static_cast<GLsizei>(count));
    // DrawMeshes does not set these three itself, so they must return to the values it expects.
    // Blending and the depth mask may stay changed, since the mesh and shadow draws set them.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

void GlDevice::EndFrame() {
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Without multisampling there is nothing to resolve, and the frame already lies in its final
    // framebuffer.
    if (options_.samples > 0 && fbo_) {
        // Resolve the multisampled frame into the window, or into the copy that is read back.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, options_.offscreen ? resolveFbo_ : 0);
        // Source and destination rectangles are identical because ES 3.0 does not allow a
        // multisampled blit to scale or shift.
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, options_.offscreen ? resolveFbo_ : 0);
    }
}

// Call this after EndFrame, which fills the single-sampled copy when multisampling is on. `rgba`
// must hold width * height * 4 bytes, and the rows arrive bottom first, as GL stores them.
bool GlDevice::ReadPixels(int width, int height, uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    const GLuint source = options_.offscreen ? (options_.samples > 0 ? resolveFbo_ : fbo_) : 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

}  // namespace sf
