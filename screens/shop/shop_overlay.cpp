#include "screens/shop/shop_overlay.hpp"

#include "app/advertising/advertising.hpp"
#include "screens/shop/shop_panel.hpp"

namespace fg {

namespace {
const std::string overlay_sound = "sounds/overlay.mp3";
const std::string video_provider = "vungle";
} // namespace

// The texts are made from the level just read, so that the credits offered are the
// credits a completed video pays.
ShopOverlay::ShopOverlay(Game& game) : m_game(game)
{
    m_game.stores.load_playerscores();
    reload_boosts();
    m_offers = shop_offers(m_game.stores.playerscores.level);
}

// A load recomputes each boost's remaining time from its finish time and the clock.
void ShopOverlay::reload_boosts()
{
    m_game.stores.load_upgradetime();
    m_game.stores.load_luckytime();
}

void ShopOverlay::save_boosts()
{
    m_game.stores.save_upgradetime();
    m_game.stores.save_luckytime();
}

void ShopOverlay::create(Group& view)
{
    reload_boosts();
    ShopControls controls = build_shop_panel(view, m_game.engine.text_measure(), m_game._W, m_game._H, m_offers);
    for (std::size_t row = 0; row < controls.free.size(); ++row)
        controls.free[row]->on_release = [this, adbonus = m_offers[row].adbonus] { on_free(adbonus); };
    controls.close->on_release = [this] { on_close(); };
}

void ShopOverlay::show(Phase phase)
{
    if (phase != Phase::will)
        return;
    m_game.engine.services().ads->set_current(video_provider);
    // Reading the length loads the sound, so the close plays it without a wait.
    m_game.engine.audio().length_ms(overlay_sound);
    reload_boosts();
}

// The button stays enabled: every press starts a new video for the row's reward.
void ShopOverlay::on_free(const std::string& adbonus)
{
    m_game.adbonus = adbonus;
    m_game.video_awaited = true;
    m_game.engine.services().ads->show("interstitial", {{"isAutoRotation", false}});
}

void ShopOverlay::on_close()
{
    m_game.engine.services().ads->set_current(banner_provider(m_game.engine));
    if (m_game.stores.gamesettings.SoundFX)
        m_game.engine.audio().play(overlay_sound);
    m_game.engine.scenes().hide_overlay();
}

void ShopOverlay::hide(Phase phase)
{
    if (phase != Phase::will)
        return;
    // The shop can also go without its close button (another overlay or scene takes its
    // place); the video provider must not keep the banner.
    AdsService& ads = *m_game.engine.services().ads;
    if (ads.current() == video_provider)
        ads.set_current(banner_provider(m_game.engine));
    save_boosts();
}

void ShopOverlay::destroy() { save_boosts(); }

} // namespace fg
