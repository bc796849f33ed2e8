// The coin emitter of the celebrations: each coin flies from above the top of the screen
// to a point near the one it is aimed at, turning as it goes, and is removed on landing.
#pragma once
#include "app/game.hpp"
#include "platform/display/image.hpp"

#include <memory>
#include <string>

namespace fg {

struct Vec {
    double x = 0;
    double y = 0;
};

class emitterLib {
public:
    emitterLib(Game& game, double radius_range, double thickness, double particle_duration, double init_alpha,
               double end_alpha, std::string particle_image, double particle_width, double particle_height);

    // Throws one coin into `group` towards (x, y), if the emitter is active.
    void emit(Group& group, double x, double y);
    void Activate() { isactive = true; }
    void Deactivate() { isactive = false; }
    void Destroy() { Deactivate(); }
    static Vec VecFromAngleFixed(double angle_degrees, double length);

    double radiusRange;
    double thickness;
    double particleDuration;
    double initAlpha;
    double endAlpha;
    std::string particleImage;
    double particleImageWidth;
    double particleImageHeight;
    bool isactive = true;

private:
    Game& m_game;
    std::shared_ptr<const ImageSheet> m_coins;
};

std::unique_ptr<emitterLib> createEmitter(Game& game, double radius_range, double thickness, double particle_duration,
                                          double init_alpha, double end_alpha, std::string particle_image,
                                          double particle_width, double particle_height);

} // namespace fg
