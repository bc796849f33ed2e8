// Drawing only what changed must never leave a stale pixel: after every random change to a
// tree of pictures, shapes, texts, lines and clipped groups, the frame drawn by damaged
// rectangles equals the same frame drawn whole by a second screen. The first paints in
// bands on three threads, the second on one, so a band that draws other pixels than one
// thread would shows too. And a frame with no change is not drawn at all, while a small
// change damages a small part of it.
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/sdl/screen.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace fg {
namespace {

struct DamageTest : ::testing::Test {
    OutwardLog log;
    Stage stage;
    std::unique_ptr<Screen> damaged, whole;
    std::mt19937 random{20261224};

    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        damaged = screen_painting_with("3");
        whole = screen_painting_with("1");
    }
    std::unique_ptr<Screen> screen_painting_with(const char* threads)
    {
        const char* before = std::getenv("FG_PAINT_THREADS");
        const std::string kept = before ? before : "";
        setenv("FG_PAINT_THREADS", threads, 1);
        auto screen = std::make_unique<Screen>(true, 568, 320, content_area_for(568, 320), FG_SOURCE_DIR, log);
        if (before)
            setenv("FG_PAINT_THREADS", kept.c_str(), 1);
        else
            unsetenv("FG_PAINT_THREADS");
        return screen;
    }
    double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    std::shared_ptr<DisplayObject> make_object()
    {
        static const char* pictures[] = {"images/gold_frame.png", "images/tinywin.png", "images/lucky.png",
                                         "images/close.png", "images/but1.png"};
        std::shared_ptr<DisplayObject> o;
        switch (pick(4)) {
        case 0:
            o = std::make_shared<Image>(pictures[pick(5)], uniform(10, 120), uniform(10, 90));
            break;
        case 1: {
            auto r = std::make_shared<RectShape>(uniform(4, 150), uniform(4, 80), pick(2) ? uniform(0, 12) : 0);
            r->fill = pick(2) ? Fill{Color{uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0.3, 1)}}
                              : Fill{Color{1, 0.8, 0, 1}, Color{0.4, 0, 0.2, 1}};
            if (pick(3) == 0) {
                r->stroke = Color{1, 1, 1, 1};
                r->stroke_width = 2;
            }
            o = r;
            break;
        }
        case 2:
            o = std::make_shared<Text>(damaged->fonts(), "$ " + std::to_string(pick(100000)),
                                       FontSpec{"MyriadPro-Black", uniform(8, 30)},
                                       Fill{Color{1, 1, 0.6, 1}, Color{0.8, 0.5, 0, 1}});
            break;
        default:
            o = std::make_shared<LineShape>(std::vector<Point>{{0, 0}, {uniform(-80, 80), uniform(-60, 60)},
                                                               {uniform(-80, 80), uniform(-60, 60)}},
                                            uniform(1, 6), Color{uniform(0, 1), 1, uniform(0, 1), 1});
        }
        o->x = uniform(-20, 580);
        o->y = uniform(-20, 340);
        return o;
    }

    std::vector<Group*> groups()
    {
        std::vector<Group*> all;
        walk(stage.scenes(), [&](DisplayObject& o) {
            if (auto* g = dynamic_cast<Group*>(&o))
                all.push_back(g);
        });
        return all;
    }

    void change_something()
    {
        std::vector<DisplayObject*> objects;
        walk(stage.scenes(), [&](DisplayObject& o) {
            if (&o != &stage.scenes())
                objects.push_back(&o);
        });
        const auto all_groups = groups();
        Group& into = *all_groups[std::size_t(pick(int(all_groups.size())))];
        if (objects.empty() || pick(8) == 0) {
            into.insert_at(std::size_t(pick(int(into.num_children()) + 1)), make_object());
            return;
        }
        DisplayObject& o = *objects[std::size_t(pick(int(objects.size())))];
        switch (pick(10)) {
        case 0: o.x += uniform(-40, 40); o.y += uniform(-30, 30); break;
        case 1: o.x += uniform(-0.7, 0.7); break; // less than a pixel
        case 2: o.rotation = uniform(-180, 180); break;
        case 3: o.x_scale = o.y_scale = uniform(0.3, 2.5); break;
        case 4: o.alpha = pick(4) == 0 ? 0 : uniform(0.2, 1); break;
        case 5: o.visible = !o.visible; break;
        case 6:
            if (auto* text = dynamic_cast<Text*>(&o))
                text->set_text(std::to_string(pick(1000000)));
            else
                o.remove_self();
            break;
        case 7:
            if (o.parent())
                o.parent()->to_front(o);
            break;
        case 8:
            if (auto* g = dynamic_cast<Group*>(&o))
                g->clip = pick(2) ? std::optional<Rect>{} : Rect{uniform(-100, 0), uniform(-100, 0), uniform(50, 300), uniform(50, 200)};
            else
                o.remove_self();
            break;
        default: {
            auto group = std::make_shared<Group>();
            group->x = uniform(0, 400);
            group->y = uniform(0, 250);
            group->rotation = pick(3) == 0 ? uniform(-30, 30) : 0;
            if (pick(2))
                group->clip = Rect{0, 0, uniform(40, 250), uniform(40, 160)};
            for (int i = 0; i < 3; ++i)
                group->insert(make_object());
            into.insert(group);
        }
        }
    }

    static long long differing_pixels(SDL_Surface& a, SDL_Surface& b)
    {
        long long n = 0;
        for (int y = 0; y < a.h; ++y) {
            const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
            const auto* q = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
            for (int x = 0; x < a.w; ++x)
                n += p[x] != q[x];
        }
        return n;
    }
};

TEST_F(DamageTest, FramesDrawnByDamagedRectanglesEqualFramesDrawnWhole)
{
    for (int i = 0; i < 25; ++i)
        stage.scenes().insert(make_object());
    int partial = 0;
    for (int step = 0; step < 150; ++step) {
        for (int k = pick(3) + 1; k > 0; --k)
            change_something();
        damaged->render(stage);
        whole->invalidate();
        whole->render(stage);
        const long long area = 568ll * 320;
        long long damaged_area = 0;
        for (const SDL_Rect& r : damaged->damage())
            damaged_area += static_cast<long long>(r.w) * r.h;
        partial += damaged_area < area;
        auto a = damaged->capture(), b = whole->capture();
        ASSERT_EQ(differing_pixels(*a, *b), 0) << "after step " << step;
    }
    EXPECT_GT(partial, 75); // most changes were drawn in part
}

TEST_F(DamageTest, NoChangeDrawsNothingAndASmallChangeLittle)
{
    auto background = stage.scenes().insert(std::make_shared<Image>("images/background.png", 568, 320));
    background->x = 284;
    background->y = 160;
    auto coin = stage.scenes().insert(std::make_shared<Image>("images/lucky.png", 20, 20));
    coin->x = 100;
    coin->y = 100;
    EXPECT_TRUE(damaged->render(stage));
    EXPECT_FALSE(damaged->render(stage));
    EXPECT_FALSE(damaged->render(stage));
    coin->x = 110;
    coin->rotation = 10;
    EXPECT_TRUE(damaged->render(stage));
    long long damaged_area = 0;
    for (const SDL_Rect& r : damaged->damage())
        damaged_area += static_cast<long long>(r.w) * r.h;
    EXPECT_LE(damaged_area, 4 * 32 * 32 * 4); // the coin's old and new place, in tiles
    EXPECT_EQ(damaged->stats().drawn(), 2);
    EXPECT_EQ(damaged->stats().skipped(), 2);
}

// A picture wholly outside the frame is not decoded; one reaching into it by its edge is,
// and so is the first once it moves in.
TEST_F(DamageTest, APictureOutsideTheFrameIsNotDecodedUntilItComesIn)
{
    auto wheel = stage.scenes().insert(std::make_shared<Image>("images/wheel.png", 100, 100));
    wheel->x = 568 + 60;
    wheel->y = 160;
    auto coin = stage.scenes().insert(std::make_shared<Image>("images/lucky.png", 20, 20));
    coin->x = -8;
    coin->y = 100;
    damaged->render(stage);
    EXPECT_EQ(damaged->images().decoded(), 1u);
    wheel->x = 568 + 40;
    damaged->render(stage);
    EXPECT_EQ(damaged->images().decoded(), 2u);
}

// A backdrop that stays under a large picture turning each frame: the frames start from the
// kept backdrop, and still equal frames drawn whole from nothing, while a step of the
// backdrop changes now and then (the base is given up, then made again) and steps come and
// go above it.
TEST_F(DamageTest, FramesStartedFromTheKeptBackdropEqualFramesDrawnWhole)
{
    auto background = stage.scenes().insert(std::make_shared<Image>("images/background.png", 568, 320));
    background->x = 284;
    background->y = 160;
    for (int i = 0; i < 8; ++i)
        stage.scenes().insert(make_object());
    auto low = stage.scenes().children()[3];
    auto frame = stage.scenes().insert(std::make_shared<Image>("images/gold_frame.png", 500, 300));
    frame->x = 284;
    frame->y = 160;
    frame->alpha = 0.6;
    int from_base = 0;
    for (int step = 0; step < 40; ++step) {
        frame->rotation = 3.7 * step;
        if (step % 9 == 8)
            low->x += 13;
        if (step % 5 == 4)
            stage.scenes().insert(make_object());
        damaged->render(stage);
        whole->invalidate();
        whole->render(stage);
        from_base += damaged->steps_from_base() > 0;
        EXPECT_EQ(whole->steps_from_base(), 0u);
        auto a = damaged->capture(), b = whole->capture();
        ASSERT_EQ(differing_pixels(*a, *b), 0) << "after step " << step;
    }
    EXPECT_GT(from_base, 20);
}

} // namespace
} // namespace fg
