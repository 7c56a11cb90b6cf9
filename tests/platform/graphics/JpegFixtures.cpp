/*
 * Builds the JPEG test inputs by writing a fixed PPM picture, compressing it with the cjpeg
 * command and decoding it back with djpeg. Both commands run through the shell with their error
 * output thrown away. Byte helpers then alter the compressed bytes in place: they find the frame
 * or scan header and overwrite fields, or splice comment segments in after the two-byte
 * start-of-image marker. ScratchDirectory holds the files these commands read and write, and
 * ChangedDirectory switches the working directory for one scope. SurfaceCanvas owns an SDL surface
 * with a TCanvas drawn onto it and reads pixels back through the surface's own format.
 */
#include "JpegFixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

// Single quotes keep a path with spaces as one shell word.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// cjpeg and djpeg exit with 2 after a warning (such as for a truncated file).
void Run(const std::string& command) {
  int status = std::system((command + " 2>/dev/null").c_str());
  // -1 means the shell could not be started, and a command killed by a signal fails WIFEXITED.
  // Only exit codes 0 and 2 pass.
  if (status == -1 || !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2)) {
    throw std::runtime_error("failed: " + command);
  }
}

// Clamps before rounding, so -3.2 gives 0, 260.7 gives 255, and 127.5 gives 128 because lround
// rounds halves away from zero.
std::uint8_t Clamp(double value) { return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value)))); }

std::size_t FrameHeaderOffset(const std::string& jpeg) {
  // Starts at 2 to step past the start-of-image marker; `i + 1 < size` keeps the marker byte in
  // range. The accepted codes are the baseline, extended and progressive start-of-frame markers.
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
    auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)) {
      return i;
    }
  }
  throw std::runtime_error("no frame header");
}

// Writes the high byte first and keeps only the low 16 bits, so 70000 (0x11170) would store
// 0x1170.
void PutBigEndian16(std::string& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<char>((value >> 8) & 0xFF);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "picture-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in the buffer itself, which is why root_ is taken from
  // `pattern` only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

// from_ is captured in the initializer, before the change, so the destructor can restore it.
ChangedDirectory::ChangedDirectory(const std::filesystem::path& to) : from_(std::filesystem::current_path()) {
  std::filesystem::current_path(to);
}

ChangedDirectory::~ChangedDirectory() { std::filesystem::current_path(from_); }

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty range and so an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteSourcePicture(const std::filesystem::path& ppm, int width, int height) {
  // Binary P6 header with a maximum of 255, followed by three raw bytes per pixel.
  std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  // A fixed seed makes every run write the same picture.
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Linear congruential step; unsigned overflow wraps modulo 2^32.
      noise = noise * 1664525u + 1013904223u;
      // The top 8 bits (0..255) divided by 8, minus 16, give grain in [-16, 15.875].
      double grain = static_cast<double>(noise >> 24) / 8.0 - 16.0;
      // A disc of radius 90 centred at (200, 170) gives red a sharp edge, 5-pixel stripes do the
      // same for blue, and green is a smooth sine-cosine field.
      bool disc = (x - 200) * (x - 200) + (y - 170) * (y - 170) < 90 * 90;
      bool stripe = (x / 5) % 2 == 0;
      bytes += static_cast<char>(Clamp((disc ? 230 : 40) + x * 0.2 + grain));
      bytes += static_cast<char>(Clamp(128 + 100 * std::sin(x / 9.0) * std::cos(y / 13.0) + grain));
      bytes += static_cast<char>(Clamp((stripe ? 200 : 60) - y * 0.3 + grain));
    }
  }
  WriteBytes(ppm, bytes);
}

std::filesystem::path Compress(const std::filesystem::path& ppm, const std::filesystem::path& jpeg,
                               const std::string& options) {
  Run("cjpeg " + options + " -outfile " + Quoted(jpeg) + " " + Quoted(ppm));
  return jpeg;
}

DecodedPicture DecodeWithDjpeg(const std::filesystem::path& jpeg, const std::string& options) {
  // The output sits beside the input, for example small.jpg.pnm.
  std::filesystem::path pnm = jpeg;
  pnm += ".pnm";
  Run("djpeg " + options + " -pnm -outfile " + Quoted(pnm) + " " + Quoted(jpeg));
  std::istringstream in(ReadBytes(pnm));
  std::string magic;
  int maxValue = 0;
  DecodedPicture picture;
  in >> magic >> picture.width >> picture.height >> maxValue;
  // Consumes the single whitespace byte between the maximum value and the raw samples.
  in.get();
  bool grey = magic == "P5";
  for (int i = 0; i < picture.width * picture.height; ++i) {
    std::array<std::uint8_t, 3> pixel{};
    pixel[0] = static_cast<std::uint8_t>(in.get());
    pixel[1] = grey ? pixel[0] : static_cast<std::uint8_t>(in.get());
    pixel[2] = grey ? pixel[0] : static_cast<std::uint8_t>(in.get());
    picture.pixels.push_back(pixel);
  }
  return picture;
}

std::string WithFrameSize(std::string jpeg, int width, int height) {
  std::size_t frame = FrameHeaderOffset(jpeg);
  // A frame header is marker (2), length (2) and precision (1), so the height starts at +5 and the
  // width at +7.
  PutBigEndian16(jpeg, frame + 5, height);
  PutBigEndian16(jpeg, frame + 7, width);
  return jpeg;
}

std::string WithUndefinedHuffmanTables(std::string jpeg) {
  std::size_t scan = jpeg.find("\xFF\xDA");
  if (scan == std::string::npos) throw std::runtime_error("no scan header");
  // Marker, length, count, then the first component's id and its two tables.
  jpeg[scan + 6] = 0x33;
  return jpeg;
}

std::string WithCommentsOf(std::string jpeg, std::size_t bytes) {
  // The longest segment a two-byte length allows, the length counted in.
  constexpr std::size_t kLongest = 0xFFFF;
  std::string comments;
  // Each segment carries 65533 payload bytes and the loop runs until at least `bytes` are written.
  // For 70000 that is two segments: 131066 payload bytes, or 131074 with markers and lengths.
  for (std::size_t written = 0; written < bytes; written += kLongest - 2) {
    std::size_t at = comments.size();
    comments += std::string("\xFF\xFE\0\0", 4);
    // The length counts its own two bytes but not the marker.
    PutBigEndian16(comments, at + 2, static_cast<int>(kLongest));
    comments.append(kLongest - 2, 'c');
  }
  // Offset 2 places the comments right after the start-of-image marker.
  return jpeg.insert(2, comments);
}

SurfaceCanvas::SurfaceCanvas(int width, int height, Uint32 format)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
      canvas_(std::make_unique<TCanvas>(surface_)) {}

SurfaceCanvas::~SurfaceCanvas() {
  // The canvas was built on the surface, so it is released before the surface is freed.
  canvas_.reset();
  SDL_FreeSurface(surface_);
}

void SurfaceCanvas::Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, r, g, b));
}

std::array<std::uint8_t, 3> SurfaceCanvas::At(int x, int y) const {
  // pitch is the row stride in bytes, which can exceed width times bytes per pixel.
  auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  Uint32 value = 0;
  // Copies only BytesPerPixel bytes into `value`; for this 32-bit surface that is the whole word.
  std::memcpy(&value, row + x * surface_->format->BytesPerPixel, surface_->format->BytesPerPixel);
  std::array<std::uint8_t, 3> rgb{};
  SDL_GetRGB(value, surface_->format, &rgb[0], &rgb[1], &rgb[2]);
  return rgb;
}
