/*
 * Builds the pieces of icon, cursor and animated cursor files in memory. dib_bytes and png_bytes
 * make single images, icon_directory puts images behind a directory, and riff_chunk, riff_list,
 * anih_chunk, u32_chunk and acon_file nest chunks into an ACON file. put_u16 and put_u32 overwrite
 * fields in a finished file so a test can alter it. Every number is stored little-endian.
 */
#include "tests/support/cursor_writer.h"

#include <png.h>

#include <stdexcept>

namespace sorvel::testing {
namespace {

void append_u16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void append_u32(Bytes& out, std::uint32_t value) {
  append_u16(out, static_cast<std::uint16_t>(value));
  append_u16(out, static_cast<std::uint16_t>(value >> 16));
}

// The id goes out byte for byte with no padding, so callers pass four characters such as "seq ".
void append_id(Bytes& out, std::string_view id) {
  for (char c : id) out.push_back(static_cast<std::uint8_t>(c));
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

std::size_t stride(int width, int bits) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

void set_field(Bytes& row, int x, int bits, std::uint32_t value) {
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
  // Fields fill each byte from its high bits: at 1 bit, x 0 is shifted by 7 and x 9 lands in byte
  // 1 with shift 6. The row starts zeroed and is ORed into.
  const unsigned shift = 8 - static_cast<unsigned>(bits) - static_cast<unsigned>(bit % 8);
  row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | value << shift);
}

}  // namespace

Bytes dib_bytes(const DibPicture& p) {
  Bytes out;
  append_u32(out, 40);
  append_u32(out, static_cast<std::uint32_t>(p.width));
  // The stated height is doubled because the colour rows are followed by AND mask rows of the same
  // height.
  append_u32(out, static_cast<std::uint32_t>(p.height * 2));
  append_u16(out, 1);
  append_u16(out, static_cast<std::uint16_t>(p.bits));
  append_u32(out, 0);  // uncompressed
  append_u32(out, 0);
  append_u32(out, 0);
  append_u32(out, 0);
  append_u32(out, static_cast<std::uint32_t>(p.palette.size()));
  append_u32(out, 0);
  // Masking off the top byte keeps the reserved byte zero; little-endian 0x00RRGGBB comes out as
  // blue, green, red, 0.
  for (std::uint32_t colour : p.palette) append_u32(out, colour & 0x00FFFFFF);
  // Rows go out bottom-up, the last row of `values` first.
  for (int y = p.height - 1; y >= 0; --y) {
    Bytes row(stride(p.width, p.bits));
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = p.values[static_cast<std::size_t>(y * p.width + x)];
      if (p.bits <= 8) {
        set_field(row, x, p.bits, v);
      } else {
        const std::size_t at = static_cast<std::size_t>(x * p.bits / 8);
        row[at] = static_cast<std::uint8_t>(v);
        row[at + 1] = static_cast<std::uint8_t>(v >> 8);
        row[at + 2] = static_cast<std::uint8_t>(v >> 16);
        if (p.bits == 32) row[at + 3] = static_cast<std::uint8_t>(v >> 24);
      }
    }
    append(out, row);
  }
  // The AND mask is 1 bit per pixel, its rows padded to 4 bytes like the colour rows.
  for (int y = p.height - 1; y >= 0; --y) {
    Bytes row(stride(p.width, 1));
    for (int x = 0; x < p.width; ++x) {
      if (p.mask[static_cast<std::size_t>(y * p.width + x)]) set_field(row, x, 1, 1);
    }
    append(out, row);
  }
  return out;
}

Bytes png_bytes(int width, int height, const std::vector<std::uint32_t>& pixels) {
  Bytes rgba;
  // Reorders 0xAARRGGBB into the R, G, B, A byte order of PNG_FORMAT_RGBA.
  for (std::uint32_t p : pixels) {
    rgba.push_back(static_cast<std::uint8_t>(p >> 16));
    rgba.push_back(static_cast<std::uint8_t>(p >> 8));
    rgba.push_back(static_cast<std::uint8_t>(p));
    rgba.push_back(static_cast<std::uint8_t>(p >> 24));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // This first pass only measures the encoded size; a row stride of 0 lets libpng derive it from
  // width and format.
  if (png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error("libpng could not size the test image");
  }
  Bytes out(size);
  if (png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error("libpng could not write the test image");
  }
  // The written size can be below the measured one, so the buffer is trimmed to it.
  out.resize(size);
  return out;
}

Bytes icon_directory(std::uint16_t type, const std::vector<DirectoryEntry>& entries) {
  Bytes out;
  append_u16(out, 0);
  append_u16(out, type);
  append_u16(out, static_cast<std::uint16_t>(entries.size()));
  // Images start after the 6-byte header and 16 bytes per entry: with two entries the first image
  // sits at 38 and the second at 38 plus the first image's size.
  std::size_t offset = 6 + 16 * entries.size();
  for (const DirectoryEntry& e : entries) {
    // Casting to a byte turns 256 into 0, the directory's value for 256.
    out.push_back(static_cast<std::uint8_t>(e.width));
    out.push_back(static_cast<std::uint8_t>(e.height));
    out.push_back(0);
    out.push_back(0);
    // For cursors these two words are the hotspot; in an icon file the same slots hold planes and
    // bit count.
    append_u16(out, static_cast<std::uint16_t>(e.hotspot_x));
    append_u16(out, static_cast<std::uint16_t>(e.hotspot_y));
    append_u32(out, static_cast<std::uint32_t>(e.image.size()));
    append_u32(out, static_cast<std::uint32_t>(offset));
    offset += e.image.size();
  }
  for (const DirectoryEntry& e : entries) append(out, e.image);
  return out;
}

Bytes riff_chunk(std::string_view id, const Bytes& data) {
  Bytes out;
  append_id(out, id);
  // The size counts only the data, not the pad byte after odd data: 5 data bytes make a 14-byte
  // chunk.
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  append(out, data);
  if (data.size() % 2 != 0) out.push_back(0);
  return out;
}

Bytes riff_list(std::string_view type, const std::vector<Bytes>& chunks) {
  Bytes body;
  append_id(body, type);
  for (const Bytes& chunk : chunks) append(body, chunk);
  return riff_chunk("LIST", body);
}

Bytes acon_file(const std::vector<Bytes>& chunks) {
  Bytes body;
  append_id(body, "ACON");
  for (const Bytes& chunk : chunks) append(body, chunk);
  return riff_chunk("RIFF", body);
}

Bytes anih_chunk(std::uint32_t frames, std::uint32_t steps, std::uint32_t rate) {
  Bytes data;
  // The first field is the header's own size: nine 32-bit fields make 36 bytes.
  append_u32(data, 36);
  append_u32(data, frames);
  append_u32(data, steps);
  for (int i = 0; i < 4; ++i) append_u32(data, 0);  // width, height, bit count, planes: unused for icon frames
  append_u32(data, rate);
  append_u32(data, 1);  // frames are icon or cursor files
  return riff_chunk("anih", data);
}

Bytes u32_chunk(std::string_view id, const std::vector<std::uint32_t>& values) {
  Bytes data;
  for (std::uint32_t v : values) append_u32(data, v);
  return riff_chunk(id, data);
}

void put_u16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  // at() makes an offset past the end throw std::out_of_range rather than write beyond the buffer.
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void put_u32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  put_u16(bytes, offset, static_cast<std::uint16_t>(value));
  put_u16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace sorvel::testing
