/*
 * Decodes a PNG file into an in-memory RGBA texture through libpng's simplified API: read the
 * header, check the size, then decode. Each failure becomes an exception that names the file.
 */
#include "runtime/widgets/picture.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace runtime {

constexpr png_uint_32 kMaxSide = 8192;  // a bad header must not ask for gigabytes

std::shared_ptr<engine::Texture> loadPicture(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Frees libpng's state before the throw; libpng's own message, if it left one, wins over the
    // given text.
    auto fail = [&](const char* what) -> std::runtime_error {
        const std::string reason = image.message[0] ? image.message : what;
        png_image_free(&image);
        return std::runtime_error("picture \"" + file.string() + "\": " + reason);
    };
    if (!png_image_begin_read_from_file(&image, file.c_str())) throw fail("cannot be read");
    if (image.width > kMaxSide || image.height > kMaxSide) throw fail("larger than 8192 pixels on a side");
    image.format = PNG_FORMAT_RGBA;
    // The side check must come first: it caps this buffer at 8192 x 8192 x 4 bytes, 256 MiB.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) throw fail("cannot be decoded");
    return std::make_shared<PixelTexture>(static_cast<int>(image.width), static_cast<int>(image.height),
                                          std::move(pixels));
}

}  // namespace runtime
