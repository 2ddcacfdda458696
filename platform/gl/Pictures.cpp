/*
 * Draws small named pictures from code by laying coloured shapes one over another. A shape is a
 * function giving the signed distance from a point to its outline, negative inside, so min joins
 * shapes, max intersects them and adding a number shrinks them. DrawPicture picks the paint
 * function by name and hands it a Painter, which gathers premultiplied colour until Finish turns
 * it into bytes with straight alpha. The order of fills within a picture matters, as later ones
 * cover earlier ones. Points have their middle at (0.5, 0.5), with y growing upwards.
 */
#include "platform/gl/Pictures.h"

#include <algorithm>
#include <cmath>

namespace sf {

namespace {

Color Scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Mixed(const Color& a, const Color& b, float t) {
    return Lerp(a, b, t);
}
const Color kWhite{1, 1, 1, 1};
const Color kBrown{0.45f, 0.28f, 0.12f, 1};
const Color kLeaf{0.3f, 0.7f, 0.25f, 1};

// Fills a shape with a darker rim around it, so it reads on any background.
template <typename Distance>
void Outlined(Painter& p, const Color& c, Distance d, float rim = 0.025f) {
    // Subtracting `rim` grows the shape outwards, so the darker copy must go first: a point 0.01
    // outside the body lies within a rim of 0.025 and keeps the dark colour.
    p.Fill(Scaled(c, 0.55f), [&](const Vector2& q) { return d(q) - rim; });
    p.Fill(c, d);
}

void Apple(Painter& p, const Color& c) {
    // The two circles are joined before outlining, so the rim runs round the pair and not through
    // the overlap.
    auto body = [](const Vector2& q) {
        return std::min(CircleDistance(q, {0.39f, 0.44f}, 0.29f),
                        CircleDistance(q, {0.61f, 0.44f}, 0.29f));
    };
    // The stem goes before the body, which hides its lower end.
    p.Fill(kBrown, [](const Vector2& q) {
        return SegmentDistance(q, {0.5f, 0.66f}, {0.54f, 0.88f}, 0.03f);
    });
    Outlined(p, c, body);
    p.Fill(kLeaf, [](const Vector2& q) {
        return SegmentDistance(q, {0.57f, 0.8f}, {0.72f, 0.87f}, 0.045f);
    });
    p.Fill({1, 1, 1, 0.45f}, [](const Vector2& q) {
        return EllipseDistance(q, {0.34f, 0.55f}, {0.06f, 0.1f});
    });
}

void Milk(Painter& p, const Color& c) {
    const Color blue{0.2f, 0.45f, 0.9f, 1};
    Outlined(p, Scaled(c, 0.88f), [](const Vector2& q) {
        return TriangleDistance(q, {0.27f, 0.7f}, {0.73f, 0.7f}, {0.5f, 0.88f});
    });
    p.Fill(Scaled(c, 0.8f), [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.9f}, {0.07f, 0.04f}, 0.01f);
    });
    // The carton's front comes after the gable and covers its base: the front reaches y = 0.71,
    // the gable starts at 0.7.
    Outlined(p, c, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.4f}, {0.23f, 0.31f}, 0.03f);
    });
    // The band has the front's half width of 0.23, so it runs from edge to edge but leaves the
    // dark rim showing.
    p.Fill(blue, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.42f}, {0.23f, 0.085f}, 0.0f);
    });
    p.Fill(blue, [](const Vector2& q) { return CircleDistance(q, {0.5f, 0.22f}, 0.05f); });
}

void Water(Painter& p, const Color& c) {
    const Color cap = Scaled(c, 0.5f);
    p.Fill(cap, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.86f}, {0.09f, 0.045f}, 0.015f);
    });
    // Body and neck overlap between y = 0.62 and 0.7, which makes them one outline.
    Outlined(p, c, [](const Vector2& q) {
        return std::min(RoundRectDistance(q, {0.5f, 0.39f}, {0.18f, 0.31f}, 0.11f),
                        RoundRectDistance(q, {0.5f, 0.72f}, {0.08f, 0.1f}, 0.03f));
    });
    p.Fill({1, 1, 1, 0.85f}, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.38f}, {0.18f, 0.09f}, 0.0f);
    });
    p.Fill({1, 1, 1, 0.35f}, [](const Vector2& q) {
        return RoundRectDistance(q, {0.4f, 0.55f}, {0.025f, 0.1f}, 0.02f);
    });
}

void Cereal(Painter& p, const Color& c) {
    const Color red{0.85f, 0.2f, 0.15f, 1};
    Outlined(p, c, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.49f}, {0.27f, 0.37f}, 0.03f);
    });
    p.Fill(red, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.77f}, {0.27f, 0.07f}, 0.0f);
    });
    const Color flake = Mixed(c, kBrown, 0.45f);
    for (const Vector2 at :
         {Vector2(0.42f, 0.47f), Vector2(0.52f, 0.5f), Vector2(0.6f, 0.46f), Vector2(0.47f, 0.52f)})
        p.Fill(flake, [at](const Vector2& q) { return CircleDistance(q, at, 0.045f); });
    // An ellipse cut to its part below y = 0.44 makes the bowl. It is drawn last, so it hides the
    // bottoms of the lower flakes.
    p.Fill(kWhite, [](const Vector2& q) {
        return std::max(EllipseDistance(q, {0.5f, 0.44f}, {0.17f, 0.13f}), q.y - 0.44f);
    });
}

void Banana(Painter& p, const Color& c) {
    const Vector2 centre(0.5f, 0.78f);
    // The part of a ring between radii 0.3 and 0.52 that lies below y = 0.62. At (0.5, 0.4) r is
    // 0.38, so the band gives max(-0.14, -0.08) = -0.08 and the point is inside.
    auto crescent = [centre](const Vector2& q) {
        const float r = glm::length(q - centre);
        const float band = std::max(r - 0.52f, 0.3f - r);
        return std::max(band, q.y - 0.62f);
    };
    Outlined(p, c, crescent, 0.03f);
    const float tipR = 0.035f;
    p.Fill(kBrown, [](const Vector2& q) { return CircleDistance(q, {0.13f, 0.58f}, 0.04f); });
    p.Fill(kBrown, [](const Vector2& q) { return CircleDistance(q, {0.87f, 0.58f}, 0.04f); });
    p.Fill({1, 1, 1, 0.3f}, [centre, tipR](const Vector2& q) {
        const float r = glm::length(q - centre);
        return std::max(std::abs(r - 0.45f) - tipR * 0.5f, q.y - 0.45f);
    });
}

void Egg(Painter& p, const Color& c) {
    const Color carton{0.72f, 0.56f, 0.4f, 1};
    // The middle egg is last so that it overlaps its neighbours; the carton then covers the lower
    // ends of all three.
    for (const Vector2 at : {Vector2(0.29f, 0.5f), Vector2(0.71f, 0.5f), Vector2(0.5f, 0.56f)})
        Outlined(p, c, [at](const Vector2& q) { return EllipseDistance(q, at, {0.15f, 0.2f}); });
    Outlined(p, carton, [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.3f}, {0.38f, 0.11f}, 0.04f);
    });
}

void Fish(Painter& p, const Color& c) {
    // Body and tail are one shape; outlined apart, a rim would cross the place where they meet.
    Outlined(p, c, [](const Vector2& q) {
        return std::min(EllipseDistance(q, {0.43f, 0.5f}, {0.31f, 0.17f}),
                        TriangleDistance(q, {0.66f, 0.5f}, {0.92f, 0.7f}, {0.92f, 0.3f}));
    });
    p.Fill(Scaled(c, 0.75f), [](const Vector2& q) {
        return TriangleDistance(q, {0.38f, 0.62f}, {0.55f, 0.64f}, {0.47f, 0.76f});
    });
    p.Fill(kWhite, [](const Vector2& q) { return CircleDistance(q, {0.25f, 0.54f}, 0.05f); });
    p.Fill({0.05f, 0.05f, 0.1f, 1}, [](const Vector2& q) {
        return CircleDistance(q, {0.25f, 0.54f}, 0.025f);
    });
    p.Fill({1, 1, 1, 0.3f}, [](const Vector2& q) {
        return EllipseDistance(q, {0.45f, 0.44f}, {0.2f, 0.05f});
    });
}

void Meat(Painter& p, const Color& c) {
    const Color fat{0.97f, 0.8f, 0.78f, 1};
    auto steak = [](const Vector2& q) { return EllipseDistance(q, {0.48f, 0.5f}, {0.38f, 0.27f}); };
    Outlined(p, fat, steak);
    // Adding 0.05 shrinks the steak and leaves a border of fat. The border is 0.05 wide at top and
    // bottom but about 0.07 at the sides, because EllipseDistance runs slower along the longer
    // radius.
    p.Fill(c, [&](const Vector2& q) { return steak(q) + 0.05f; });
    p.Fill({1, 0.85f, 0.85f, 0.5f}, [](const Vector2& q) {
        return SegmentDistance(q, {0.28f, 0.45f}, {0.45f, 0.6f}, 0.012f);
    });
    p.Fill({1, 0.85f, 0.85f, 0.5f}, [](const Vector2& q) {
        return SegmentDistance(q, {0.4f, 0.36f}, {0.55f, 0.45f}, 0.012f);
    });
    Outlined(
        p, {0.97f, 0.95f, 0.88f, 1},
        [](const Vector2& q) {
            return CircleDistance(q, {0.64f, 0.55f}, 0.07f);
        },
        0.02f);
}

void Cash(Painter& p, const Color& c) {
    auto bill = [](const Vector2& q) {
        return RoundRectDistance(q, {0.5f, 0.5f}, {0.44f, 0.27f}, 0.04f);
    };
    Outlined(p, c, bill);
    const Color dark = Scaled(c, 0.6f);
    // The absolute value turns the filled rectangle into a line along its outline, 0.01 to either
    // side.
    p.Fill(dark, [](const Vector2& q) {
        return std::abs(RoundRectDistance(q, {0.5f, 0.5f}, {0.37f, 0.2f}, 0.03f)) - 0.01f;
    });
    p.Fill(Mixed(c, kWhite, 0.45f), [](const Vector2& q) {
        return CircleDistance(q, {0.5f, 0.5f}, 0.14f);
    });
    // A dollar sign: two rings each opened on one quarter make the S; a bar runs through.
    p.Fill(dark, [](const Vector2& q) {
        auto ring = [&q](float cy) {
            return std::abs(glm::length(q - Vector2(0.5f, cy)) - 0.045f) - 0.014f;
        };
        // The min is negative left of the centre or above it, so the max removes just the lower
        // right quarter of the upper ring; the next line removes the upper left quarter of the
        // lower one. The centres are 0.085 apart and the radii 0.045, so the rings meet in the
        // middle of the S.
        const float top = std::max(ring(0.54f), std::min(q.x - 0.5f, 0.54f - q.y));
        const float bottom = std::max(ring(0.455f), std::min(0.5f - q.x, q.y - 0.455f));
        return std::min({top, bottom, SegmentDistance(q, {0.5f, 0.37f}, {0.5f, 0.63f}, 0.012f)});
    });
}

void Ring(Painter& p, const Color& c) {
    p.Fill(c, [](const Vector2& q) {
        return std::abs(glm::length(q - Vector2(0.5f)) - 0.42f) - 0.065f;
    });
}

// A round button face, lighter towards its top, tinted by its image.
void Knob(Painter& p, const Color& c) {
    p.Fill(Scaled(c, 0.75f),
           [](const Vector2& q) { return CircleDistance(q, Vector2(0.5f), 0.46f); });
    // The face sits 0.02 above the base's centre, which leaves a dark rim of 0.04 at the top and
    // 0.08 at the bottom and makes the knob look raised.
    p.Fill(c, [](const Vector2& q) { return CircleDistance(q, {0.5f, 0.52f}, 0.4f); });
    p.Fill({1, 1, 1, 0.35f}, [](const Vector2& q) {
        return EllipseDistance(q, {0.5f, 0.66f}, {0.22f, 0.12f});
    });
}

// Clear in the middle, darkening towards the edges and most in the corners: thin rings of
// shade laid one over another give the gradient. Tinted and faded by its image.
void Vignette(Painter& p, const Color& c) {
    p.Fill({c.r, c.g, c.b, 0.3f}, [](const Vector2&) { return -1.0f; });
    // Each pass covers what lies outside radius r, so points further out collect more layers. On
    // top of the base alpha of 0.3, about 20 layers reach the middle of an edge and 41 a corner,
    // for alphas near 0.69 and 0.87.
    for (int k = 0; k < 48; ++k) {
        const float r = 0.3f + 0.01f * static_cast<float>(k);
        p.Fill({c.r, c.g, c.b, 0.04f},
               [r](const Vector2& q) { return r - glm::length(q - Vector2(0.5f)); });
    }
}

}  // namespace

// Gives transparent black outside the image, so callers may sample past its edges.
Color PictureImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

Painter::Painter(int size)
    : size_(size), premultiplied_(static_cast<size_t>(size) * size * 4, 0.0f) {}

// Lays a straight colour over the premultiplied pixel, with `cover` as the share of the pixel the
// shape takes. White at alpha 0.5 over an empty pixel stores 0.5 throughout, and a second layer
// raises it to 0.75. x and y are not checked and must lie inside the picture.
void Painter::Blend(int x, int y, const Color& c, float cover) {
    float* px = &premultiplied_[(static_cast<size_t>(y) * size_ + x) * 4];
    const float a = Clamp01(c.a * cover);
    px[0] = c.r * a + px[0] * (1 - a);
    px[1] = c.g * a + px[1] * (1 - a);
    px[2] = c.b * a + px[2] * (1 - a);
    px[3] = a + px[3] * (1 - a);
}

PictureImage Painter::Finish() const {
    PictureImage img;
    img.width = img.height = size_;
    img.rgba.resize(premultiplied_.size());
    for (size_t i = 0; i < premultiplied_.size(); i += 4) {
        const float a = premultiplied_[i + 3];
        for (int k = 0; k < 3; ++k) {
            // Undoes the premultiplication: a stored 0.25 at alpha 0.5 becomes 0.5 and is written
            // as 128. Pixels nothing touched have alpha 0 and stay black instead of dividing by
            // zero.
            const float straight = a > 0 ? premultiplied_[i + k] / a : 0.0f;
            img.rgba[i + k] = static_cast<uint8_t>(std::lround(Clamp01(straight) * 255));
        }
        img.rgba[i + 3] = static_cast<uint8_t>(std::lround(Clamp01(a) * 255));
    }
    return img;
}

bool IsKnownPicture(std::string_view name) {
    return std::find(std::begin(kPictureNames), std::end(kPictureNames), name) !=
           std::end(kPictureNames);
}

// Gives an empty image for an unknown name or a size below 4. The alpha of `color` is ignored. A
// new picture needs its name in kPictureNames as well as an entry in kPainters; with the name
// alone it comes out as a plain filled square.
PictureImage DrawPicture(std::string_view name, const Color& color, int size) {
    if (size < 4 || !IsKnownPicture(name)) return {};
    Painter p(size);
    const Color c{color.r, color.g, color.b, 1};
    using PaintFn = void (*)(Painter&, const Color&);
    struct Entry {
        std::string_view name;
        PaintFn paint;
    };
    static constexpr Entry kPainters[] = {
        {"apple", Apple},   {"milk", Milk}, {"water", Water}, {"cereal", Cereal},
        {"banana", Banana}, {"egg", Egg},   {"fish", Fish},   {"meat", Meat},
        {"cash", Cash},     {"ring", Ring}, {"knob", Knob},   {"vignette", Vignette}};
    bool painted = false;
    for (const Entry& e : kPainters)
        if (e.name == name) {
            e.paint(p, c);
            painted = true;
        }
    if (!painted) p.Fill(c, [](const Vector2&) { return -1.0f; });  // white: every pixel
    return p.Finish();
}

float CircleDistance(const Vector2& p, const Vector2& centre, float radius) {
    return glm::length(p - centre) - radius;
}

float EllipseDistance(const Vector2& p, const Vector2& centre, const Vector2& radii) {
    // Scaled circle: exact on the axes, close enough between them for smooth edges.
    const Vector2 q = (p - centre) / radii;
    // Zero falls exactly on the outline. Away from it the value matches the true distance along
    // the shorter radius and is smaller along the longer: with radii 0.38 and 0.27, a point 0.1
    // beyond the long end gives about 0.071.
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

float RoundRectDistance(const Vector2& p, const Vector2& centre, const Vector2& half,
                        float radius) {
    // Measures from a rectangle shrunk by the radius, which the last term grows back with round
    // corners; the radius should not exceed either half size. For half = (0.23, 0.31) and radius
    // 0.03, a point 0.25 to the right of the centre has q = (0.05, -0.28) and gives 0.05 - 0.03 =
    // 0.02.
    const Vector2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b, float radius) {
    const Vector2 pa = p - a, ba = b - a;
    // The nearest point's place along the segment, held between its ends, which rounds them off.
    // The lower limit on the divisor lets a and b coincide, giving a circle.
    const float h = Clamp01(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f));
    return glm::length(pa - ba * h) - radius;
}

float TriangleDistance(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    const Vector2 e0 = b - a, e1 = c - b, e2 = a - c;
    const Vector2 v0 = p - a, v1 = p - b, v2 = p - c;
    // The nearest points on the three edges. There is no guard on these divisors, so the corners
    // must be distinct.
    const Vector2 pq0 = v0 - e0 * Clamp01(glm::dot(v0, e0) / glm::dot(e0, e0));
    const Vector2 pq1 = v1 - e1 * Clamp01(glm::dot(v1, e1) / glm::dot(e1, e1));
    const Vector2 pq2 = v2 - e2 * Clamp01(glm::dot(v2, e2) / glm::dot(e2, e2));
    // The sign of the winding, so the corners may be given in either direction.
    const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    // The minimum is taken per component: x becomes the smallest squared distance to an edge,
    // while y stays positive only if the point is on the inner side of all three.
    const Vector2 d =
        glm::min(glm::min(Vector2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                          Vector2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 Vector2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}

}  // namespace sf
