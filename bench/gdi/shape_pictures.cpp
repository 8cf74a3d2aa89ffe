/*
 * Builds four named test pictures by painting discs and boxes onto a canvas of the key colour, and
 * serves three uses of them: opaque_runs turns rows of the rgb vector (row-major, top row first)
 * into one-row rectangles, region_in_pieces turns those rectangles into a GDI region, and
 * write_bmp24 writes a picture out as a BMP. The shapes and noise pictures share one mt19937 with
 * a fixed seed, so every run gives the same pixels, and the noise depends on how many numbers the
 * shapes drew first.
 */
#include "bench/gdi/shape_pictures.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace sorvel::bench {
namespace {

ShapePicture blank(const char* name, int side, std::uint32_t fill) {
  ShapePicture p{name, side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, fill)};
  return p;
}

// A pixel is painted when its centre (x + 0.5, y + 0.5) lies within the radius, and the loops are
// clipped to the picture; for cx = cy = 32 and radius 30, y runs from 2 to 62.
void disc(ShapePicture& p, double cx, double cy, double radius, std::uint32_t colour) {
  for (int y = std::max(0, static_cast<int>(cy - radius)); y < std::min(p.height, static_cast<int>(cy + radius) + 1);
       ++y) {
    for (int x = std::max(0, static_cast<int>(cx - radius)); x < std::min(p.width, static_cast<int>(cx + radius) + 1);
         ++x) {
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) p.rgb[static_cast<std::size_t>(y) * p.width + x] = colour;
    }
  }
}

// Paints the half-open box [left, right) x [top, bottom), clipped to the picture.
void box(ShapePicture& p, int left, int top, int right, int bottom, std::uint32_t colour) {
  for (int y = std::max(0, top); y < std::min(p.height, bottom); ++y) {
    for (int x = std::max(0, left); x < std::min(p.width, right); ++x)
      p.rgb[static_cast<std::size_t>(y) * p.width + x] = colour;
  }
}

// Block letters five cells wide and seven high: "SORVEL".
constexpr const char* kLetters[6][7] = {
    {"01111", "10000", "10000", "01110", "00001", "00001", "11110"},
    {"01110", "10001", "10001", "10001", "10001", "10001", "01110"},
    {"11110", "10001", "10001", "11110", "10100", "10010", "10001"},
    {"10001", "10001", "10001", "10001", "10001", "01010", "00100"},
    {"11111", "10000", "10000", "11110", "10000", "10000", "11111"},
    {"10000", "10000", "10000", "10000", "10000", "10000", "11111"},
};

}  // namespace

std::vector<ShapePicture> shape_pictures() {
  std::vector<ShapePicture> pictures;

  ShapePicture round = blank("round_64", 64, kKey);
  disc(round, 32, 32, 30, 0x3070C0);
  disc(round, 32, 32, 24, 0x5090E0);
  pictures.push_back(std::move(round));

  // A rounded button with the word cut out of it.
  ShapePicture text = blank("text_256", 256, kKey);
  // Two overlapping boxes, one narrower and one shorter, leave the four corners empty; the
  // radius-8 discs at (16, 16) through (240, 240) round them off.
  box(text, 16, 8, 240, 248, 0xC06020);
  box(text, 8, 16, 248, 240, 0xC06020);
  for (double cx : {16.0, 240.0}) {
    for (double cy : {16.0, 240.0}) disc(text, cx, cy, 8, 0xC06020);
  }
  constexpr int kCell = 7;
  for (int letter = 0; letter < 6; ++letter) {
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 5; ++column) {
        if (kLetters[letter][row][column] != '1') continue;
        // Letters sit 36 pixels apart and are 35 wide (5 cells of 7), so there is a 1-pixel gap
        // between them; the last starts at 24 + 5 * 36 = 204 and ends at 239, inside the button.
        const int left = 24 + letter * 36 + column * kCell;
        const int top = 100 + row * kCell;
        // Painting the key colour cuts the cell out as a hole.
        box(text, left, top, left + kCell, top + kCell, kKey);
      }
    }
  }
  pictures.push_back(std::move(text));

  ShapePicture shapes = blank("shapes_1024", 1024, kKey);
  // There are 600 shapes at four draws each, so the noise starts 2400 numbers into this sequence.
  std::mt19937 random(2024);
  for (int i = 0; i < 600; ++i) {
    const auto x = static_cast<double>(random() % 1024);
    const auto y = static_cast<double>(random() % 1024);
    const auto size = static_cast<double>(4 + random() % 60);
    // Clearing bit 0x010000 keeps the red byte even, so a colour can never equal the key, whose
    // red is 0xFF.
    const auto colour = static_cast<std::uint32_t>(random() & 0xFFFFFFu & ~0x010000u);  // never the key
    // Even-numbered shapes are discs and odd ones are boxes 1.5 times as wide as tall; parts past
    // the edge are clipped.
    if (i % 2 == 0) {
      disc(shapes, x, y, size, colour);
    } else {
      box(shapes, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + size * 1.5),
          static_cast<int>(y + size), colour);
    }
  }
  pictures.push_back(std::move(shapes));

  ShapePicture noise = blank("noise_2048", 2048, 0);
  // Each pixel is independently the key or grey, about half each.
  for (std::uint32_t& pixel : noise.rgb) pixel = random() % 2 == 0 ? kKey : 0x808080;
  pictures.push_back(std::move(noise));
  return pictures;
}

// rows must not exceed picture.height, because the row pointer is taken without a check.
std::vector<RECT> opaque_runs(const ShapePicture& picture, int rows) {
  std::vector<RECT> runs;
  for (int y = 0; y < rows; ++y) {
    const std::uint32_t* row = &picture.rgb[static_cast<std::size_t>(y) * picture.width];
    for (int x = 0; x < picture.width;) {
      const int start = x;
      while (x < picture.width && row[x] != kKey) ++x;
      if (x > start) runs.push_back(RECT{start, y, x, y + 1});
      // This steps past the key pixel that ended the run; for a row K A A K B it gives runs [1, 3)
      // and [4, 5).
      ++x;
    }
  }
  return runs;
}

HRGN region_in_pieces(const std::vector<RECT>& runs) {
  constexpr std::size_t kPiece = 2000;
  // The block is sized for a full piece and reused for each one; the header's count, not the block
  // size, tells ExtCreateRegion how many rectangles follow.
  std::vector<BYTE> block(sizeof(RGNDATAHEADER) + kPiece * sizeof(RECT));
  HRGN result = nullptr;
  // `at == 0` forces one pass when runs is empty, so an empty region is still made; for 4500 runs
  // the pieces hold 2000, 2000 and 500.
  for (std::size_t at = 0; at < runs.size() || at == 0; at += kPiece) {
    const std::size_t count = std::min(kPiece, runs.size() - at);
    RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(count), 0, {0, 0, 0, 0}};
    std::memcpy(block.data(), &header, sizeof header);
    if (count != 0) std::memcpy(block.data() + sizeof header, &runs[at], count * sizeof(RECT));
    const HRGN piece =
        ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), reinterpret_cast<const RGNDATA*>(block.data()));
    // The first piece becomes the result; each later piece is OR-ed into it and then deleted.
    if (result == nullptr) {
      result = piece;
    } else {
      CombineRgn(result, result, piece, RGN_OR);
      DeleteObject(piece);
    }
    if (count == 0) break;
  }
  return result;
}

bool write_bmp24(const ShapePicture& picture, const std::string& path) {
  // Each BMP row is padded to a multiple of 4 bytes: width 2 needs 6 bytes and gets 8.
  const auto stride = static_cast<DWORD>((picture.width * 3 + 3) & ~3);
  const DWORD bytes = stride * static_cast<DWORD>(picture.height);
  const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  const BITMAPFILEHEADER file{0x4D42, offset + bytes, 0, 0, offset};  // "BM"
  // A positive height marks the rows as stored bottom-up.
  const BITMAPINFOHEADER info{
      sizeof(BITMAPINFOHEADER), picture.width, picture.height, 1, 24, BI_RGB, bytes, 0, 0, 0, 0};
  std::vector<BYTE> rows(bytes, 0);
  for (int y = 0; y < picture.height; ++y) {
    BYTE* row = &rows[static_cast<std::size_t>(picture.height - 1 - y) * stride];
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t rgb = picture.rgb[static_cast<std::size_t>(y) * picture.width + x];
      // BMP pixels are stored blue, green, red, and the low byte of 0xRRGGBB is blue.
      row[3 * x] = static_cast<BYTE>(rgb);
      row[3 * x + 1] = static_cast<BYTE>(rgb >> 8);
      row[3 * x + 2] = static_cast<BYTE>(rgb >> 16);
    }
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
                       std::fwrite(rows.data(), 1, rows.size(), out) == rows.size();
  // The file is closed even after a failed write, and a failed close also gives false.
  return std::fclose(out) == 0 && written;
}

}  // namespace sorvel::bench
