// The renderer: draws what a world holds, through a RenderDevice. Each frame it walks the
// scene and collects
//   - every active object with a Look as an instance of its procedural mesh, batched by
//     mesh, material and whether it blends (one draw per batch), walkers (objects with an
//     Animator) bobbing with their walk cycle and their limbs swinging with it;
//   - a soft shadow on the floor under every look that casts one (one draw for all);
//   - the live particles of every ParticleBurst, as small spinning cards;
//   - the user interface from the event system's draw list: world canvases turned to face
//     the camera, then screen canvases; images with their pictures and fills, texts with
//     their colour runs and inline pictures, group alpha, clip rectangles (one draw per run
//     of items that share a space and a clip).
// Then it submits the frame. Collect and Submit are separate so tests can look at batches.
// Nothing allocates per frame once every mesh and batch has been seen.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventSystem.h"
#include "platform/gl/Font.h"
#include "platform/gl/MeshBuilder.h"
#include "platform/gl/Pictures.h"
#include "platform/gl/RenderDevice.h"
#include "platform/gl/TextureAtlas.h"

namespace sf {

class Animator;
class Camera;
class GameObject;
class Image;
class Limb;
class Look;
class MaterialTable;
class ParticleBurst;
class Text;
class World;

struct PictureSpec {
    std::string name;  // a picture the painter knows (see kPictureNames), or the front end's
    Color color;       // its main colour
    // A front end's own picture: painted by this, or as the known picture `paintAs` (a
    // second colour of one), instead of by `name`.
    void (*paint)(Painter&, const Color&) = nullptr;
    std::string paintAs{};
};

struct RendererConfig {
    // Pictures painted into the atlas at start; "white" is always there.
    std::vector<PictureSpec> pictures;
    // `<sprite=N>` in a text shows the picture textSprites[N].
    std::vector<std::string> textSprites{"cash"};
    // Look materials that show a picture other than their own name ("money" shows "cash");
    // a material that names a picture shows that picture; any other shows its colour only.
    std::vector<std::pair<std::string, std::string>> materialPictures{{"money", "cash"}};
    std::vector<uint8_t> font;  // TrueType bytes; texts are not drawn without them
    int pictureSize = 128;      // pixels per picture side
    int atlasSize = 1024;
    Lighting lighting;
    // Texels a side of the floor shadow map; 0 for blob shadows under each caster instead
    // (the cheaper look, for slow software renderers).
    int shadowMapSize = 512;
};

struct RenderStats {
    int drawCalls = 0;
    int meshBatches = 0;
    size_t instances = 0;
    size_t shadows = 0;      // blob shadows
    size_t casters = 0;      // instances drawn into the shadow map
    bool shadowMap = false;  // the frame's floors had the shadow map
    size_t particles = 0;
    size_t quadVertices = 0;
    size_t culled = 0;  // looks outside the view, not drawn
};

class Renderer {
public:
    explicit Renderer(RenderDevice& device);

    // Paints the pictures, bakes the font and uploads the atlas. False when the font could
    // not be read (everything else is still drawn).
    bool Init(const RendererConfig& config);

    // One frame at the world's screen size: Collect, then Submit.
    void Render(World& world);
    void Collect(World& world);
    void Submit();
    const RenderStats& Stats() const { return stats_; }
    // Switches between the shadow map and blob shadows (a front end that measures its frames
    // may fall back); a device without shadow maps always gets blobs.
    void UseShadowMap(bool on) { useShadowMap_ = on && shadowMapSize_ > 0; }
    bool UsesShadowMap() const { return useShadowMap_ && !shadowMapFailed_; }

    // What Collect gathered.
    struct Batch {
        MeshKey mesh;
        int meshId = -1;
        int material = 0;  // 0: none
        bool blended = false;
        bool pictured = false;        // its material shows a picture
        bool shadowed = false;        // a floor that receives the shadow map
        size_t first = 0, count = 0;  // in Instances()
    };
    // Instances drawn into the shadow map: casters by mesh, after the batches' instances.
    struct CasterBatch {
        int meshId = -1;
        size_t first = 0, count = 0;  // in Instances()
    };
    struct QuadDraw {
        size_t first = 0, count = 0;  // vertices in QuadVertices()
        QuadSpace space = QuadSpace::Screen;
        bool clipped = false;
        Rect clip;
    };
    std::span<const Batch> Batches() const { return batches_; }
    std::span<const CasterBatch> CasterBatches() const { return casterBatches_; }
    std::span<const MeshInstance> Instances() const { return instances_; }
    std::span<const ShadowInstance> Shadows() const { return shadows_; }
    std::span<const QuadVertex> QuadVertices() const { return quads_; }
    std::span<const QuadDraw> QuadDraws() const { return quadDraws_; }
    const FrameSetup& Setup() const { return setup_; }

    const TextureAtlas& Atlas() const { return atlas_; }
    const Font& TextFont() const { return font_; }
    // The atlas area of a picture, or null when it was not painted.
    const AtlasRegion* Picture(std::string_view name) const;

    // The frame just drawn, RGBA, top row first (as image files store it).
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

private:
    struct Slot {
        int meshId;
        MeshKey mesh;
        int material;
        bool blended;
        std::vector<MeshInstance> instances;
    };
    struct NamedRegion {
        std::string name;
        AtlasRegion region;
    };

    struct Walk {
        float phase = 0;   // radians into the cycle
        float amount = 0;  // 0 standing … 1 full stride
    };
    void Visit(GameObject& go, const Matrix4* bob, const Walk* walk);
    bool InView(const Vector3& centre, float radius) const;
    bool WalkerBob(GameObject& go, const Animator& animator, const Matrix4* outer, Matrix4& out,
                   Walk& walk) const;
    bool LimbSwing(GameObject& go, const Limb& limb, const Walk& walk, const Matrix4* outer,
                   Matrix4& out) const;
    void AddLook(GameObject& go, const Look& look, const Matrix4* bob);
    void AddShadow(const Matrix4& model, MeshShape shape);
    void AddCaster(int meshId, const Matrix4& model);
    void PlaceShadowMap(const Camera& camera);
    void AddParticles(const ParticleBurst& burst);
    int MeshIdFor(const MeshKey& key);
    Slot& SlotFor(const MeshKey& key, int material, bool blended);
    int MaterialId(const std::string& material);
    void ResolveMaterial(size_t index);  // into materialUvs_[index + 1]
    void FollowMaterials(const MaterialTable& table);
    Vector4 MaterialUv(int material) const;

    void CollectInterface(World& world, const Camera* camera);
    void AddImage(const Image& image, const Matrix4& toSpace, float alpha);
    void AddText(const Text& text, const Matrix4& toSpace, float alpha, QuadMode mode);
    void BeginQuads(QuadSpace space, const UIDrawItem& item);
    void PushQuad(const Matrix4& toSpace, const Vector2& min, const Vector2& max,
                  const Vector2& uvMin, const Vector2& uvMax, QuadMode mode, const Color& color);
    void PushVertex(const Vector3& p, const Vector2& uv, QuadMode mode, const Color& color);
    const AtlasRegion& SpriteRegion(const std::string& name);

    RenderDevice& device_;
    TextureAtlas atlas_;
    Font font_;
    TextLayout layout_;
    Lighting lighting_;
    std::vector<NamedRegion> pictures_;
    std::vector<SpriteUv> textSprites_;
    std::vector<std::pair<std::string, std::string>> materialPictures_;
    std::vector<std::string> materials_;            // id − 1 → name
    std::vector<Vector4> materialUvs_;              // id → atlas area
    std::vector<bool> materialPictured_;            // id → shows a picture
    const MaterialTable* materialTable_ = nullptr;  // the world's texture swaps, last seen at
    uint32_t materialVersion_ = 0;                  // this version
    std::vector<std::string> warnedSprites_;
    std::map<MeshKey, int> meshIds_;

    FrameSetup setup_;
    Vector3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    Vector4 frustum_[6];  // planes of the view, pointing inwards
    std::vector<Slot> slots_;
    std::vector<size_t> order_;  // slots in drawing order
    std::vector<Batch> batches_;
    std::vector<MeshInstance> instances_;
    std::vector<ShadowInstance> shadows_;
    std::vector<std::vector<MeshInstance>> casters_;  // by mesh id
    std::vector<CasterBatch> casterBatches_;
    int shadowMapSize_ = 512;
    bool useShadowMap_ = true;
    bool shadowMapFailed_ = false;  // the device has none: blobs from then on
    bool mapThisFrame_ = false;
    std::vector<QuadVertex> quads_;
    std::vector<QuadDraw> quadDraws_;
    std::vector<UIDrawItem> drawList_;
    std::vector<TextQuad> textQuads_;
    RenderStats stats_;
    size_t particleCount_ = 0;
    size_t culledCount_ = 0;
};

}  // namespace sf
