/*
 * Checks the painted pictures by reading their pixels: how much of a picture has the expected
 * colour, where it is clear, how far two pictures differ and how soft its edges are. Most tests
 * paint by name, colour and size; the last one drives the painter directly with simple
 * half-planes. No graphics context is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gl/Pictures.h"
#include "scenes/Prefabs.h"

namespace sf {
namespace {

// Distance in red, green and blue only; alpha is left to the callers.
float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// The share of the picture's pixels that are opaque and within `tolerance` of `c`.
float ShareNear(const PictureImage& img, const Color& c, float tolerance) {
    int near = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color p = img.Pixel(x, y);
            near += p.a > 0.9f && Distance(p, c) < tolerance;
        }
    // The share is taken of the whole square, clear pixels included. A share of 0.12 at size 64
    // thus means about 492 of 4096 pixels.
    return static_cast<float>(near) / static_cast<float>(img.width * img.height);
}

TEST(Pictures, EachProductIsPaintedMostlyInItsLooksColourOnAClearBackground) {
    for (int i = 0; i < kProductCount; ++i) {
        const ProductLook& look = LookOf(static_cast<ProductType>(i));
        SCOPED_TRACE(look.name);
        const PictureImage img = DrawPicture(look.name, look.color, 64);
        ASSERT_EQ(img.width, 64);
        EXPECT_GT(ShareNear(img, look.color, 0.05f), 0.12f) << ShareNear(img, look.color, 0.05f);
        EXPECT_EQ(img.Pixel(0, 0).a, 0.0f);
        EXPECT_EQ(img.Pixel(63, 63).a, 0.0f);
    }
}

TEST(Pictures, TheEightProductPicturesAreTellApartFromEachOther) {
    std::vector<PictureImage> images;
    for (int i = 0; i < kProductCount; ++i) {
        const ProductLook& look = LookOf(static_cast<ProductType>(i));
        images.push_back(DrawPicture(look.name, look.color, 32));
    }
    for (size_t a = 0; a < images.size(); ++a)
        for (size_t b = a + 1; b < images.size(); ++b) {
            float diff = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const Color p = images[a].Pixel(x, y), q = images[b].Pixel(x, y);
                    // Alpha counts beside colour, so two pictures of similar colour can still
                    // differ by their outlines. The sum is averaged over the 1024 pixels before it
                    // is compared.
                    diff += Distance(p, q) + std::abs(p.a - q.a);
                }
            EXPECT_GT(diff / (32 * 32), 0.15f) << "pictures " << a << " and " << b;
        }
}

TEST(Pictures, TheRingIsOpenInTheMiddleAndTheWhiteSquareIsFull) {
    const PictureImage ring = DrawPicture("ring", {1, 1, 1, 1}, 100);
    EXPECT_EQ(ring.Pixel(50, 50).a, 0.0f);
    EXPECT_GT(ring.Pixel(50, 50 + 42).a, 0.95f);  // on the band at radius 0.42
    EXPECT_EQ(ring.Pixel(50, 99).a, 0.0f);
    const PictureImage white = DrawPicture("white", {1, 1, 1, 1}, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(white.Pixel(x, y).a, 1.0f);
}

TEST(Pictures, AnUnknownNameOrATinySizePaintsNothing) {
    EXPECT_TRUE(DrawPicture("pineapple", {1, 1, 1, 1}, 64).Empty());
    // A known name at size 2 gives an empty picture too, so callers have to check Empty() for
    // either reason.
    EXPECT_TRUE(DrawPicture("apple", {1, 1, 1, 1}, 2).Empty());
    EXPECT_FALSE(IsKnownPicture("pineapple"));
    EXPECT_TRUE(IsKnownPicture("cash"));
}

TEST(Pictures, EdgesAreSmoothedOverAboutOnePixel) {
    Painter p(20);
    // The function is negative inside the shape, in units of the picture's width. The edge falls
    // at 0.5 × 20 = 10, between pixels 9 and 10, whose centres lie half a pixel to either side, so
    // one is full and the other clear.
    p.Fill({1, 0, 0, 1}, [](const Vector2& q) { return q.x - 0.5f; });  // the left half
    const PictureImage img = p.Finish();
    EXPECT_EQ(img.Pixel(8, 5).a, 1.0f);
    EXPECT_EQ(img.Pixel(11, 5).a, 0.0f);
    EXPECT_NEAR(img.Pixel(10, 5).a, 0.0f, 0.01f);
    EXPECT_NEAR(img.Pixel(9, 5).a, 1.0f, 0.01f);
    Painter q(20);
    // 0.525 × 20 = 10.5 is the centre of pixel 10, which is therefore half covered.
    q.Fill({1, 0, 0, 1}, [](const Vector2& v) { return v.x - 0.525f; });  // edge mid-pixel
    EXPECT_NEAR(q.Finish().Pixel(10, 5).a, 0.5f, 0.02f);
}

}  // namespace
}  // namespace sf
