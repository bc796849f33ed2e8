// Pictures from files, frames of image sheets and animated sprites.
#pragma once
#include "platform/display/display_object.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fg {

// A picture drawn at a size in content units; the renderer picks the file variant.
class Image : public DisplayObject {
public:
    Image(std::string path, double width, double height) : path(std::move(path)) { set_size(width, height); }
    std::string path;

protected:
    void draw_self(Painter& painter, const Affine& world, double alpha) override;
};

// An image sheet: one picture with numbered frames (from 1), each a rectangle of the
// picture in 1x pixel coordinates.
struct ImageSheet {
    std::string path;
    std::vector<Rect> frames;
    // Where the frames came from; drawn as a missing picture when a frame is unknown.
    std::string table;
    const Rect* frame(int number) const
    {
        return number >= 1 && number <= frame_count() ? &frames[static_cast<std::size_t>(number - 1)] : nullptr;
    }
    int frame_count() const { return static_cast<int>(frames.size()); }
    // Reads a frame table: [{"frame":1,"x":..,"y":..,"width":..,"height":..}, ...]. A table
    // that is missing or damaged gives a sheet without frames, whose images show the
    // placeholder of a missing picture.
    static ImageSheet load(const std::string& path, const std::string& table_file);
    // Frames of equal size laid out left to right, top to bottom.
    static ImageSheet grid(const std::string& path, double frame_width, double frame_height, int count, int columns);
};

// One frame of a sheet, drawn in a box of the given size.
class SheetImage : public DisplayObject {
public:
    SheetImage(std::shared_ptr<const ImageSheet> sheet, int frame, double width, double height);
    std::shared_ptr<const ImageSheet> sheet;
    int frame;

protected:
    void draw_self(Painter& painter, const Affine& world, double alpha) override;
};

// A sheet image with named looping sequences, stepped by its owner's frame callback.
class Sprite final : public SheetImage {
public:
    struct Sequence {
        std::string name;
        std::vector<int> frames;
        double frame_ms = 100;
        bool loop = true;
    };
    Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<Sequence> sequences, double width, double height);
    void set_sequence(const std::string& name);
    void play() { m_playing = true; }
    void pause() { m_playing = false; }
    bool playing() const { return m_playing; }
    // Advances the animation by `ms` of game time.
    void step(double ms);
    const std::string& sequence() const { return m_sequences.at(m_current).name; }

private:
    std::vector<Sequence> m_sequences;
    std::size_t m_current = 0;
    double m_elapsed = 0;
    bool m_playing = false;
};

} // namespace fg
