// make_icon IN.png OUT.png SIDE: an icon, IN scaled down to SIDE x SIDE pixels (the package's and
// the page's, from the caller's picture). IN must be square and at least SIDE wide. Each output
// pixel is the alpha-weighted mean of the source pixels from i * IN / SIDE up to (i + 1) * IN / SIDE
// (rounded down) on each axis, so transparent pixels lend no colour to the edges.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon IN.png OUT.png SIDE\n");
        return 2;
    }
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&in, argv[1])) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[1], in.message);
        return 1;
    }
    in.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(in));
    if (!png_image_finish_read(&in, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[1], in.message);
        return 1;
    }
    const auto side = static_cast<png_uint_32>(std::atoi(argv[3]));
    if (side == 0 || in.width != in.height || in.width < side) {
        std::fprintf(stderr, "make_icon: %s is %ux%u, not a square of at least %s pixels\n", argv[1], in.width,
                     in.height, argv[3]);
        return 1;
    }
    const unsigned long width = in.width;
    const auto from = [&](png_uint_32 i) { return i * width / side; };  // the first source pixel of output pixel i
    std::vector<png_byte> out(static_cast<std::size_t>(side) * side * 4);
    for (png_uint_32 y = 0; y < side; ++y)
        for (png_uint_32 x = 0; x < side; ++x) {
            unsigned long sum[4] = {0, 0, 0, 0};  // colour weighted by alpha, then alpha
            for (unsigned long sy = from(y); sy < from(y + 1); ++sy)
                for (unsigned long sx = from(x); sx < from(x + 1); ++sx) {
                    const png_byte* p = &pixels[(sy * width + sx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += static_cast<unsigned long>(p[c]) * p[3];
                    sum[3] += p[3];
                }
            const unsigned long n = (from(y + 1) - from(y)) * (from(x + 1) - from(x));
            png_byte* q = &out[(y * side + x) * 4];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<png_byte>(sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0);
            q[3] = static_cast<png_byte>((sum[3] + n / 2) / n);
        }
    png_image icon{};
    icon.version = PNG_IMAGE_VERSION;
    icon.width = icon.height = side;
    icon.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&icon, argv[2], 0, out.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[2], icon.message);
        return 1;
    }
    return 0;
}
