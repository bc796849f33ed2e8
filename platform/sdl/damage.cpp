/*
 * Compares two frames' lists of paint steps and returns the screen areas to repaint. The steps are
 * first paired off in order; the bounds of each step left unpaired, from either frame, are then
 * marked on a grid of tiles, and the marked tiles are joined into rectangles clipped to the frame.
 * No state is kept between calls.
 */
#include "platform/sdl/damage.hpp"

#include <algorithm>
#include <unordered_map>

namespace fg {

namespace {

constexpr int tile = 32;

// Marks which steps of each frame have their like in the other, in order: the common start
// and end first, then, in between, each later step is matched with the first alike earlier
// step that follows the last match. Any order-keeping matching gives a correct damage; this
// one is exact for the usual frame, where a few steps change in place or come and go.
void match(const std::vector<PaintOp>& before, const std::vector<PaintOp>& after, std::vector<bool>& kept_before,
           std::vector<bool>& kept_after)
{
    kept_before.assign(before.size(), false);
    kept_after.assign(after.size(), false);
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        kept_before[head] = kept_after[head] = true;
        ++head;
    }
    std::size_t tail_before = before.size(), tail_after = after.size();
    // Stopping at `head` keeps a step from being paired twice. With A A before and A after, the
    // head takes the only later A, so the second earlier A stays unpaired and its place is
    // damaged.
    while (tail_before > head && tail_after > head && before[tail_before - 1] == after[tail_after - 1]) {
        kept_before[--tail_before] = kept_after[--tail_after] = true;
    }
    // Indices go in by rising order, which the binary search below relies on.
    std::unordered_map<std::size_t, std::vector<std::size_t>> where;
    for (std::size_t i = head; i < tail_before; ++i)
        where[paint_hash(before[i])].push_back(i);
    std::size_t next = head;
    for (std::size_t j = head; j < tail_after; ++j) {
        auto it = where.find(paint_hash(after[j]));
        if (it == where.end())
            continue;
        const auto& candidates = it->second;
        // Starting at `next` keeps the pairs in stacking order. With A B C before and C A B after,
        // C pairs with index 2 and `next` becomes 3, so A and B find nothing and count as changed.
        // Equal hashes only narrow the search; the comparison decides.
        for (auto c = std::lower_bound(candidates.begin(), candidates.end(), next); c != candidates.end(); ++c)
            if (before[*c] == after[j]) {
                kept_before[*c] = kept_after[j] = true;
                next = *c + 1;
                break;
            }
    }
}

struct TileGrid {
    int columns, rows, width, height;
    std::vector<bool> damaged;
    TileGrid(int w, int h)
        : columns((w + tile - 1) / tile), rows((h + tile - 1) / tile), width(w), height(h),
          damaged(std::size_t(columns) * std::size_t(rows), false)
    {
    }
    void mark(SDL_Rect r)
    {
        const SDL_Rect whole{0, 0, width, height};
        SDL_Rect inside;
        if (r.w <= 0 || r.h <= 0 || !SDL_IntersectRect(&r, &whole, &inside))
            return;
        // The last tile is found from the last pixel inside: x = 30 with width 4 ends at pixel 33
        // and marks tiles 0 and 1, while a rectangle ending at pixel 31 marks tile 0 alone.
        for (int ty = inside.y / tile; ty <= (inside.y + inside.h - 1) / tile; ++ty)
            for (int tx = inside.x / tile; tx <= (inside.x + inside.w - 1) / tile; ++tx)
                damaged[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)] = true;
    }
    // Runs of damaged tiles in each row, and runs that repeat in the rows below merged.
    std::vector<SDL_Rect> rectangles() const
    {
        // `open` holds rectangles that reach down to the current row and may still grow; `out`
        // holds the finished ones.
        std::vector<SDL_Rect> out, open;
        for (int ty = 0; ty < rows; ++ty) {
            std::vector<SDL_Rect> runs;
            for (int tx = 0; tx < columns;) {
                if (!damaged[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)]) {
                    ++tx;
                    continue;
                }
                const int start = tx;
                while (tx < columns && damaged[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)])
                    ++tx;
                runs.push_back({start * tile, ty * tile, (tx - start) * tile, tile});
            }
            std::vector<SDL_Rect> still_open;
            for (SDL_Rect& run : runs) {
                auto same = std::find_if(open.begin(), open.end(), [&](const SDL_Rect& o) {
                    return o.x == run.x && o.w == run.w && o.y + o.h == run.y;
                });
                // Only a run with the same left edge and width continues a rectangle. It takes
                // over the top and adds the height, so equal runs in rows 0 and 1 become y = 0,
                // height 64.
                if (same != open.end()) {
                    run.y = same->y;
                    run.h += same->h;
                    open.erase(same);
                }
                still_open.push_back(run);
            }
            // Whatever is left in `open` was not continued by this row, so it is finished.
            out.insert(out.end(), open.begin(), open.end());
            open = std::move(still_open);
        }
        out.insert(out.end(), open.begin(), open.end());
        const SDL_Rect whole{0, 0, width, height};
        // Edge tiles can reach past the frame: a width of 100 needs four columns, 128 pixels, and
        // is cut back to 100 here.
        for (SDL_Rect& r : out) {
            const SDL_Rect tiles = r;
            SDL_IntersectRect(&tiles, &whole, &r);
        }
        return out;
    }
};

} // namespace

std::vector<SDL_Rect> damage_between(const std::vector<PaintOp>& before, const std::vector<PaintOp>& after,
                                     int width, int height)
{
    std::vector<bool> kept_before, kept_after;
    match(before, after, kept_before, kept_after);
    TileGrid grid(width, height);
    // A step that moved is unpaired in both frames, so its old place is marked here and its new
    // place in the loop below.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!kept_before[i])
            grid.mark(before[i].bounds);
    for (std::size_t j = 0; j < after.size(); ++j)
        if (!kept_after[j])
            grid.mark(after[j].bounds);
    return grid.rectangles();
}

} // namespace fg
