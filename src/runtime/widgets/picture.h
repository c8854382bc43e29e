// Pictures: textures held in memory, and loading them from PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/widgets.h"

namespace runtime {

// A texture whose pixels do not change.
class PixelTexture final : public engine::Texture {
public:
    // pixels: width x height RGBA bytes, rows top first.
    PixelTexture(int width, int height, std::vector<std::uint8_t> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::span<const std::uint8_t> pixels() const override { return pixels_; }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// Reads a PNG file of any colour type into RGBA. Raises std::runtime_error naming the file.
std::shared_ptr<engine::Texture> loadPicture(const std::filesystem::path& file);

}  // namespace runtime
