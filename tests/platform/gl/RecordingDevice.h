// A render device that keeps what it is asked to draw, for tests without a GL context.
#pragma once

#include <vector>

#include "platform/gl/RenderDevice.h"

namespace sf {

// Draws belong to the latest frame, while meshes pile up over the device's whole life, so tests
// can tell a mesh made once from one made again.
class RecordingDevice : public RenderDevice {
public:
    // One record for four kinds of call. Shadows and quads have no mesh and keep -1; `space` and
    // `clipped` are filled in for quads, `blended`, `pictured` and `shadowed` for meshes.
    struct Draw {
        enum class Kind { Meshes, Shadows, Quads, Casters } kind;
        int mesh = -1;
        size_t first = 0, count = 0;
        bool blended = false;
        QuadSpace space = QuadSpace::Screen;
        bool clipped = false;
        bool pictured = false;
        bool shadowed = false;
    };

    int CreateMesh(const MeshData& mesh) override {
        meshes.push_back(mesh);
        // The id is the index into `meshes`, which stays valid because nothing is removed.
        return static_cast<int>(meshes.size() - 1);
    }
    void SetAtlas(int w, int h, const uint8_t*) override {
        atlasWidth = w;
        atlasHeight = h;
    }
    void BeginFrame(const FrameSetup& f) override {
        frame = f;
        // Only the draws are cleared. Instances and quads stay until the next upload replaces
        // them, so a frame that uploads nothing leaves the old ones.
        draws.clear();
        ++frames;
    }
    void UploadInstances(std::span<const MeshInstance> i) override {
        // Copied, because a span does not own its data.
        instances.assign(i.begin(), i.end());
    }
    void DrawMeshes(int mesh, size_t first, size_t count, bool blended, bool pictured,
                    bool shadowed) override {
        Draw d{Draw::Kind::Meshes, mesh, first, count, blended};
        d.pictured = pictured;
        d.shadowed = shadowed;
        draws.push_back(d);
    }
    bool SupportsShadowMap() const override { return shadowMaps; }
    bool BeginShadowMap() override { return shadowMaps; }
    void DrawShadowCasters(int mesh, size_t first, size_t count) override {
        draws.push_back({Draw::Kind::Casters, mesh, first, count});
    }
    void DrawShadows(std::span<const ShadowInstance> s) override {
        draws.push_back({Draw::Kind::Shadows, -1, 0, s.size()});
    }
    void UploadQuads(std::span<const QuadVertex> v) override { quads.assign(v.begin(), v.end()); }
    void DrawQuads(size_t first, size_t count, QuadSpace space, const Rect* clip) override {
        Draw d{Draw::Kind::Quads, -1, first, count};
        d.space = space;
        // Just the presence of a clip rectangle is kept, not its extent.
        d.clipped = clip != nullptr;
        draws.push_back(d);
    }
    void EndFrame() override {}
    bool ReadPixels(int, int, uint8_t*) override { return false; }

    std::vector<MeshData> meshes;
    std::vector<MeshInstance> instances;
    std::vector<QuadVertex> quads;
    std::vector<Draw> draws;
    FrameSetup frame;
    int frames = 0;
    bool shadowMaps = false;  // true: a device that has them
    int atlasWidth = 0, atlasHeight = 0;
};

}  // namespace sf
