#include "platform/sdl/paint_bands.hpp"

#include <algorithm>

namespace fg {

namespace {
constexpr int bands_per_thread = 4; // small enough bands that threads finish together
constexpr int least_band_rows = 8;
} // namespace

PaintBands::PaintBands(int height, int threads) : m_height(height), m_workers(threads) {}

void PaintBands::add(const SDL_Rect& clip, const SDL_Rect& reach, Draw draw)
{
    if (m_workers.threads() == 1) {
        draw(clip);
        return;
    }
    SDL_Rect within;
    if (SDL_IntersectRect(&clip, &reach, &within))
        m_steps.push_back({within, std::move(draw)});
}

void PaintBands::paint()
{
    if (m_steps.empty())
        return;
    const int rows = std::max(least_band_rows, (m_height + bands_per_thread * threads() - 1) / (bands_per_thread * threads()));
    const int bands = (m_height + rows - 1) / rows;
    m_workers.run(bands, [&](int band) { paint_band(band * rows, std::min(m_height, (band + 1) * rows)); });
    m_steps.clear();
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
