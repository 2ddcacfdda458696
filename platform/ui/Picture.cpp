/*
 * Copies a picture's name and tint to an image and compares them.
 */
#include "platform/ui/Picture.h"

#include "platform/ui/Image.h"

namespace sf {

void ShowPicture(Image* image, const Picture& picture) {
    if (!image) return;
    image->sprite = picture.sprite;
    image->color = picture.color;
}

bool Shows(const Image* image, const Picture& picture) {
    // Alpha is left out, so an image faded since still counts as showing its picture.
    return image && image->sprite == picture.sprite && image->color.r == picture.color.r &&
           image->color.g == picture.color.g && image->color.b == picture.color.b;
}

}  // namespace sf
