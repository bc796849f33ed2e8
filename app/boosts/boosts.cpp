/*
 * Runs two countdowns, each resting on a finish time in the stores; the remaining seconds kept
 * beside it decide whether the boost counts as active. build() must come first, since it creates
 * the indicators and timers that the other methods use without checking. grantBoost sets or
 * extends the finish time, saves it and resumes the timer. tick then measures what is left and, at
 * the end, clears both values, saves, hides the indicator and pauses its timer.
 */
#include "app/boosts/boosts.hpp"

#include "app/boosts/countdown_text.hpp"
#include "app/stores/file_exists.hpp"

namespace fg {

namespace {
// The side slots stand apart, each clear of the other and mostly of the title between them.
constexpr double side_slot_offset = 0.21;
constexpr BoostKind both[] = {BoostKind::double_payouts, BoostKind::lucky_odds};
BoostKind other(BoostKind kind)
{
    return kind == BoostKind::double_payouts ? BoostKind::lucky_odds : BoostKind::double_payouts;
}
// build() looks for these files by name, so they have to agree with the documents that m_stores
// loads and saves for the same kind.
const char* document_of(BoostKind kind)
{
    return kind == BoostKind::double_payouts ? "upgradetime.json" : "luckytime.json";
}
} // namespace

Boosts::Boosts(Engine& engine, Stores& stores, double W, double H) : m_engine(engine), m_stores(stores), m_W(W), m_H(H)
{
}

// The value as the last load, grant or tick left it, not a fresh reading of the clock. active()
// rests on it, so a boost counts as active until a tick clears it.
std::int64_t Boosts::remaining(BoostKind kind) const
{
    return kind == BoostKind::double_payouts ? m_stores.upgradetime.doubleremainingtime
                                             : m_stores.luckytime.luckyremainingtime;
}

// Returns a reference into the stores so that callers can assign or add in place; the change
// reaches the document only with save().
std::int64_t& Boosts::finish_time(BoostKind kind)
{
    return kind == BoostKind::double_payouts ? m_stores.upgradetime.doublefinishtime
                                             : m_stores.luckytime.luckyfinishtime;
}

void Boosts::set_remaining(BoostKind kind, std::int64_t seconds)
{
    (kind == BoostKind::double_payouts ? m_stores.upgradetime.doubleremainingtime
                                       : m_stores.luckytime.luckyremainingtime) = seconds;
}

void Boosts::save(BoostKind kind)
{
    if (kind == BoostKind::double_payouts)
        m_stores.save_upgradetime();
    else
        m_stores.save_luckytime();
}

void Boosts::load(BoostKind kind)
{
    if (kind == BoostKind::double_payouts)
        m_stores.load_upgradetime();
    else
        m_stores.load_luckytime();
}

void Boosts::build_indicator(BoostKind kind)
{
    const bool doubling = kind == BoostKind::double_payouts;
    Indicator& ind = indicator(kind);
    ind.group = m_engine.stage().globals().insert(std::make_shared<Group>());
    ind.group->id = doubling ? "doublegroup" : "luckygroup";
    ind.frame = ind.group->insert(std::make_shared<Image>("images/gold_frame.png", 0.2 * m_W, 0.09375 * m_H));
    ind.frame->id = doubling ? "doublebonusbg" : "luckybonusbg";
    const double icon_h = 0.056 * m_H;
    // icon_h comes first to keep the width in floating point: 26 / 19 by itself would be an
    // integer division and give 1.
    ind.icon = ind.group->insert(
        std::make_shared<Image>(doubling ? "images/tinywin.png" : "images/lucky.png", icon_h * 26 / 19, icon_h));
    ind.icon->id = doubling ? "doublebonusicon" : "luckybonusicon";
    ind.text = ind.group->insert(
        std::make_shared<Text>(m_engine.text_measure(), "", FontSpec{"MyriadPro-Semibold", 0.04 * m_W}));
    ind.text->id = doubling ? "doublebonustxt" : "luckybonustxt";
    // Half the frame's height of 0.09375 * m_H: on an area 320 high, 15 against 30.
    for (DisplayObject* o : {static_cast<DisplayObject*>(ind.frame.get()), static_cast<DisplayObject*>(ind.icon.get()),
                             static_cast<DisplayObject*>(ind.text.get())})
        o->y = 0.046875 * m_H;
    place(kind, 0.5 * m_W);
    set_shown(kind, false);
}

// Moves the parts and leaves the group where it is. On an area of 480 by 320 with c = 240, the
// icon goes to 206.4 and the text to 252.
void Boosts::place(BoostKind kind, double c)
{
    Indicator& ind = indicator(kind);
    ind.frame->x = c;
    ind.icon->x = c - 0.07 * m_W;
    ind.text->x = c + 0.0375 * m_H;
}

void Boosts::set_shown(BoostKind kind, bool shown)
{
    Indicator& ind = indicator(kind);
    const double a = shown ? 1 : 0;
    ind.group->alpha = ind.frame->alpha = ind.icon->alpha = ind.text->alpha = a;
}

void Boosts::apply_placement()
{
    if (active(BoostKind::double_payouts) && active(BoostKind::lucky_odds)) {
        // Double payouts go to the right and lucky odds to the left: at a width of 480 the centres
        // are 340.8 and 139.2.
        place(BoostKind::double_payouts, (0.5 + side_slot_offset) * m_W);
        place(BoostKind::lucky_odds, (0.5 - side_slot_offset) * m_W);
        return;
    }
    for (BoostKind kind : both)
        place(kind, 0.5 * m_W);
}

void Boosts::build()
{
    for (BoostKind kind : both)
        load(kind);
    for (BoostKind kind : both)
        build_indicator(kind);
    for (BoostKind kind : both) {
        const bool from_document = fileExists(document_of(kind), m_stores.documents_directory());
        load(kind);
        // Without a file the text stays empty until a tick or a grant writes to it.
        if (from_document)
            indicator(kind).text->set_text(countdown_text(remaining(kind)));
    }
    // The callbacks hold `this`, so the object must stay at its address for as long as the timers
    // can fire.
    for (BoostKind kind : both)
        indicator(kind).timer = m_engine.loop().timers().add(1000, [this, kind](int) { tick(kind); }, Timers::forever);
    // This goes by the remaining seconds that load() left. The first tick measures against the
    // clock and ends a boost whose finish time has already passed.
    for (BoostKind kind : both) {
        if (remaining(kind) < 1) {
            set_shown(kind, false);
        } else {
            set_shown(kind, true);
            indicator(kind).timer.resume();
        }
    }
}

void Boosts::grantBoost(BoostKind kind, std::int64_t seconds)
{
    // Only the boost being granted is certain to be showing afterwards, so the state of the other
    // one decides between side slots and centre.
    if (active(other(kind))) {
        place(BoostKind::double_payouts, (0.5 + side_slot_offset) * m_W);
        place(BoostKind::lucky_odds, (0.5 - side_slot_offset) * m_W);
    } else {
        place(kind, 0.5 * m_W);
    }
    Indicator& ind = indicator(kind);
    if (active(kind)) {
        // Extends from the old finish time and not from now: with 100 seconds left, a grant of 300
        // leaves 400.
        finish_time(kind) += seconds;
        save(kind);
        set_shown(kind, true);
    } else {
        set_shown(kind, true);
        ind.text->set_text("-:--:--");
        // Counts from the clock because tick() leaves an ended boost with a finish time of 0,
        // which is no base to extend from.
        finish_time(kind) = m_engine.clock().now() + seconds;
        // Only the sign matters: the next tick puts the true remainder here.
        set_remaining(kind, 150);
        save(kind);
    }
    ind.timer.resume();
}

void Boosts::tick(BoostKind kind)
{
    Indicator& ind = indicator(kind);
    // Measured against the clock instead of counted down by one, so late or missed ticks do not
    // lengthen the boost.
    const std::int64_t left = finish_time(kind) - m_engine.clock().now();
    set_remaining(kind, left);
    ind.text->set_text(countdown_text(left));
    ind.text->alpha = 1;
    if (left >= 1)
        return;
    ind.text->set_text("");
    // Both values are zeroed before the save, so the stored document no longer describes a running
    // boost.
    finish_time(kind) = 0;
    set_remaining(kind, 0);
    save(kind);
    set_shown(kind, false);
    // With this boost over, at most one is still showing, and a single indicator belongs in the
    // centre.
    for (BoostKind k : both)
        place(k, 0.5 * m_W);
    ind.timer.pause();
}

} // namespace fg
