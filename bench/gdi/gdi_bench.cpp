// Pictures through the GDI, each against its floor in the same run:
// - the region of four shaped pictures, built through the layer as a shaped
//   button builds it (its runs, 2000 rectangles a piece, each piece made
//   with ExtCreateRegion and OR-ed into the result with CombineRgn, top to
//   bottom), against pixman given all the runs in one call; and the noise
//   picture's top 512 and 1024 rows, to see the growth;
// - BitBlt of a 1024 x 1024 8-bit DIB section into a 32-bit one, against
//   memcpy of the 32-bit result.
// After the run a table gives the ratios.
//
//   build-bench/bench/gdi/gdi_bench [--benchmark_min_time=0.5]
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/gdi/shape_pictures.h"
#include "bench/support/ratio_reporter.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

using sorvel::bench::ShapePicture;

struct RegionCase {
  std::string name;
  std::vector<RECT> runs;
};

void region_through_layer(benchmark::State& state, const RegionCase& c) {
  for (auto _ : state) {
    const HRGN result = sorvel::bench::region_in_pieces(c.runs);
    benchmark::DoNotOptimize(PtInRegion(result, 1, 1));
    DeleteObject(result);
  }
  state.counters["rects"] = static_cast<double>(c.runs.size());
}

void region_with_pixman(benchmark::State& state, const RegionCase& c) {
  std::vector<pixman_box32_t> boxes;
  for (const RECT& r : c.runs) boxes.push_back({r.left, r.top, r.right, r.bottom});
  for (auto _ : state) {
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    benchmark::DoNotOptimize(pixman_region32_contains_point(&region, 1, 1, nullptr));
    pixman_region32_fini(&region);
  }
}

HBITMAP section(int side, WORD depth) {
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), side, side, 1, depth, BI_RGB, 0, 0, 0, 0, 0};
  std::mt19937 random(9);
  for (std::size_t i = 0; depth <= 8 && i < 256; ++i) {
    const RGBQUAD c{static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()), 0};
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER) + i * sizeof c, &c, sizeof c);
  }
  void* bits = nullptr;
  const HBITMAP bitmap =
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* bytes = static_cast<BYTE*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(side) * side * depth / 8; ++i)
    bytes[i] = static_cast<BYTE>(random());
  return bitmap;
}

constexpr int kBlitSide = 1024;

void blit_8_into_32(benchmark::State& state) {
  const HDC from = CreateCompatibleDC(nullptr);
  const HDC to = CreateCompatibleDC(nullptr);
  const HGDIOBJ kept_from = SelectObject(from, section(kBlitSide, 8));
  const HGDIOBJ kept_to = SelectObject(to, section(kBlitSide, 32));
  for (auto _ : state) benchmark::DoNotOptimize(BitBlt(to, 0, 0, kBlitSide, kBlitSide, from, 0, 0, SRCCOPY));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBlitSide * kBlitSide * 4);
  // The benchmark runs this more than once: nothing may stay behind.
  DeleteObject(SelectObject(from, kept_from));
  DeleteObject(SelectObject(to, kept_to));
  DeleteDC(from);
  DeleteDC(to);
}

void memcpy_32(benchmark::State& state) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(kBlitSide) * kBlitSide, 0x123456);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBlitSide * kBlitSide * 4);
}

// After the console's report, the ratios.
void print_ratios(sorvel::bench::Times& ms, const std::vector<RegionCase>& cases) {
  std::printf("\n%-22s %10s %10s %10s  %s\n", "region of", "rects", "layer ms", "pixman ms", "layer / pixman");
  for (const RegionCase& c : cases) {
    const double layer = ms[c.name + "/layer_pieces"], pixman = ms[c.name + "/pixman_at_once"];
    if (layer == 0 || pixman == 0) continue;
    std::printf("%-22s %10zu %10.3f %10.3f  %.2f\n", c.name.c_str(), c.runs.size(), layer, pixman, layer / pixman);
  }
  // Growth beside pixman's own in the same run: both are linear in the
  // rectangles, so the memory the larger region spills into shows in each.
  const double half = ms["noise_2048_top512/layer_pieces"], whole = ms["noise_2048_top1024/layer_pieces"];
  const double pixman_half = ms["noise_2048_top512/pixman_at_once"], pixman_whole = ms["noise_2048_top1024/pixman_at_once"];
  if (half > 0 && whole > 0 && pixman_half > 0 && pixman_whole > 0) {
    std::printf("noise: top 1024 rows / top 512 rows: %.2f (pixman at once: %.2f)\n", whole / half,
                pixman_whole / pixman_half);
  }
  const double blit = ms["blit_8_into_32"], floor = ms["memcpy_32"];
  if (blit > 0 && floor > 0) std::printf("BitBlt 8 into 32 bits: %.0f%% of memcpy's speed\n", 100.0 * floor / blit);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::testing::use_headless_display();
  std::vector<RegionCase> cases;
  sorvel::bench::RatioReporter reporter([&](sorvel::bench::Times& ms) { print_ratios(ms, cases); });
  for (const ShapePicture& picture : sorvel::bench::shape_pictures()) {
    cases.push_back({picture.name, sorvel::bench::opaque_runs(picture, picture.height)});
    if (picture.name == "noise_2048") {
      for (int rows : {512, 1024}) {
        cases.push_back({"noise_2048_top" + std::to_string(rows), sorvel::bench::opaque_runs(picture, rows)});
      }
    }
  }
  for (const RegionCase& c : cases) {
    benchmark::RegisterBenchmark((c.name + "/layer_pieces").c_str(), region_through_layer, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((c.name + "/pixman_at_once").c_str(), region_with_pixman, c)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("blit_8_into_32", blit_8_into_32)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("memcpy_32", memcpy_32)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
