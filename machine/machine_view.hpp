// Every display object of the machine scene, built in its stacking order: the backdrop,
// the tall canvas in its scroll view (the wheel above, the reels below), the back button,
// the wheel-bonus dialog and the celebration layer.
#pragma once
#include "app/game.hpp"
#include "app/ui/outlined_text.hpp"
#include "machine/reels/randomize.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/scroll_view.hpp"

#include <array>
#include <map>
#include <memory>

namespace fg {

// The whole jackpot display as one text for the driver, over its thirteen positions.
class JackpotDisplay final : public Group {
public:
    std::array<std::shared_ptr<Text>, 13> positions;
    std::optional<std::string> shown_text() const override;
};

// The level badge's white box, as a share of the machine's width.
constexpr double level_badge_width = 0.11;

struct MachineView {
    // The machine keeps the art's proportions: W is its width, at most the screen's, and it
    // stands centred, `left` from the screen's left edge. H is the screen's height.
    double W = 0, H = 0;
    double left = 0;
    double y0 = 0;        // top of the lower section in the canvas
    double section_h = 0; // height of the lower section: the screen above the banner strip

    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Group> frame; // places the canvas across the screen
    std::shared_ptr<Group> canvas;
    std::shared_ptr<Group> blur_layer;
    std::shared_ptr<Group> lower;
    std::shared_ptr<Group> cells_layer; // beneath the panel picture
    std::shared_ptr<Group> upper;

    std::array<std::shared_ptr<SheetImage>, 9> cells;
    std::array<std::array<std::shared_ptr<SheetImage>, 6>, 3> blur;
    std::array<std::shared_ptr<LineShape>, 5> strokes;
    // A glowing frame on each cell, lit while a winning line through it flashes.
    std::array<std::shared_ptr<RectShape>, 9> highlights;
    // Markers by name: "middle", "top", "bottom", "halfabove", "halfbelow" with "left"/"right".
    std::map<std::string, std::shared_ptr<Image>> markers;

    std::shared_ptr<Text> win, credit, lines, bet;
    std::shared_ptr<Image> levelbar;
    double levelbar_width = 0;
    OutlinedText levelbadge;
    std::shared_ptr<Group> levelbadge_group;

    std::shared_ptr<Button> payline, store, spin, betmax, options, back;
    std::array<std::shared_ptr<Image>, 4> covers; // payline, store, spin, bet max

    std::shared_ptr<Image> wheel, multiwheel, ring, pin, paytable, paytablex;
    std::shared_ptr<JackpotDisplay> jackpot;

    std::shared_ptr<Group> dialog;
    std::shared_ptr<Image> bonusspin;
    std::shared_ptr<Group> celebration_layer;

    std::shared_ptr<const ImageSheet> symbols;
    std::shared_ptr<const ImageSheet> blurred_symbols; // for the blur strips

    // Canvas y of a height given as a fraction of the lower section's height.
    double section_y(double fraction) const { return y0 + fraction * section_h; }
    double cell_x(int reel) const;
};

MachineView build_machine_view(Game& game, Group& view);

// Fills the nine cells from a draw; they keep their places.
void set_cells(MachineView& view, const reels::ResultCells& cells);

} // namespace fg
