// The renderer's view of the graphics API: a handful of calls that upload meshes, the one
// texture and each frame's instance and quad data, and draw them. GlDevice implements it on
// OpenGL ES 3.0 (the desktop window, shop-sim-gl, later WebGL2); tests use a recording
// device, so that batching and draw counts are checked without a GL context. Every Draw*
// call is one draw call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Math.h"
#include "platform/gl/MeshBuilder.h"
#include "platform/ui/Rect.h"

namespace sf {

using Vector4 = glm::vec4;

// One drawn copy of a mesh: its model matrix (top three rows; the fourth is 0 0 0 1), its
// colour and the atlas area its faces show (the white area for a plain colour).
struct MeshInstance {
    Vector4 row0{1, 0, 0, 0}, row1{0, 1, 0, 0}, row2{0, 0, 1, 0};
    Color color;
    Vector4 uvRect{0.0f};  // u0, v0, u1, v1
};

// A soft shadow on the floor: a rounded rectangle with blurred edges.
struct ShadowInstance {
    Vector4 placement{0.0f};    // centre x, centre z, half width, half depth (world units)
    Vector4 shape{1, 0, 0, 0};  // cos and sin of its turn about y, corner radius, darkness 0 … 1
    Vector4 blur{0.2f, 0, 0, 0};  // edge softness (world units), floor height, unused, unused
};

enum class QuadMode : uint8_t { Picture, Glyph, OutlinedGlyph };

// A vertex of the interface and of world texts: 6 per quad, 3 per triangle of a radial fill.
struct QuadVertex {
    Vector3 position{0.0f};  // screen pixels (z 0) or world units
    Vector2 uv{0.0f};
    float mode = 0;  // a QuadMode
    uint8_t color[4] = {255, 255, 255, 255};
};

enum class QuadSpace : uint8_t { Screen, World };

struct Lighting {
    // Where the light travels, normalised when used: from above, behind the camera's left
    // shoulder, so the faces the camera sees are lit and left and right sides differ.
    Vector3 direction{-0.35f, -1.0f, 0.65f};
    Color light{0.62f, 0.61f, 0.58f, 1};
    Color sky{0.5f, 0.51f, 0.55f, 1};     // ambient from above
    Color ground{0.32f, 0.31f, 0.3f, 1};  // ambient from below
};

// The colour the mesh shader gives a face of this base colour and normal (no picture): for
// tests and tools that look for a look's colour in a frame.
Color ShadedColor(const Color& base, const Vector3& normal, const Lighting& lighting);

struct FrameSetup {
    int width = 1, height = 1;  // pixels
    Color clear{0.19f, 0.30f, 0.47f, 1};
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f};
    Lighting lighting;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Resources, made once.
    virtual int CreateMesh(const MeshData& mesh) = 0;  // an id >= 0, or -1
    virtual void SetAtlas(int width, int height, const uint8_t* rgba) = 0;

    // A frame: begin, upload, draw in order, end.
    virtual void BeginFrame(const FrameSetup& frame) = 0;
    virtual void UploadInstances(std::span<const MeshInstance> instances) = 0;
    // `pictured`: the instances show atlas pictures; without, the cheaper plain-colour shader.
    virtual void DrawMeshes(int mesh, size_t firstInstance, size_t count, bool blended,
                            bool pictured) = 0;
    virtual void DrawShadows(std::span<const ShadowInstance> shadows) = 0;
    virtual void UploadQuads(std::span<const QuadVertex> vertices) = 0;
    // `clip` in screen pixels (origin lower-left), null for none.
    virtual void DrawQuads(size_t firstVertex, size_t count, QuadSpace space, const Rect* clip) = 0;
    virtual void EndFrame() = 0;

    // The last frame's pixels, RGBA, bottom row first; false when they cannot be read.
    virtual bool ReadPixels(int width, int height, uint8_t* rgba) = 0;
};

}  // namespace sf
