#include "platform/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Look.h"
#include "platform/ParticleBurst.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sf {

namespace {

constexpr float kTwoPi = 6.2831853f;
const int kSpeedParameter = Animator::StringToHash("speed");

// Walk cycle: the body is highest between steps and lowest on each footstep (phase 0.25 and
// 0.75), rolls towards the stepping foot and leans into the walk; all fade in with speed.
// Small: the limbs carry the walk, and a crowd that tilts looks as if it were falling over.
constexpr float kBobHeight = 0.05f;  // world units at full stride
constexpr float kSwayDegrees = 2.0f;
constexpr float kLeanDegrees = 3.0f;
constexpr float kFullStrideSpeed = 3.0f;  // world units per second

// Flat looks (floors, patches) lie on one another: smaller ones are lifted a little so they
// win the depth test without flicker.
constexpr float kSmallPlaneArea = 100.0f;  // square world units
constexpr float kPlaneLift = 0.006f;
constexpr float kShadowHeight = 0.012f;  // above the floor, above small planes

// Shadows darken with a look's nearness to the floor and vanish above this height.
constexpr float kShadowFadeHeight = 0.6f;
constexpr float kShadowDarkness = 0.42f;

// Shadow map: how far past the view a caster may stand and still shade it, and how far from
// the camera the map reaches at most (a camera looking at the horizon sees no end of ground).
constexpr float kShadowReach = 2.5f;
constexpr float kShadowMapReach = 45.0f;

Vector4 Row(const Matrix4& m, int r) {
    return {m[0][r], m[1][r], m[2][r], m[3][r]};
}

MeshInstance Instance(const Matrix4& m, const Color& color, const Vector4& uv) {
    MeshInstance i;
    i.row0 = Row(m, 0);
    i.row1 = Row(m, 1);
    i.row2 = Row(m, 2);
    i.color = color;
    i.uvRect = uv;
    return i;
}

// The floor area a plane instance covers: the lengths of its x and z axes.
float PlaneArea(const MeshInstance& m) {
    return glm::length(Vector3(m.row0.x, m.row1.x, m.row2.x)) *
           glm::length(Vector3(m.row0.z, m.row1.z, m.row2.z));
}

Color Faded(const Color& c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

bool SameClip(const Renderer::QuadDraw& d, QuadSpace space, const UIDrawItem& item) {
    if (d.space != space || d.clipped != (item.clipped && space == QuadSpace::Screen)) return false;
    return !d.clipped || d.clip == item.clipRect;
}

}  // namespace

Color ShadedColor(const Color& base, const Vector3& normal, const Lighting& l) {
    const Vector3 n = Normalized(normal);
    const float diffuse = std::max(0.0f, glm::dot(n, -Normalized(l.direction)));
    const float up = n.y * 0.5f + 0.5f;
    auto channel = [&](float b, float sky, float ground, float light) {
        return b * (Lerp(ground, sky, up) + light * diffuse);
    };
    const Vector3 lit(channel(base.r, l.sky.r, l.ground.r, l.light.r),
                      channel(base.g, l.sky.g, l.ground.g, l.light.g),
                      channel(base.b, l.sky.b, l.ground.b, l.light.b));
    // The shaders' grading: saturation about the colour's luma.
    const float luma = glm::dot(lit, Vector3(0.299f, 0.587f, 0.114f));
    const Vector3 graded = glm::mix(Vector3(luma), lit, l.saturation);
    return {Clamp01(graded.x), Clamp01(graded.y), Clamp01(graded.z), base.a};
}

Renderer::Renderer(RenderDevice& device) : device_(device), atlas_(16, 16) {}

bool Renderer::Init(const RendererConfig& config) {
    atlas_ = TextureAtlas(config.atlasSize, config.atlasSize);
    lighting_ = config.lighting;
    shadowMapSize_ = std::max(0, config.shadowMapSize);
    useShadowMap_ = shadowMapSize_ > 0;
    shadowMapFailed_ = false;
    pictures_.clear();
    pictures_.push_back({"white", atlas_.White()});
    for (const PictureSpec& spec : config.pictures) {
        if (Picture(spec.name)) continue;
        PictureImage img;
        if (spec.paint && config.pictureSize >= 4) {
            Painter painter(config.pictureSize);
            spec.paint(painter, spec.color);
            img = painter.Finish();
        } else {
            img = DrawPicture(spec.paintAs.empty() ? spec.name : spec.paintAs, spec.color,
                              config.pictureSize);
        }
        if (img.Empty()) {
            LogLine("render", "no way to paint a picture named '" + spec.name + "'; skipped");
            continue;
        }
        const AtlasRegion r = atlas_.Add(img.width, img.height, img.rgba.data());
        if (!r.Valid()) {
            LogLine("render", "the texture atlas is full; picture '" + spec.name + "' left out");
            continue;
        }
        pictures_.push_back({spec.name, r});
    }
    const bool fontOk = font_.Load(config.font, atlas_);
    textSprites_.clear();
    for (const std::string& name : config.textSprites) {
        const AtlasRegion& r = SpriteRegion(name);
        textSprites_.push_back({r.uvMin, r.uvMax});
    }
    materialPictures_ = config.materialPictures;
    materials_.clear();
    materialUvs_.assign(1, Vector4(atlas_.ClearUv(), atlas_.ClearUv()));
    materialPictured_.assign(1, false);
    materialTable_ = nullptr;
    device_.SetAtlas(atlas_.Width(), atlas_.Height(), atlas_.Pixels().data());
    return fontOk;
}

const AtlasRegion* Renderer::Picture(std::string_view name) const {
    for (const NamedRegion& p : pictures_)
        if (p.name == name) return &p.region;
    return nullptr;
}

const AtlasRegion& Renderer::SpriteRegion(const std::string& name) {
    if (const AtlasRegion* r = Picture(name)) return *r;
    if (std::find(warnedSprites_.begin(), warnedSprites_.end(), name) == warnedSprites_.end()) {
        warnedSprites_.push_back(name);
        LogLine("render", "no picture named '" + name + "'; drawn as a plain rectangle");
    }
    return atlas_.White();
}

int Renderer::MaterialId(const std::string& material) {
    if (material.empty()) return 0;
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] == material) return static_cast<int>(i + 1);
    materials_.push_back(material);
    materialUvs_.emplace_back(0.0f);
    materialPictured_.push_back(false);
    ResolveMaterial(materials_.size() - 1);
    return static_cast<int>(materials_.size());
}

// A material's picture: its "_BaseMap" texture in the world's table when set, else the
// configured stand-in, else the picture of its own name.
void Renderer::ResolveMaterial(size_t i) {
    const std::string& material = materials_[i];
    std::string_view picture = material;
    for (const auto& [from, to] : materialPictures_)
        if (from == material) picture = to;
    if (materialTable_)
        if (const Material* m = materialTable_->Find(material))
            if (std::string_view base = m->GetTexture("_BaseMap"); !base.empty()) picture = base;
    const AtlasRegion* r = Picture(picture);
    const Vector2 clear = atlas_.ClearUv();
    materialUvs_[i + 1] = r ? Vector4(r->uvMin, r->uvMax) : Vector4(clear, clear);
    materialPictured_[i + 1] = r != nullptr;
}

void Renderer::FollowMaterials(const MaterialTable& table) {
    if (materialTable_ == &table && materialVersion_ == table.Version()) return;
    materialTable_ = &table;
    materialVersion_ = table.Version();
    for (size_t i = 0; i < materials_.size(); ++i) ResolveMaterial(i);
}

Vector4 Renderer::MaterialUv(int material) const {
    return materialUvs_[static_cast<size_t>(material) < materialUvs_.size()
                            ? static_cast<size_t>(material)
                            : 0];
}

int Renderer::MeshIdFor(const MeshKey& key) {
    auto it = meshIds_.find(key);
    if (it == meshIds_.end()) it = meshIds_.emplace(key, device_.CreateMesh(BuildMesh(key))).first;
    return it->second;
}

Renderer::Slot& Renderer::SlotFor(const MeshKey& key, int material, bool blended) {
    for (Slot& s : slots_)
        if (s.mesh == key && s.material == material && s.blended == blended) return s;
    slots_.push_back({MeshIdFor(key), key, material, blended, {}});
    slots_.back().instances.reserve(64);
    return slots_.back();
}

// ---------------------------------------------------------------- scene

void Renderer::Render(World& world) {
    Collect(world);
    Submit();
}

void Renderer::Collect(World& world) {
    FollowMaterials(world.materials);
    setup_.width = std::max(1, world.screen.width);
    setup_.height = std::max(1, world.screen.height);
    setup_.lighting = lighting_;
    const Camera* camera = Camera::Main(world);
    if (camera) {
        setup_.clear = camera->backgroundColor;
        setup_.viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        setup_.cameraPosition = camera->transform().Position();
        cameraRight_ = camera->transform().Right();
        cameraUp_ = camera->transform().Up();
        // The six planes of the view from the rows of the view-projection (Gribb & Hartmann).
        const Matrix4& m = setup_.viewProjection;
        for (int i = 0; i < 3; ++i) {
            frustum_[2 * i] = Row(m, 3) + Row(m, i);
            frustum_[2 * i + 1] = Row(m, 3) - Row(m, i);
        }
        for (Vector4& p : frustum_) p /= std::max(1e-6f, glm::length(Vector3(p)));
    }
    for (Slot& s : slots_) s.instances.clear();
    for (std::vector<MeshInstance>& c : casters_) c.clear();
    mapThisFrame_ = camera && UsesShadowMap() && device_.SupportsShadowMap();
    setup_.shadowMap.enabled = mapThisFrame_;
    if (mapThisFrame_) PlaceShadowMap(*camera);
    shadows_.clear();
    quads_.clear();
    quadDraws_.clear();
    particleCount_ = 0;
    culledCount_ = 0;

    if (camera) {
        for (GameObject* root : world.PersistentScene().Roots()) Visit(*root, nullptr, nullptr);
        if (Scene* scene = world.ActiveScene())
            for (GameObject* root : scene->Roots()) Visit(*root, nullptr, nullptr);
    }

    // Opaque looks first, floors last among them, then the blended ones over everything.
    // Floors cover most of the screen: drawn after what stands on them, and the smallest
    // first (spots, the shop floor, then the grass round it), the depth test skips shading
    // what is hidden — a large saving for a software renderer.
    batches_.clear();
    instances_.clear();
    for (Slot& s : slots_)
        if (s.mesh.shape == MeshShape::Plane && s.instances.size() > 1)
            std::sort(s.instances.begin(), s.instances.end(),
                      [](const MeshInstance& a, const MeshInstance& b) {
                          return PlaneArea(a) < PlaneArea(b);
                      });
    auto pass = [](const Slot& s) {
        return s.blended ? 2 : (s.mesh.shape == MeshShape::Plane ? 1 : 0);
    };
    auto largest = [](const Slot& s) {
        return s.instances.empty() ? 0.0f : PlaneArea(s.instances.back());
    };
    // An order of slot indices (std::stable_sort would allocate a buffer every frame).
    order_.resize(slots_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](size_t ia, size_t ib) {
        const Slot& a = slots_[ia];
        const Slot& b = slots_[ib];
        if (pass(a) != pass(b)) return pass(a) < pass(b);
        if (pass(a) == 1 && largest(a) != largest(b)) return largest(a) < largest(b);
        return ia < ib;
    });
    for (size_t index : order_) {
        const Slot& s = slots_[index];
        if (s.instances.empty()) continue;
        const bool pictured = materialPictured_[static_cast<size_t>(s.material)];
        const bool shadowed = mapThisFrame_ && !s.blended && s.mesh.shape == MeshShape::Plane;
        batches_.push_back({s.mesh, s.meshId, s.material, s.blended, pictured, shadowed,
                            instances_.size(), s.instances.size()});
        instances_.insert(instances_.end(), s.instances.begin(), s.instances.end());
    }
    casterBatches_.clear();
    for (size_t id = 0; id < casters_.size(); ++id) {
        const std::vector<MeshInstance>& c = casters_[id];
        if (c.empty()) continue;
        casterBatches_.push_back({static_cast<int>(id), instances_.size(), c.size()});
        instances_.insert(instances_.end(), c.begin(), c.end());
    }

    CollectInterface(world, camera);
}

bool Renderer::InView(const Vector3& centre, float radius) const {
    for (const Vector4& p : frustum_)
        if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
    return true;
}

void Renderer::Visit(GameObject& go, const Matrix4* bob, const Walk* walk) {
    if (!go.ActiveInHierarchy()) return;
    Matrix4 own;
    Walk ownWalk;
    const Matrix4* inner = bob;
    // Exact types (typeid) rather than dynamic_cast: cheaper, and nothing derives from these.
    for (const auto& owned : go.Components()) {
        const Component& c = *owned;
        if (!c.enabled()) continue;
        if (typeid(c) == typeid(Animator)) {
            walk = &ownWalk;
            if (WalkerBob(go, static_cast<const Animator&>(c), bob, own, ownWalk)) inner = &own;
        } else if (typeid(c) == typeid(Limb) && walk &&
                   LimbSwing(go, static_cast<const Limb&>(c), *walk, inner, own)) {
            inner = &own;
        }
    }
    for (const auto& owned : go.Components()) {
        const Component& c = *owned;
        if (!c.enabled()) continue;
        const std::type_info& type = typeid(c);
        if (type == typeid(Look))
            AddLook(go, static_cast<const Look&>(c), inner);
        else if (type == typeid(ParticleBurst))
            AddParticles(static_cast<const ParticleBurst&>(c));
    }
    for (Transform* child : go.transform.Children()) Visit(*child->gameObject, inner, walk);
}

bool Renderer::WalkerBob(GameObject& go, const Animator& animator, const Matrix4* outer,
                         Matrix4& out, Walk& walk) const {
    const float amount = Clamp01(animator.GetFloat(kSpeedParameter) / kFullStrideSpeed);
    const float phase = animator.WalkPhase() * kTwoPi;
    walk = {phase, amount < 0.01f ? 0.0f : amount};
    if (amount < 0.01f) return false;
    const Matrix4& world = go.transform.LocalToWorld();
    if (std::abs(glm::determinant(glm::mat3(world))) < 1e-9f) return false;
    Matrix4 b = glm::translate(Matrix4(1.0f),
                               Vector3(0, kBobHeight * amount * std::abs(std::cos(phase)), 0));
    b = glm::rotate(b, kSwayDegrees * kDeg2Rad * amount * std::sin(phase), Vector3(0, 0, 1));
    b = glm::rotate(b, kLeanDegrees * kDeg2Rad * amount, Vector3(1, 0, 0));
    out = world * b * glm::inverse(world);
    if (outer) out = *outer * out;
    return true;
}

bool Renderer::LimbSwing(GameObject& go, const Limb& limb, const Walk& walk, const Matrix4* outer,
                         Matrix4& out) const {
    if (walk.amount <= 0 || limb.swing == 0) return false;
    const Matrix4& world = go.transform.LocalToWorld();
    if (std::abs(glm::determinant(glm::mat3(world))) < 1e-9f) return false;
    const float angle =
        limb.swing * kDeg2Rad * walk.amount * std::sin(walk.phase + limb.phase * kTwoPi);
    out = world * glm::rotate(Matrix4(1.0f), angle, Vector3(1, 0, 0)) * glm::inverse(world);
    if (outer) out = *outer * out;
    return true;
}

void Renderer::AddLook(GameObject& go, const Look& look, const Matrix4* bob) {
    const bool plane = look.shape == MeshShape::Plane;
    const Vector3 size = plane ? Vector3(look.size.x, 1.0f, look.size.z) : look.size;
    Matrix4 m = go.transform.LocalToWorld();
    if (bob) m = *bob * m;
    m[3] += m[0] * look.offset.x + m[1] * look.offset.y + m[2] * look.offset.z;
    m[0] *= size.x;
    m[1] *= size.y;
    m[2] *= size.z;
    if (plane) {
        const float area = glm::length(glm::cross(Vector3(m[0]), Vector3(m[2])));
        if (area < 1e-8f) return;
        if (area < kSmallPlaneArea) m[3].y += kPlaneLift;
    } else if (std::abs(glm::determinant(glm::mat3(m))) < 1e-10f) {
        return;  // scaled to nothing (a look that has not grown in yet)
    }
    // Looks out of sight are left out: a software renderer pays for every triangle it is sent.
    const float radius = 0.5f * std::sqrt(glm::dot(Vector3(m[0]), Vector3(m[0])) +
                                          glm::dot(Vector3(m[1]), Vector3(m[1])) +
                                          glm::dot(Vector3(m[2]), Vector3(m[2])));
    const bool casts = look.castShadow && !plane;
    const Vector3 centre(m[3]);
    if (!InView(centre, radius)) {
        ++culledCount_;
        // Its shadow may still fall in sight: the sun is low enough to throw it a few metres.
        if (casts && InView(centre, radius + (mapThisFrame_ ? kShadowReach : 1.0f))) {
            if (mapThisFrame_)
                AddCaster(MeshIdFor(MeshKeyFor(look.shape, look.size)), m);
            else
                AddShadow(m, look.shape);
        }
        return;
    }
    const bool blended = look.color.a < 0.999f;
    const int material = MaterialId(look.material);
    Slot& slot = SlotFor(MeshKeyFor(look.shape, look.size), material, blended);
    slot.instances.push_back(Instance(m, look.color, MaterialUv(material)));
    if (!casts) return;
    if (mapThisFrame_)
        AddCaster(slot.meshId, m);
    else
        AddShadow(m, look.shape);
}

void Renderer::AddCaster(int meshId, const Matrix4& m) {
    if (meshId < 0) return;
    const auto id = static_cast<size_t>(meshId);
    if (id >= casters_.size()) casters_.resize(id + 1);
    if (casters_[id].capacity() == 0) casters_[id].reserve(64);
    casters_[id].push_back(Instance(m, Color{}, Vector4(0.0f)));
}

// The map covers the ground the camera sees, its corner snapped to whole texels so that the
// shadows' edges do not crawl as the camera follows the player.
void Renderer::PlaceShadowMap(const Camera& camera) {
    ShadowMapSetup& map = setup_.shadowMap;
    map.size = shadowMapSize_;
    map.toGround = Normalized(lighting_.direction);
    if (map.toGround.y > -0.2f)
        map.toGround = Normalized(Vector3(map.toGround.x, -0.2f, map.toGround.z));
    const Matrix4 inverse = glm::inverse(setup_.viewProjection);
    const Vector3 eye = camera.transform().Position();
    Vector2 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 4; ++corner) {
        const Vector4 ndc(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, 1.0f, 1.0f);
        Vector4 far = inverse * ndc;
        far /= far.w;
        Vector3 dir = Vector3(far) - eye;
        // A ray that misses the ground (above the horizon) counts as reaching the map's limit.
        Vector3 hit = dir.y < -1e-4f ? eye + dir * (-eye.y / dir.y) : Vector3(far);
        const Vector2 flat(hit.x - eye.x, hit.z - eye.z);
        const float length = glm::length(flat);
        Vector2 p(hit.x, hit.z);
        if (length > kShadowMapReach) p = Vector2(eye.x, eye.z) + flat * (kShadowMapReach / length);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vector2 size = glm::max(hi - lo, Vector2(1.0f));
    // Sizes in steps of a metre and corners on texels: the same grid frame after frame.
    const Vector2 snappedSize = glm::ceil(size);
    const Vector2 texel = snappedSize / static_cast<float>(map.size);
    const Vector2 corner = glm::floor(lo / texel) * texel;
    map.rect = {corner.x, corner.y, snappedSize.x + texel.x, snappedSize.y + texel.y};
}

void Renderer::AddShadow(const Matrix4& m, MeshShape shape) {
    const Vector3 centre(m[3]);
    const float halfHeight = 0.5f * (std::abs(m[0].y) + std::abs(m[1].y) + std::abs(m[2].y));
    const float bottom = centre.y - halfHeight;
    const float darkness = kShadowDarkness * Clamp01(1.0f - bottom / kShadowFadeHeight);
    if (darkness < 0.03f || centre.y + halfHeight < 0) return;
    // The footprint: the look's own x and z axes laid on the floor.
    const Vector2 ax(m[0].x, m[0].z), az(m[2].x, m[2].z);
    const float hx = 0.5f * glm::length(ax), hz = 0.5f * glm::length(az);
    if (hx < 1e-4f || hz < 1e-4f) return;
    const Vector2 dir = ax / (2 * hx);
    const bool round = shape == MeshShape::Sphere || shape == MeshShape::Ball ||
                       shape == MeshShape::Capsule || shape == MeshShape::Cylinder ||
                       shape == MeshShape::Cone;
    const float small = std::min(hx, hz);
    ShadowInstance s;
    s.placement = {centre.x, centre.z, hx, hz};
    s.shape = {dir.x, dir.y, round ? small : 0.15f * small, darkness};
    s.blur = {0.1f + 0.35f * small + 0.1f * std::max(0.0f, bottom), kShadowHeight, 0, 0};
    shadows_.push_back(s);
}

void Renderer::AddParticles(const ParticleBurst& burst) {
    const std::span<const Particle> live = burst.Particles();
    if (live.empty()) return;
    Slot& slot = SlotFor(MeshKeyFor(MeshShape::Box, Vector3(1.0f)), MaterialId("particle"), false);
    const Vector4 uv = MaterialUv(slot.material);
    for (const Particle& p : live) {
        // Cards shrink away over the last quarter of their life instead of fading: no blending.
        const float s = p.size * Clamp01(p.Remaining() * 4.0f);
        if (s <= 1e-4f) continue;
        Matrix4 m = glm::translate(Matrix4(1.0f), p.position);
        m = glm::rotate(m, p.angle, Normalized(Vector3(0.3f, 1.0f, 0.6f)));
        m = glm::rotate(m, p.angle * 0.7f, Vector3(1, 0, 0));
        m = glm::scale(m, Vector3(s, s * 0.06f, s * 0.65f));
        slot.instances.push_back(Instance(m, p.color, uv));
        ++particleCount_;
    }
}

// ---------------------------------------------------------------- interface

void Renderer::CollectInterface(World& world, const Camera* camera) {
    world.UI().CollectDrawList(drawList_);
    for (const UIDrawItem& item : drawList_) {
        const Graphic* g = item.graphic;
        const Canvas* canvas = item.canvas;
        if (!g || !canvas) continue;
        const bool screen = canvas->IsScreenSpace();
        if (!screen && !camera) continue;
        // Into screen pixels for a screen canvas; for a world canvas into the scene, its
        // plane turned to face the camera about the canvas's own origin.
        Matrix4 toSpace = g->transform().LocalToWorld();
        if (!screen) {
            const Transform& ct = canvas->transform();
            const Vector3 scale = ct.LossyScale();
            Matrix4 facing(1.0f);
            facing[0] = Vector4(cameraRight_ * scale.x, 0);
            facing[1] = Vector4(cameraUp_ * scale.y, 0);
            facing[2] = Vector4(0, 0, 0, 0);
            facing[3] = Vector4(ct.Position(), 1);
            toSpace = &ct == &g->transform() ? facing
                                             : facing * glm::inverse(ct.LocalToWorld()) * toSpace;
        }
        BeginQuads(screen ? QuadSpace::Screen : QuadSpace::World, item);
        const QuadMode glyphMode = screen ? QuadMode::Glyph : QuadMode::OutlinedGlyph;
        if (typeid(*g) == typeid(Image))
            AddImage(static_cast<const Image&>(*g), toSpace, item.alpha);
        else if (typeid(*g) == typeid(Text))
            AddText(static_cast<const Text&>(*g), toSpace, item.alpha, glyphMode);
        QuadDraw& d = quadDraws_.back();
        d.count = quads_.size() - d.first;
    }
    while (!quadDraws_.empty() && quadDraws_.back().count == 0) quadDraws_.pop_back();
}

void Renderer::BeginQuads(QuadSpace space, const UIDrawItem& item) {
    if (!quadDraws_.empty() && SameClip(quadDraws_.back(), space, item)) return;
    if (!quadDraws_.empty() && quadDraws_.back().count == 0) quadDraws_.pop_back();
    QuadDraw d;
    d.first = quads_.size();
    d.space = space;
    d.clipped = item.clipped && space == QuadSpace::Screen;
    d.clip = item.clipRect;
    quadDraws_.push_back(d);
}

void Renderer::PushVertex(const Vector3& p, const Vector2& uv, QuadMode mode, const Color& color) {
    QuadVertex v;
    v.position = p;
    v.uv = uv;
    v.mode = static_cast<float>(mode);
    v.color[0] = static_cast<uint8_t>(std::lround(Clamp01(color.r) * 255));
    v.color[1] = static_cast<uint8_t>(std::lround(Clamp01(color.g) * 255));
    v.color[2] = static_cast<uint8_t>(std::lround(Clamp01(color.b) * 255));
    v.color[3] = static_cast<uint8_t>(std::lround(Clamp01(color.a) * 255));
    quads_.push_back(v);
}

void Renderer::PushQuad(const Matrix4& to, const Vector2& min, const Vector2& max,
                        const Vector2& uvMin, const Vector2& uvMax, QuadMode mode,
                        const Color& color) {
    if (color.a <= 0.002f || max.x <= min.x || max.y <= min.y) return;
    const Vector3 bl(to * Vector4(min.x, min.y, 0, 1)), tl(to * Vector4(min.x, max.y, 0, 1));
    const Vector3 tr(to * Vector4(max.x, max.y, 0, 1)), br(to * Vector4(max.x, min.y, 0, 1));
    PushVertex(bl, uvMin, mode, color);
    PushVertex(tl, {uvMin.x, uvMax.y}, mode, color);
    PushVertex(tr, uvMax, mode, color);
    PushVertex(bl, uvMin, mode, color);
    PushVertex(tr, uvMax, mode, color);
    PushVertex(br, {uvMax.x, uvMin.y}, mode, color);
}

void Renderer::AddImage(const Image& image, const Matrix4& to, float alpha) {
    const bool plain = image.sprite.empty();
    const AtlasRegion& region = plain ? atlas_.White() : SpriteRegion(image.sprite);
    const float aspect = plain ? 0.0f : 1.0f;  // pictures are square
    const Color color = Faded(image.color, alpha);
    const Rect full = image.DrawRect(aspect);
    if (full.width <= 0 || full.height <= 0) return;
    auto uvAt = [&](const Vector2& p) {
        if (plain) return atlas_.WhiteUv();
        const Vector2 t = (p - full.Min()) / full.Size();
        return region.uvMin + (region.uvMax - region.uvMin) * t;
    };
    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
        const float fill = image.FillFraction();
        if (fill <= 0 || color.a <= 0.002f) return;
        // A fan from the centre out to the rectangle's edge; pictures meant for it (the
        // ring) are round inside the square, so edge points sample the right texels.
        static constexpr float kStartAngles[4] = {-kTwoPi / 4, 0, kTwoPi / 4, kTwoPi / 2};
        const float start = kStartAngles[std::clamp(image.fillOrigin, 0, 3)];
        const float sweep = (image.fillClockwise ? -1.0f : 1.0f) * fill * kTwoPi;
        const int segments = std::max(1, static_cast<int>(std::ceil(fill * 48)));
        const Vector2 c = full.Center();
        const Vector2 half = full.Size() * 0.5f;
        auto edge = [&](float a) {
            const Vector2 d(std::cos(a), std::sin(a));
            const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                                     std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
            return c + d * t;
        };
        const Vector3 centre(to * Vector4(c, 0, 1));
        Vector2 prev = edge(start);
        for (int i = 1; i <= segments; ++i) {
            const Vector2 next =
                edge(start + sweep * static_cast<float>(i) / static_cast<float>(segments));
            PushVertex(centre, uvAt(c), QuadMode::Picture, color);
            PushVertex(Vector3(to * Vector4(prev, 0, 1)), uvAt(prev), QuadMode::Picture, color);
            PushVertex(Vector3(to * Vector4(next, 0, 1)), uvAt(next), QuadMode::Picture, color);
            prev = next;
        }
        return;
    }
    const Rect r = image.FilledRect(aspect);
    PushQuad(to, r.Min(), r.Max(), uvAt(r.Min()), uvAt(r.Max()), QuadMode::Picture, color);
}

void Renderer::AddText(const Text& text, const Matrix4& to, float alpha, QuadMode mode) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || !font_.Loaded()) return;
    textQuads_.clear();
    layout_.Layout(font_, text.Parsed(), text.fontSize, rt->Rect(), text.alignment, textSprites_,
                   textQuads_);
    for (const TextQuad& q : textQuads_)
        PushQuad(to, q.min, q.max, q.uvMin, q.uvMax, q.glyph ? mode : QuadMode::Picture,
                 Faded(q.color, alpha));
}

// ---------------------------------------------------------------- submitting

void Renderer::Submit() {
    stats_ = {};
    device_.BeginFrame(setup_);
    device_.UploadInstances(instances_);
    if (setup_.shadowMap.enabled) {
        if (device_.BeginShadowMap()) {
            for (const CasterBatch& c : casterBatches_) {
                device_.DrawShadowCasters(c.meshId, c.first, c.count);
                ++stats_.drawCalls;
                stats_.casters += c.count;
            }
            device_.EndShadowMap();
            stats_.shadowMap = true;
        } else {
            LogLine("render", "no shadow map on this device; blob shadows instead");
            shadowMapFailed_ = true;
        }
    }
    auto draw = [&](const Batch& b) {
        device_.DrawMeshes(b.meshId, b.first, b.count, b.blended, b.pictured,
                           b.shadowed && stats_.shadowMap);
        ++stats_.drawCalls;
    };
    for (const Batch& b : batches_)
        if (!b.blended) draw(b);
    if (!shadows_.empty()) {
        device_.DrawShadows(shadows_);
        ++stats_.drawCalls;
    }
    for (const Batch& b : batches_)
        if (b.blended) draw(b);
    if (!quads_.empty()) {
        device_.UploadQuads(quads_);
        for (const QuadDraw& d : quadDraws_) {
            device_.DrawQuads(d.first, d.count, d.space, d.clipped ? &d.clip : nullptr);
            ++stats_.drawCalls;
        }
    }
    device_.EndFrame();
    stats_.meshBatches = static_cast<int>(batches_.size());
    stats_.instances = instances_.size();
    stats_.shadows = shadows_.size();
    stats_.particles = particleCount_;
    stats_.culled = culledCount_;
    stats_.quadVertices = quads_.size();
}

bool Renderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = setup_.width;
    height = setup_.height;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    if (!device_.ReadPixels(width, height, rgba.data())) return false;
    for (int y = 0; y < height / 2; ++y)  // GL gives the bottom row first
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(row * y),
                         rgba.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                         rgba.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
    return true;
}

}  // namespace sf
