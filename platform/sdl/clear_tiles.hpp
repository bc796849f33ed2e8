// Where a picture is transparent, in tiles of 16 × 16 pixels: sampling can skip a stretch
// of a row whose samples all fall in tiles with nothing in them, and give the same pixels.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace fg {

class ClearTiles {
public:
    static constexpr int size = 16;
    // Of premultiplied ARGB8888 pixels (transparent is 0).
    explicit ClearTiles(const SDL_Surface& pixels);
    // True when the tile (column, row) and the eight around it hold only transparent pixels,
    // so that every pixel within `size` pixels of the tile is transparent. Tiles beyond the
    // picture count as transparent; farther than one tile out, the answer is false.
    bool clear_around(int column, int row) const
    {
        const int x = column + 1, y = row + 1;
        if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
            return false;
        return m_clear_around[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)] != 0;
    }

private:
    int m_columns = 0, m_rows = 0; // with a tile's border all round
    std::vector<std::uint8_t> m_clear_around;
};

} // namespace fg
