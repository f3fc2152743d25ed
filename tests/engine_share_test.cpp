// The screenshot's PNG: read back by a decoder, it holds the image's pixels, alpha dropped.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/share.h"

namespace {

// Every pixel different from its neighbours in each channel, alpha too, so a channel swapped,
// a row shifted or alpha kept shows.
platform::ScreenImage pattern(int width, int height) {
  platform::ScreenImage img;
  img.width = width;
  img.height = height;
  // The cast comes first so that the whole product is worked out in size_t. A zero width or height
  // leaves the buffer empty.
  img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  std::uint32_t x = 12345;
  for (std::uint8_t& b : img.rgba) {
    // Unsigned arithmetic wraps by definition, and the seed is fixed, so a given size yields the
    // same picture on each run.
    x = x * 1103515245u + 12345u;
    // Takes bits 23 to 30, because the low bits of such a generator repeat after short cycles.
    b = static_cast<std::uint8_t>(x >> 23);
  }
  return img;
}

struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  bool alpha = false;
  std::vector<std::uint8_t> rgb;
};

Decoded decode(const std::vector<std::uint8_t>& png) {
  Decoded out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // Must be read before the next statement overwrites format, or it would report the requested
  // layout instead of the file's.
  out.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on format, so it comes after RGB is chosen.
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  return out;
}

TEST(ScreenshotPng, DecodesToTheImagesPixelsWithoutItsAlpha) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{37, 23}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const platform::ScreenImage img = pattern(w, h);
    const Decoded d = decode(engine::encodePng(img));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(std::make_pair(d.width, d.height), std::make_pair(w, h));
    EXPECT_FALSE(d.alpha) << "the picture is RGB";
    std::vector<std::uint8_t> rgb;
    // Copies three bytes of each four, leaving out alpha.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) rgb.insert(rgb.end(), &img.rgba[i], &img.rgba[i] + 3);
    EXPECT_TRUE(d.rgb == rgb) << "the pixels differ";
  }
}

TEST(ScreenshotPng, AnImageWithoutPixelsGivesNoFile) {
  platform::ScreenImage cut = pattern(4, 4);
  // Leaves 63 bytes where 4 x 4 pixels need 64, so the stated size no longer matches the buffer.
  cut.rgba.pop_back();
  for (const platform::ScreenImage& img : {pattern(0, 5), pattern(5, 0), cut})
    EXPECT_TRUE(engine::encodePng(img).empty()) << img.width << "x" << img.height;
}

}  // namespace
