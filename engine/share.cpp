#include "engine/share.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<std::uint32_t>(crc));
}

std::string errnoText(const std::string& what, const std::filesystem::path& p) {
  return what + " " + p.string() + ": " + std::strerror(errno);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const platform::ScreenImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  const auto w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  if (image.rgba.size() < w * h * 4) return {};
  // Each row: filter byte 0 (none), then RGB. Written by index: a screenshot is millions of
  // bytes, and a push per byte dominates an unoptimised build.
  const std::size_t stride = 1 + w * 3;
  std::vector<std::uint8_t> raw(h * stride);
  for (std::size_t y = 0; y < h; ++y) {
    std::uint8_t* to = raw.data() + y * stride;
    *to++ = 0;
    const std::uint8_t* from = image.rgba.data() + y * w * 4;
    for (std::size_t x = 0; x < w; ++x, from += 4, to += 3) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_SPEED) != Z_OK)
    return {};
  packed.resize(packedSize);

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(w));
  put32(header, static_cast<std::uint32_t>(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, no filter, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
  return out;
}

bool CacheFolder::ready(std::string* why) const {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (::mkdir(path_.c_str(), 0700) != 0 && errno != EEXIST) {
    *why = errnoText("cannot create", path_);
    return false;
  }
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) {
    *why = errnoText("cannot read", path_);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = path_.string() + " is not a folder";
    return false;
  }
  if (st.st_uid != ::getuid()) {
    *why = path_.string() + " belongs to another user";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(path_.c_str(), 0700) != 0) {
    *why = errnoText("cannot make private", path_);
    return false;
  }
  return true;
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
  if (!ready(why)) return {};
  std::filesystem::path target = path_ / name;
  std::string temp = (path_ / ("." + name + ".XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    *why = errnoText("cannot write in", path_);
    return {};
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = errnoText("cannot write", target);
      ::close(fd);
      ::unlink(temp.c_str());
      return {};
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
    *why = errnoText("cannot write", target);
    ::unlink(temp.c_str());
    return {};
  }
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

HeadlessShare::HeadlessShare(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string HeadlessShare::saveImage(const platform::ScreenImage& image, const std::string& name,
                                     std::string* why) {
  if (!failing_.empty()) {
    if (why) *why = failing_;
    return {};
  }
  Saved s{name, image.width, image.height, encodePng(image)};
  if (s.png.empty()) {
    if (why) *why = "the screen image is empty";
    return {};
  }
  if (!folder_.empty()) {
    s.path = CacheFolder(folder_).write(name, s.png, why);
    if (s.path.empty()) return {};
  }
  saved_.push_back(s);
  return s.path;
}

}  // namespace engine
