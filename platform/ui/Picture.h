// A button's or sign's look: a picture by name (empty: a plain rectangle) and its tint. Rows
// swap between two of them to say "affordable" or "ad ready".
#pragma once

#include <string>

#include "platform/Math.h"

namespace sf {

class Image;

struct Picture {
    std::string sprite;
    Color color{1, 1, 1, 1};
};

// Shows `picture` in `image`; nothing when the image is absent.
void ShowPicture(Image* image, const Picture& picture);
// True when `image` shows `picture`.
bool Shows(const Image* image, const Picture& picture);

}  // namespace sf
