#include "engine/share.h"

#include <png.h>
#include <zlib.h>

#include <new>
#include <string_view>

#include "engine/durable_file.h"

namespace engine {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool full = false;
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    full = true;
  }
  if (full) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// libpng reports an error by a jump back here, so nothing in this function may need a
// destructor. Rows are the image's own RGBA; the filler call drops the alpha as they are
// written. Fastest compression and no filtering: a screenshot is millions of bytes, written
// while the game waits.
bool writeRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_write_info(png, info);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const platform::ScreenImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  const auto w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  if (image.rgba.size() < w * h * 4) return {};
  std::vector<png_bytep> rows(h);
  // libpng only reads the rows, though its type says otherwise.
  auto* pixels = const_cast<std::uint8_t*>(image.rgba.data());
  for (std::size_t y = 0; y < h; ++y) rows[y] = pixels + y * w * 4;

  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  bool written = false;
  if (info) {
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    written = writeRows(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), rows.data());
  }
  png_destroy_write_struct(&png, &info);
  if (!written) return {};
  return out;
}

std::string CacheFolder::write(const std::string& name, const std::vector<std::uint8_t>& bytes,
                               std::string* why) const {
  std::string ignored;
  if (!why) why = &ignored;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    *why = "\"" + name + "\" is not a file name";
    return {};
  }
  if (*why = makePrivateFolder(path_); !why->empty()) return {};
  const std::filesystem::path target = path_ / name;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (*why = replaceFile(target, text, "." + name + ".", 0600); !why->empty()) return {};
  return target.string();
}

std::string CacheFolder::writePng(const std::string& name, const platform::ScreenImage& image,
                                  std::string* why) const {
  std::vector<std::uint8_t> png = encodePng(image);
  if (png.empty()) {
    if (why) *why = "the screen image is empty";
    return {};
  }
  return write(name, png, why);
}

}  // namespace engine
