/*
 * Throws coins from above the view to points scattered around a target. Each emit call draws a
 * direction and a distance, puts a Sprite into the caller's group and gives it two drivers in the
 * engine's loop: a frame callback that steps its animation and a transition that moves it. The
 * transition's end stops the first and removes the coin. All coins share the sheet made in the
 * constructor.
 */
#include "machine/coin_emitter.hpp"

#include <cmath>

namespace fg {

emitterLib::emitterLib(Game& game, double radius_range, double thickness_, double particle_duration,
                       double init_alpha, double end_alpha, std::string particle_image, double particle_width,
                       double particle_height)
    : radiusRange(radius_range), thickness(thickness_), particleDuration(particle_duration), initAlpha(init_alpha),
      endAlpha(end_alpha), particleImage(std::move(particle_image)), particleImageWidth(particle_width),
      particleImageHeight(particle_height), m_game(game),
      m_coins(std::make_shared<ImageSheet>(ImageSheet::grid("images/coinsheet.png", 46, 46, 10, 10)))
{
}

std::unique_ptr<emitterLib> createEmitter(Game& game, double radius_range, double thickness, double particle_duration,
                                          double init_alpha, double end_alpha, std::string particle_image,
                                          double particle_width, double particle_height)
{
    return std::make_unique<emitterLib>(game, radius_range, thickness, particle_duration, init_alpha, end_alpha,
                                        std::move(particle_image), particle_width, particle_height);
}

Vec emitterLib::VecFromAngleFixed(double angle_degrees, double length)
{
    // The added 90 degrees make angle 0 point straight down the screen: cos gives 0 and sin gives
    // 1, so the result is (0, length).
    const double radians = (angle_degrees + 90.0) * M_PI / 180.0;
    return {std::cos(radians) * length, std::sin(radians) * length};
}

void emitterLib::emit(Group& group, double x, double y)
{
    // Leaving before the draws keeps the random sequence untouched while inactive.
    if (!isactive)
        return;
    RandomSource& random = m_game.engine.random();
    const int angle = random.uniform(0, 359);
    // The distance varies by 30 percent either way: a radiusRange of 90 gives 63 to 117.
    const int length = random.uniform(static_cast<int>(std::lround(radiusRange - 0.3 * radiusRange)),
                                      static_cast<int>(std::lround(radiusRange + 0.3 * radiusRange)));
    const Vec offset = VecFromAngleFixed(angle, length);
    std::vector<int> frames(10);
    for (int i = 0; i < 10; ++i)
        frames[static_cast<std::size_t>(i)] = i + 1;
    // Both sides are taken from the width, which keeps the coin square.
    auto coin = group.insert(std::make_shared<Sprite>(m_coins, std::vector<Sprite::Sequence>{{"coinanim", frames, 50, true}},
                                                      46.0 / 535 * m_game._W, 46.0 / 535 * m_game._W));
    coin->x = m_game._W / 2;
    coin->y = -0.2 * m_game._H;
    coin->rotation = angle;
    coin->play();
    auto& loop = m_game.engine.loop();
    // The weak pointer keeps this callback from holding the coin alive. Each call steps the
    // animation by a fixed sixtieth of a second, whatever time has really passed.
    auto animation = loop.frame_callbacks().add([weak = std::weak_ptr<Sprite>(coin)] {
        if (auto c = weak.lock())
            c->step(1000.0 / 60);
    });
    loop.transitions().add(coin,
                           {{[coin = coin.get()] { return coin->x; }, [coin = coin.get()](double v) { coin->x = v; }, x + offset.x},
                            {[coin = coin.get()] { return coin->y; }, [coin = coin.get()](double v) { coin->y = v; }, y + offset.y}},
                           {.time = static_cast<std::int64_t>(particleDuration),
                            .ease = Ease::out_quad,
                            .on_complete = [weak = std::weak_ptr<Sprite>(coin), animation]() mutable {
                                // The frame callback was added to the loop on its own, so it has
                                // to be removed here or it would go on running after the coin has
                                // left its group.
                                animation.remove();
                                if (auto c = weak.lock())
                                    c->remove_self();
                            }});
}

} // namespace fg
