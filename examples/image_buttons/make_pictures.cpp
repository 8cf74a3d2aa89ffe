// Draws the image_buttons example's pictures, the same bytes on every run:
// three buttons of 64 x 64 pixels, each as a normal (N), hover (H) and
// pressed (P) picture, 24-bit BMP files whose magenta pixels (0xFF00FF) are
// cut out of the button:
//   roundN.BMP ...  a disc with a colour wheel: changes the solid's colour
//   starN.BMP ...   a five-pointed star: changes the solid's shape
//   ringN.BMP ...   a ring whose hole shows the scene: starts and stops the spin
// usage: make_button_pictures OUTPUT-FOLDER
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr double kCentre = kSide / 2.0;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r, g, b;
};
constexpr Rgb kMagenta{255, 0, 255};

// Whether the point (x, y) of the picture, in pixels from its top-left
// corner, belongs to the button.
using Shape = std::function<bool(double x, double y)>;
// The button's own colour at a point.
using Paint = std::function<Rgb(double x, double y)>;

bool in_disc(double x, double y, double radius) { return std::hypot(x - kCentre, y - kCentre) <= radius; }

// A five-pointed star, one point up: inside when the polygon of its ten
// corners winds around the point.
bool in_star(double x, double y) {
  std::array<double, 20> corners{};
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 31.0 : 13.0;
    const double angle = -kPi / 2 + i * kPi / 5;
    corners[2 * i] = kCentre + radius * std::cos(angle);
    corners[2 * i + 1] = kCentre + radius * std::sin(angle);
  }
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const double xi = corners[2 * i], yi = corners[2 * i + 1];
    const double xj = corners[2 * j], yj = corners[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// A hue from 0 to 1 as a bright colour.
Rgb hue(double h) {
  const double k[3] = {5.0, 3.0, 1.0};
  double channel[3];
  for (int c = 0; c < 3; ++c) {
    const double v = std::fmod(k[c] + h * 6.0, 6.0);
    channel[c] = 255 * (1.0 - std::max(0.0, std::min({v, 4.0 - v, 1.0})) * 0.75);
  }
  return {channel[0], channel[1], channel[2]};
}

Rgb scaled(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }
Rgb mixed(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

enum class State { kNormal, kHover, kPressed };

// One picture of a button: its paint, lit from the top left (from the
// bottom right when pressed, and one pixel lower and to the right), a dark
// outline two pixels wide, brighter with a white rim when hovered.
std::vector<Rgb> picture(const Shape& shape, const Paint& paint, State state) {
  const double shift = state == State::kPressed ? 1.0 : 0.0;
  auto inside = [&](int x, int y) { return shape(x + 0.5 - shift, y + 0.5 - shift); };
  std::vector<Rgb> pixels(kSide * kSide, kMagenta);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The cut is the normal picture's, whatever the state shows.
      if (!shape(x + 0.5, y + 0.5)) continue;
      Rgb& p = pixels[static_cast<std::size_t>(y * kSide + x)];
      if (!inside(x, y)) {
        p = {40, 40, 48};
        continue;
      }
      bool edge = false;
      for (int dy = -2; dy <= 2 && !edge; ++dy) {
        for (int dx = -2; dx <= 2 && !edge; ++dx) edge = !inside(x + dx, y + dy);
      }
      const double light = ((kCentre - x) + (kCentre - y)) / kSide * (state == State::kPressed ? -0.4 : 0.4);
      p = scaled(paint(x + 0.5 - shift, y + 0.5 - shift), 1.0 + light);
      if (state == State::kHover) p = mixed(p, {255, 255, 255}, 0.3);
      if (state == State::kPressed) p = scaled(p, 0.7);
      if (edge) p = state == State::kHover ? Rgb{255, 255, 255} : scaled(p, 0.45);
    }
  }
  return pixels;
}

std::uint8_t byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// The file header and the 40-byte info header of a 24-bit BMP file, as
// stored (the fields are little-endian, as on this machine).
#pragma pack(push, 1)
struct BmpHeader {
  char magic[2];
  std::uint32_t file_bytes, reserved, pixel_offset;
  std::uint32_t header_bytes;
  std::int32_t width, height;
  std::uint16_t planes, depth;
  std::uint32_t compression, pixel_bytes;
  std::int32_t x_pixels_per_metre, y_pixels_per_metre;
  std::uint32_t colours_used, colours_important;
};
#pragma pack(pop)
static_assert(sizeof(BmpHeader) == 54);

// Rows bottom-up, blue first; 64 pixels make 192 bytes, a multiple of 4.
bool save_bmp(const std::filesystem::path& path, const std::vector<Rgb>& pixels) {
  constexpr std::uint32_t kPixelBytes = kSide * kSide * 3;
  const BmpHeader header{{'B', 'M'}, 54 + kPixelBytes, 0,    54,   40, kSide, kSide, 1, 24,
                         0,          kPixelBytes,      2835, 2835, 0,  0};
  std::vector<std::uint8_t> rows;
  for (int y = kSide - 1; y >= 0; --y) {
    for (int x = 0; x < kSide; ++x) {
      const Rgb& p = pixels[static_cast<std::size_t>(y * kSide + x)];
      rows.insert(rows.end(), {byte(p.b), byte(p.g), byte(p.r)});
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(&header, sizeof header, 1, file) == 1 &&
                       std::fwrite(rows.data(), 1, rows.size(), file) == rows.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder(argc == 2 ? argv[1] : "");
  if (folder.empty()) {
    std::fputs("usage: make_button_pictures OUTPUT-FOLDER\n", stderr);
    return 2;
  }
  struct Button {
    const char* name;
    Shape shape;
    Paint paint;
  };
  const Button buttons[] = {
      {"round", [](double x, double y) { return in_disc(x, y, 30); },
       [](double x, double y) {
         // A colour wheel fading to white in the middle.
         const double h = std::atan2(y - kCentre, x - kCentre) / (2 * kPi) + 0.5;
         return mixed({250, 250, 250}, hue(h), std::min(1.0, std::hypot(x - kCentre, y - kCentre) / 22));
       }},
      {"star", in_star,
       [](double, double y) {
         return mixed({255, 214, 90}, {230, 140, 20}, y / kSide);
       }},
      {"ring", [](double x, double y) { return in_disc(x, y, 30) && !in_disc(x, y, 12); },
       [](double x, double y) {
         // Stripes that wind around the ring, to show which way it spins.
         const double turn = std::atan2(y - kCentre, x - kCentre) * 6 / kPi;
         return std::fmod(turn + 12.0, 2.0) < 1.0 ? Rgb{70, 180, 120} : Rgb{40, 140, 95};
       }},
  };
  const std::pair<State, const char*> states[] = {{State::kNormal, "N"}, {State::kHover, "H"}, {State::kPressed, "P"}};
  for (const Button& button : buttons) {
    for (const auto& [state, letter] : states) {
      const std::filesystem::path file = folder / (std::string(button.name) + letter + ".BMP");
      if (!save_bmp(file, picture(button.shape, button.paint, state))) {
        std::fprintf(stderr, "make_button_pictures: cannot write %s\n", file.c_str());
        return 1;
      }
    }
  }
  return 0;
}
