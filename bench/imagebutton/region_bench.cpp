// BITMAPTOREGION from file to region for the four shaped pictures, written
// as 24-bit BMP files, against its floor in the same run: the picture's load
// plus pixman given all its runs in one call. And the call's parts, each on
// its own:
// - load: LOADBMPFROMFILE, the file into a DIB section with its palette;
// - copy: the picture into a new 32-bit DIB section, BitBlt through the palette;
// - scan: the runs of pixels not of the key in the 32-bit copy, top row first
//   (the call's own steps, copy_through_palette and KeyRuns);
// - region: the runs handed over 2000 at a time through ExtCreateRegion,
//   each piece OR-ed into the result with CombineRgn.
// After the run a table gives the parts and the ratio to the floor.
//
//   build-bench/bench/imagebutton/region_bench [--benchmark_min_time=0.5]
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/gdi/shape_pictures.h"
#include "bench/support/ratio_reporter.h"
#include "platform/testing.h"
#include "sorvel/imagebutton/imagebutton_internal.h"
#include "sorvel/sorvel.h"

namespace {

namespace fs = std::filesystem;
using sorvel::bench::ShapePicture;

constexpr std::uint32_t kKey = 0x00FF00FF;  // the image button's, with tolerance 1
constexpr BYTE kTolerance = 1;

struct Case {
  std::string name;
  std::string file;
  std::vector<RECT> runs;
};

// The picture as BITMAPTOREGION copies it: a 32-bit DIB section, selected
// into no DC. The caller deletes it.
HBITMAP copy_to_32_bits(HBITMAP picture, HPALETTE palette) {
  BITMAP bm{};
  GetObjectA(picture, sizeof bm, &bm);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), bm.bmWidth, bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const HDC memory = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  const HBITMAP copy = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ kept = SelectObject(memory, copy);
  sorvel::copy_through_palette(memory, picture, palette, bm.bmWidth, bm.bmHeight);
  SelectObject(memory, kept);
  DeleteDC(memory);
  return copy;
}

// The runs of the copy, found as BITMAPTOREGION finds them.
void scan(HBITMAP copy, std::vector<RECT>& runs) {
  BITMAP bm{};
  GetObjectA(copy, sizeof bm, &bm);
  sorvel::KeyRuns found(bm, bm.bmWidth, bm.bmHeight, kKey, kTolerance);
  runs.clear();
  RECT run;
  while (found.next(run)) runs.push_back(run);
}

void whole_call(benchmark::State& state, const Case& c) {
  for (auto _ : state) {
    const HRGN region = BITMAPTOREGION(c.file, kKey, kTolerance);
    if (region == nullptr) state.SkipWithError("no region");
    DeleteObject(region);
  }
  state.counters["rects"] = static_cast<double>(c.runs.size());
}

void load(benchmark::State& state, const Case& c) {
  for (auto _ : state) {
    HPALETTE palette = nullptr;
    const HBITMAP picture = LOADBMPFROMFILE(c.file, palette);
    if (picture == nullptr) state.SkipWithError("not loaded");
    DeleteObject(palette);
    DeleteObject(picture);
  }
}

void copy(benchmark::State& state, const Case& c) {
  HPALETTE palette = nullptr;
  const HBITMAP picture = LOADBMPFROMFILE(c.file, palette);
  for (auto _ : state) DeleteObject(copy_to_32_bits(picture, palette));
  DeleteObject(palette);
  DeleteObject(picture);
}

void scan_runs(benchmark::State& state, const Case& c) {
  HPALETTE palette = nullptr;
  const HBITMAP picture = LOADBMPFROMFILE(c.file, palette);
  const HBITMAP copy = copy_to_32_bits(picture, palette);
  std::vector<RECT> runs;
  runs.reserve(c.runs.size());
  for (auto _ : state) {
    scan(copy, runs);
    benchmark::DoNotOptimize(runs.data());
  }
  if (runs.size() != c.runs.size()) state.SkipWithError("the scan found other runs");
  DeleteObject(copy);
  DeleteObject(palette);
  DeleteObject(picture);
}

void build_region(benchmark::State& state, const Case& c) {
  for (auto _ : state) DeleteObject(sorvel::bench::region_in_pieces(c.runs));
}

void floor_load_and_pixman(benchmark::State& state, const Case& c) {
  std::vector<pixman_box32_t> boxes;
  for (const RECT& r : c.runs) boxes.push_back({r.left, r.top, r.right, r.bottom});
  for (auto _ : state) {
    HPALETTE palette = nullptr;
    const HBITMAP picture = LOADBMPFROMFILE(c.file, palette);
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
    pixman_region32_fini(&region);
    DeleteObject(palette);
    DeleteObject(picture);
  }
}

constexpr const char* kParts[] = {"load", "copy", "scan", "region"};

void print_table(sorvel::bench::Times& ms, const std::vector<Case>& cases) {
  std::printf("\n%-12s %8s %9s %8s %8s %8s %8s %8s %9s  %s\n", "picture", "rects", "call ms", "load", "copy", "scan",
              "region", "parts", "floor ms", "call / floor");
  for (const Case& c : cases) {
    const double call = ms[c.name + "/BITMAPTOREGION"], floor = ms[c.name + "/load_and_pixman"];
    if (call == 0 || floor == 0) continue;
    std::printf("%-12s %8zu %9.3f", c.name.c_str(), c.runs.size(), call);
    double parts = 0;
    for (const char* part : kParts) {
      parts += ms[c.name + "/" + part];
      std::printf(" %8.3f", ms[c.name + "/" + part]);
    }
    std::printf(" %8.3f %9.3f  %.2f\n", parts, floor, call / floor);
  }
  std::printf(
      "(floor: the same load plus pixman_region32_init_rects of all the runs; goal for noise_2048: at most "
      "1.5)\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::testing::use_headless_display();
  const fs::path folder = fs::temp_directory_path() / ("sorvel-region-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::vector<Case> cases;
  for (const ShapePicture& picture : sorvel::bench::shape_pictures()) {
    const std::string file = (folder / (picture.name + ".bmp")).string();
    if (!sorvel::bench::write_bmp24(picture, file)) {
      std::fprintf(stderr, "region_bench: cannot write %s\n", file.c_str());
      return 1;
    }
    cases.push_back({picture.name, file, sorvel::bench::opaque_runs(picture, picture.height)});
  }
  sorvel::bench::RatioReporter reporter([&](sorvel::bench::Times& ms) { print_table(ms, cases); });
  for (const Case& c : cases) {
    const auto add = [&](const char* part, void (*run)(benchmark::State&, const Case&)) {
      benchmark::RegisterBenchmark((c.name + "/" + part).c_str(), run, c)->Unit(benchmark::kMillisecond);
    };
    add("BITMAPTOREGION", whole_call);
    add("load", load);
    add("copy", copy);
    add("scan", scan_runs);
    add("region", build_region);
    add("load_and_pixman", floor_load_and_pixman);
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::remove_all(folder);
  return 0;
}
