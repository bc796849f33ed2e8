// A headless frame of 300 transformed, semi-transparent images and 40 texts at 1136 × 640,
// beside the floor of copying a frame of that size.
#include "bench/bench_support.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"

#include <benchmark/benchmark.h>


namespace {

void BM_FrameOf300ImagesAnd40Texts(benchmark::State& state)
{
    fg::Engine engine(fg::bench::headless_options("fg-bench-frame"));
    fg::Stage& stage = engine.stage();
    const char* pictures[] = {"images/gold_frame.png", "images/tinywin.png", "images/lucky.png", "images/close.png"};
    for (int i = 0; i < 300; ++i) {
        auto image = stage.scenes().insert(std::make_shared<fg::Image>(pictures[i % 4], 40, 30));
        // 37 shares no factor with 560, so the 300 images get 300 different x positions, the same
        // ones in every run; image 20 lands at 740 % 560 = 180.
        image->x = (i * 37) % 560;
        image->y = (i * 53) % 310;
        image->rotation = (i * 13) % 360;
        image->x_scale = image->y_scale = 0.8 + (i % 5) * 0.1;
        // Alpha stays between 0.5 and 0.8, so no image is drawn opaque. Pictures also go by i % 4,
        // so each keeps one alpha: gold_frame.png 0.5, close.png 0.8.
        image->alpha = 0.5 + (i % 4) * 0.1;
    }
    for (int i = 0; i < 40; ++i) {
        // The strings run from "$ 0" to "$ 39000", all different.
        auto text = stage.scenes().insert(std::make_shared<fg::Text>(
            engine.text_measure(), "$ " + std::to_string(1000 * i), fg::FontSpec{"MyriadPro-Black", 14}));
        text->x = (i * 71) % 540 + 10;
        text->y = (i * 29) % 300 + 10;
    }
    for (auto _ : state)
        engine.screen().render(stage);
}
BENCHMARK(BM_FrameOf300ImagesAnd40Texts)->Unit(benchmark::kMillisecond);

BENCHMARK(fg::bench::floor_copy_frame)->Name("BM_FloorCopyFrame")->Arg(1136)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
