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
    // Where the light travels, normalised when used: from above, behind the camera's right
    // shoulder, so the faces the camera sees are lit and left and right sides differ.
    Vector3 direction{-0.35f, -1.0f, 0.65f};
    Color light{0.66f, 0.62f, 0.55f, 1};  // a warm sun …
    Color sky{0.47f, 0.5f, 0.58f, 1};     // … and a cool ambient from above, so shade is blue
    Color ground{0.31f, 0.3f, 0.31f, 1};  // ambient from below
    float saturation = 1.12f;             // grading: colours a little richer than lit
    float shadowStrength = 0.8f;          // how much of the sun a floor shadow takes away
};

// The colour the mesh shader gives a face of this base colour and normal (no picture): for
// tests and tools that look for a look's colour in a frame.
Color ShadedColor(const Color& base, const Vector3& normal, const Lighting& lighting);

// Shadows from the sun on the floors: the casters seen along the light, flattened onto the
// ground, drawn into a small texture that floors sample (blurred through its mipmaps, so the
// edges are soft). `rect` is the patch of ground it covers.
struct ShadowMapSetup {
    bool enabled = false;
    int size = 512;              // texels a side
    Vector4 rect{0, 0, 1, 1};    // ground x and z at its corner, its width and depth
    Vector3 toGround{0, -1, 0};  // the light's direction, normalised
};

struct FrameSetup {
    int width = 1, height = 1;  // pixels
    Color clear{0.19f, 0.30f, 0.47f, 1};
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f};
    Lighting lighting;
    ShadowMapSetup shadowMap;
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
    // `shadowed`: they receive the floor shadows (floors only; see ShadowMapSetup).
    virtual void DrawMeshes(int mesh, size_t firstInstance, size_t count, bool blended,
                            bool pictured, bool shadowed) = 0;
    // The floor shadow map, drawn before the frame's meshes by a device that has one (else
    // the renderer draws blob shadows). Begin is false when it turns out it cannot be drawn
    // after all. Each DrawShadowCasters is one draw call.
    virtual bool SupportsShadowMap() const { return false; }
    virtual bool BeginShadowMap() { return false; }
    virtual void DrawShadowCasters(int /*mesh*/, size_t /*firstInstance*/, size_t /*count*/) {}
    virtual void EndShadowMap() {}
    virtual void DrawShadows(std::span<const ShadowInstance> shadows) = 0;
    virtual void UploadQuads(std::span<const QuadVertex> vertices) = 0;
    // `clip` in screen pixels (origin lower-left), null for none.
    virtual void DrawQuads(size_t firstVertex, size_t count, QuadSpace space, const Rect* clip) = 0;
    virtual void EndFrame() = 0;

    // The last frame's pixels, RGBA, bottom row first; false when they cannot be read.
    virtual bool ReadPixels(int width, int height, uint8_t* rgba) = 0;
};

}  // namespace sf
