#include "platform/sdl/paint_bands.hpp"

#include <algorithm>

namespace fg {

namespace {
constexpr int bands_per_thread = 4; // small enough bands that threads finish together
constexpr int least_band_rows = 8;
// No band is higher than this, so that its rows stay in the core's cache while every step
// draws over them, instead of each step sweeping a large part of the frame.
constexpr int most_band_rows = 32;
// Below this many pixels drawn, waking the workers costs more than it saves.
constexpr long long least_shared_pixels = 1 << 16;
} // namespace

PaintBands::PaintBands(int height, int threads) : m_height(height), m_workers(threads) {}

void PaintBands::add(const SDL_Rect& clip, const SDL_Rect& reach, Draw draw)
{
    SDL_Rect within;
    if (!SDL_IntersectRect(&clip, &reach, &within))
        return;
    m_steps.push_back({within, std::move(draw)});
    const long long before = m_pixels_held;
    m_pixels_held += static_cast<long long>(within.w) * within.h;
    if (before < least_shared_pixels && m_pixels_held >= least_shared_pixels)
        m_workers.expect_tasks();
}

void PaintBands::prepare(std::function<void()> work)
{
    if (m_workers.threads() == 1)
        return work();
    if (m_preparations.empty())
        m_workers.expect_tasks();
    m_preparations.push_back(std::move(work));
}

void PaintBands::paint()
{
    if (!m_preparations.empty())
        m_workers.run(int(m_preparations.size()), [this](int i) { m_preparations[std::size_t(i)](); });
    m_preparations.clear();
    if (m_pixels_held < least_shared_pixels) {
        paint_band(0, m_height);
    } else {
        const int share = bands_per_thread * threads();
        const int rows = std::min(most_band_rows, std::max(least_band_rows, (m_height + share - 1) / share));
        const int bands = (m_height + rows - 1) / rows;
        m_workers.run(bands, [&](int band) { paint_band(band * rows, std::min(m_height, (band + 1) * rows)); });
    }
    m_steps.clear();
    m_pixels_held = 0;
}

void PaintBands::paint_band(int top, int bottom) const
{
    for (const Step& step : m_steps) {
        const int from = std::max(top, step.clip.y), to = std::min(bottom, step.clip.y + step.clip.h);
        if (from < to)
            step.draw({step.clip.x, from, step.clip.w, to - from});
    }
}

} // namespace fg
