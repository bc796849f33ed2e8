// The eight reel symbols and the frames of the symbol sheet that show them.
#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

namespace fg::reels {

// Named as the `reel` field of their sheet frames. Evaluation compares symbols, never frames.
enum class Symbol : std::uint8_t { DDs, ZEL, seven, cherries, bar3, bar2, bar1, bonus };
inline constexpr int symbol_count = 8;
inline constexpr std::array<Symbol, symbol_count> all_symbols{
    Symbol::DDs, Symbol::ZEL, Symbol::seven, Symbol::cherries,
    Symbol::bar3, Symbol::bar2, Symbol::bar1, Symbol::bonus};

// Frames 1 to 11 of the sheet are other pictures; only 12 to 41 are ever drawn on the reels.
inline constexpr int first_reel_frame = 12;
inline constexpr int last_reel_frame = 41;
inline constexpr int reel_frame_count = last_reel_frame - first_reel_frame + 1;
inline constexpr int bonus_frame = 27;

// Frame 12 + i shows frame_symbols[i]. A symbol owns several frames with the same picture,
// and the number it owns is its weight on the reels.
inline constexpr std::array<Symbol, reel_frame_count> frame_symbols = [] {
    struct Run { int first, last; Symbol symbol; };
    constexpr Run runs[] = {
        {12, 14, Symbol::DDs},      {15, 18, Symbol::bar1},  {19, 22, Symbol::bar2},
        {23, 26, Symbol::bar3},     {27, 27, Symbol::bonus}, {28, 35, Symbol::cherries},
        {36, 40, Symbol::seven},    {41, 41, Symbol::ZEL}};
    std::array<Symbol, reel_frame_count> table{};
    for (const Run& run : runs)
        for (int frame = run.first; frame <= run.last; ++frame) table[frame - first_reel_frame] = run.symbol;
    return table;
}();

constexpr bool is_reel_frame(int frame) { return frame >= first_reel_frame && frame <= last_reel_frame; }

// The `reel` name of a drawn frame; the frame must be one of 12 to 41.
constexpr Symbol symbol_of_frame(int frame) {
    assert(is_reel_frame(frame));
    return frame_symbols[static_cast<std::size_t>(frame - first_reel_frame)];
}

// How many of the thirty reel frames show the symbol.
constexpr int weight(Symbol symbol) {
    int frames = 0;
    for (Symbol s : frame_symbols) frames += s == symbol ? 1 : 0;
    return frames;
}

std::string_view symbol_name(Symbol symbol);

} // namespace fg::reels
