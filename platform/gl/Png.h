// PNG files for screenshots and tests (stb_image_write and stb_image).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sf {

// Writes RGBA pixels, top row first. False (with a line) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// Reads a PNG as RGBA, top row first. False when it cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace sf
