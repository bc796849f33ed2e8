/*
 * Works in two passes over grids of one layout: the first marks each tile that holds a visible
 * pixel, the second marks the tiles with no such tile among themselves and their eight neighbours.
 * A query is then a single lookup.
 */
#include "platform/sdl/clear_tiles.hpp"

#include <algorithm>

namespace fg {

namespace {

// 1 for each tile (with a border of empty tiles) that holds a pixel that is not transparent.
std::vector<std::uint8_t> used_tiles(const SDL_Surface& pixels, int columns, int rows)
{
    std::vector<std::uint8_t> used(std::size_t(columns) * std::size_t(rows), 0);
    for (int y = 0; y < pixels.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch);
        // The added ones step over the border. A picture 33 pixels wide has 3 + 2 = 5 columns, and
        // its pixel at x = 32 lands in stored column 3.
        std::uint8_t* tiles = used.data() + std::size_t(y / ClearTiles::size + 1) * std::size_t(columns) + 1;
        for (int x = 0; x < pixels.w; ++x)
            if (row[x] != 0)
                tiles[x / ClearTiles::size] = 1;
    }
    return used;
}

} // namespace

ClearTiles::ClearTiles(const SDL_Surface& pixels)
    : m_columns((pixels.w + size - 1) / size + 2), m_rows((pixels.h + size - 1) / size + 2),
      m_clear_around(std::size_t(m_columns) * std::size_t(m_rows), 0)
{
    const std::vector<std::uint8_t> used = used_tiles(pixels, m_columns, m_rows);
    // Neighbours outside the grid count as empty, so border tiles are tested like the others.
    auto used_at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < m_columns && y < m_rows && used[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)];
    };
    for (int y = 0; y < m_rows; ++y)
        for (int x = 0; x < m_columns; ++x) {
            bool clear = true;
            for (int dy = -1; dy <= 1 && clear; ++dy)
                for (int dx = -1; dx <= 1 && clear; ++dx)
                    clear = !used_at(x + dx, y + dy);
            m_clear_around[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)] = clear;
        }
}

} // namespace fg
