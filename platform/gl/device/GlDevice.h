// RenderDevice on OpenGL ES 3.0 (and WebGL2): one shader family in GLSL ES 3.00 with three
// members (lit instanced meshes, floor shadows, interface and world-text quads), one
// texture, streamed instance and vertex buffers. Needs a current context when made and
// when used. Draws into the current framebuffer, or into its own offscreen one (shop-sim-gl,
// multisampled windows, whose frame is then resolved into the window).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl/RenderDevice.h"

namespace sf {

struct GlDeviceOptions {
    bool offscreen = false;  // draw into an own framebuffer; ReadPixels reads it
    int samples = 0;         // multisampling of the own framebuffer (window: resolved on EndFrame)
};

class GlDevice : public RenderDevice {
public:
    explicit GlDevice(GlDeviceOptions options = {});
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // False (after a line) when the shaders did not build.
    bool Ready() const { return ready_; }
    const char* RendererName() const;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"

    int CreateMesh(const MeshData& mesh) override;
    void SetAtlas(int width, int height, const uint8_t* rgba) override;
    void BeginFrame(const FrameSetup& frame) override;
    void UploadInstances(std::span<const MeshInstance> instances) override;
    void DrawMeshes(int mesh, size_t firstInstance, size_t count, bool blended, bool pictured,
                    bool shadowed) override;
    bool SupportsShadowMap() const override { return shadowMapReady_; }
    bool BeginShadowMap() override;
    void DrawShadowCasters(int mesh, size_t firstInstance, size_t count) override;
    void EndShadowMap() override;
    void DrawShadows(std::span<const ShadowInstance> shadows) override;
    void UploadQuads(std::span<const QuadVertex> vertices) override;
    void DrawQuads(size_t firstVertex, size_t count, QuadSpace space, const Rect* clip) override;
    void EndFrame() override;
    bool ReadPixels(int width, int height, uint8_t* rgba) override;

private:
    struct Program {
        unsigned id = 0;
        int viewProjection = -1, atlas = -1, toLight = -1, light = -1, sky = -1, ground = -1;
        int saturation = -1, shadowRect = -1, toGround = -1, shadowMap = -1, shadowLod = -1;
        int shadowStrength = -1;
    };
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    bool BuildPrograms();
    void EnsureTarget(int width, int height);
    void ReleaseTarget();
    static void Stream(unsigned buffer, size_t bytes, const void* data, size_t& capacity);

    GlDeviceOptions options_;
    bool ready_ = false;
    Program mesh_, meshPicture_, shadow_, quad_;
    Program meshShadowed_, meshPictureShadowed_, caster_;  // the floor shadow map's
    bool shadowMapReady_ = false;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    std::vector<Mesh> meshes_;
    unsigned atlas_ = 0;
    unsigned instanceVbo_ = 0, shadowVbo_ = 0, shadowVao_ = 0, cornerVbo_ = 0;
    unsigned quadVbo_ = 0, quadVao_ = 0;
    size_t instanceCapacity_ = 0, shadowCapacity_ = 0, quadCapacity_ = 0;
    // Own framebuffer (offscreen or multisampled) and its single-sampled resolve target.
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    unsigned resolveFbo_ = 0, resolveRb_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    FrameSetup frame_;
};

}  // namespace sf
