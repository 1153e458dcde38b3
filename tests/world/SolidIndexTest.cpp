#include "Flow.h"
#include "Support.h"
#include "objects/SolidWatch.h"
#include "core/KeyScript.h"
#include "tools/replay/Session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using replay::KeyLeft;
using replay::KeyRight;
using replay::KeySpace;
using replay::Session;

constexpr int PlayFrames = 300;      // frames played on every map
constexpr int ScriptedFrames = 150;  // of which the first ones run right and jump
constexpr int MeanKeyRun = 6;        // frames a random choice of keys is held on average

// The reference: the plain scans of the whole solid list that the index must agree with.
bool plainIsFree(int px, int py) {
    for (const GameObject* s : level.getSolids())
        if (s->x <= px && px < s->right() && s->y <= py && py < s->bottom()) return false;
    return true;
}

void plainCollide(GameObject& mover) {
    const std::vector<GameObject*>& solids = level.getSolids();
    std::vector<const GameObject*> touched;
    for (const GameObject* s : solids) {
        if (mover.overlaps(*s)) touched.push_back(s);
        for (const GameObject* t : touched) {
            if (!mover.overlaps(*t)) continue;
            const int a = t->right() - mover.x;
            const int b = mover.right() - t->x;
            const int dx = b < a ? -b : a;
            const int e = t->bottom() - mover.y;
            const int f = mover.bottom() - t->y;
            const int dy = f < e ? -f : e;
            if (std::abs(dx) >= std::abs(dy)) {
                if (dy != 0) mover.vy = 0.0f;
                mover.y += dy;
            } else {
                if (dx != 0) mover.vx = 0.0f;
                mover.x += dx;
            }
        }
    }
}

// Checks every probe and push-out of the game against the plain scans while it is installed.
class CheckedAgainstPlainScan : public SolidWatch {
public:
    CheckedAgainstPlainScan() { level.setSolidWatch(this); }
    ~CheckedAgainstPlainScan() override { level.setSolidWatch(nullptr); }

    void probed(int px, int py, bool free) override {
        ++probes;
        if (free != plainIsFree(px, py) && mismatches.size() < 10)
            mismatches.push_back("isFree(" + std::to_string(px) + ", " + std::to_string(py) +
                                 ") said " + (free ? "free" : "solid"));
    }
    void pushedOut(const GameObject& mover, int fromX, int fromY, float fromVx,
                   float fromVy) override {
        ++pushOuts;
        GameObject plain(fromX, fromY, mover.getImage(), mover.getFrameWidth());
        plain.vx = fromVx;
        plain.vy = fromVy;
        plainCollide(plain);
        if ((plain.x != mover.x || plain.y != mover.y || plain.vx != mover.vx ||
             plain.vy != mover.vy) && mismatches.size() < 10) {
            std::ostringstream why;
            why << "collide from (" << fromX << ", " << fromY << ") v (" << fromVx << ", " << fromVy
                << "): index (" << mover.x << ", " << mover.y << ") v (" << mover.vx << ", "
                << mover.vy << "), plain (" << plain.x << ", " << plain.y << ") v (" << plain.vx
                << ", " << plain.vy << ")";
            mismatches.push_back(why.str());
        }
    }

    long probes = 0;
    long pushOuts = 0;
    std::vector<std::string> mismatches;
};

// The play screen drawn from the current state with culling on or off.
std::vector<Uint32> drawnPlayScreen(bool culling) {
    level.setCulling(culling);
    SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0, 19, 127));
    level.draw();
    dialogBox.draw();
    level.setCulling(true);
    std::vector<Uint32> pixels;
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) +
                                                            y * screen->pitch);
        pixels.insert(pixels.end(), row, row + screen->w);
    }
    SDL_UnlockSurface(screen);
    return pixels;
}

// A map of 30 rows like the benchmark's: ground with steps and pits, walls, enemies, hazards.
std::string scaleMap(int columns) {
    std::ostringstream out;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < columns; ++column) {
            int code = 0;
            if (row >= 26) code = (column % 37 == 20) ? 0 : 6;
            if (row == 25 && column % 23 == 11) code = 6;
            if (row == 25 && column % 29 == 5) code = 22;
            if (row == 25 && column % 31 == 7) code = 24;
            if (row == 1 && column % 41 == 13) code = 20;
            if (row == 0) code = 6;
            if (row == 24 && column == 2) code = 1;
            out << (code < 10 ? "0" : "") << code << ' ';
        }
        out << '\n';
    }
    return out.str();
}

// A jumble of every kind of object, mostly solids (cracking ice and bosses among them), over
// a floor, with the hero near the start: heaps of solids to be wedged between.
std::string jumbleMap(int columns, unsigned seed) {
    std::mt19937 random(seed);
    std::ostringstream out;
    const int codes[] = {2, 5, 6, 12, 26, 27, 32, 33, 35, 39, 39, 39, 44, 45, 20, 21, 22, 34, 36, 43};
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < columns; ++column) {
            int code = 0;
            if (row >= 18) code = 6;
            else if (row == 16 && column == 3) code = 1;
            else if (row > 2 && !(row >= 14 && column < 8) && random() % 3 == 0)
                code = codes[random() % (sizeof codes / sizeof codes[0])];
            out << (code < 10 ? "0" : "") << code << ' ';
        }
        out << '\n';
    }
    return out.str();
}

struct PlayCase {
    const char* name;
    int map;              // a map of the game, or -1 for a generated one
    std::string (*make)();  // the generated map's text
};

std::string scale2047() { return scaleMap(2047); }
std::string jumble() { return jumbleMap(120, 4242); }

class IndexAgainstPlainScan : public ::testing::TestWithParam<PlayCase> {};

// The hero runs and jumps, then holds random keys; the walkers, bats, boulders, whirlwinds,
// squares, cracks and the boss do what they do. Every probe and push-out on the way must be
// answered as the plain scan answers it, and every frame must look the same when the objects
// outside the view are drawn too.
TEST_P(IndexAgainstPlainScan, EveryProbeAndPushOutAndEveryFrameAgree) {
    const PlayCase& c = GetParam();
    test::OwnWorkingDir cwd(std::string("index-") + c.name);
    Session session(11);
    session.startOnRunningSdl();
    int map = c.map;
    if (map < 0) {
        const std::string path = cwd.path() + "/generated.map";
        test::writeFile(path, c.make());
        level.addMap(path, Background());
        map = level.getMapCount() - 1;
    }
    session.enterMap(map);
    CheckedAgainstPlainScan check;
    std::mt19937 random(static_cast<unsigned>(map) * 7919u + 17u);
    unsigned keys = 0;
    int differentFrames = 0;
    for (int f = 0; f < PlayFrames; ++f) {
        if (f < ScriptedFrames) {
            const int phase = f % 40;
            keys = phase < 32 ? (KeyRight | (phase >= 12 && phase < 16 ? KeySpace : 0u)) : 0u;
        } else if (random() % MeanKeyRun == 0) {
            const unsigned choices[] = {0u, KeyLeft, KeyRight, KeySpace, KeyLeft | KeySpace,
                                        KeyRight | KeySpace};
            keys = choices[random() % 6];
        }
        session.frame(keys, false);
        if (game.state != Play || !level.isLoaded()) continue;
        if (drawnPlayScreen(true) != drawnPlayScreen(false)) ++differentFrames;
    }
    EXPECT_EQ(differentFrames, 0);
    EXPECT_TRUE(check.mismatches.empty()) << check.mismatches.front();
    EXPECT_GT(check.probes, PlayFrames);  // the hero probes the ground every frame
    EXPECT_GT(check.pushOuts, 0);
    session.shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Maps, IndexAgainstPlainScan,
    ::testing::Values(PlayCase{"village", 0, nullptr}, PlayCase{"cave1", 1, nullptr},
                      PlayCase{"cave2", 2, nullptr}, PlayCase{"cave3", 3, nullptr},
                      PlayCase{"cave4", 4, nullptr}, PlayCase{"cave5", 5, nullptr},
                      PlayCase{"cave6", 6, nullptr}, PlayCase{"desert1", 7, nullptr},
                      PlayCase{"desert2", 8, nullptr}, PlayCase{"desert3", 9, nullptr},
                      PlayCase{"desert4", 10, nullptr}, PlayCase{"desert5", 11, nullptr},
                      PlayCase{"mountain1", 12, nullptr}, PlayCase{"mountain2", 13, nullptr},
                      PlayCase{"mountain3", 14, nullptr}, PlayCase{"mountain4", 15, nullptr},
                      PlayCase{"mountain5", 16, nullptr}, PlayCase{"vevevozarid", 17, nullptr},
                      PlayCase{"generatedWidest", -1, scale2047},
                      PlayCase{"generatedJumble", -1, jumble}),
    [](const auto& info) { return std::string(info.param.name); });

// Hand-made heaps of solids of every size, some fixed and some free to move (moved after the
// index was built), probed and pushed out of from everywhere, inside the level and outside it.
TEST(SolidIndex, RandomHeapsAgreeWithThePlainScan) {
    std::mt19937 random(99);
    std::map<int, Image> pictures;  // by width * 100 + height
    auto picture = [&](int w, int h) {
        if (w == 0 || h == 0) return Image();  // a picture that failed to load
        Image& p = pictures[w * 100 + h];
        if (p.isEmpty()) p = test::makeImage(w, h);
        return p;
    };
    const int sizes[] = {0, 5, 16, 16, 16, 24, 32, 48};
    auto size = [&] { return sizes[random() % (sizeof sizes / sizeof sizes[0])]; };
    CheckedAgainstPlainScan check;
    for (int heap = 0; heap < 300; ++heap) {
        const int width = 32 + static_cast<int>(random() % 200);
        const int height = 32 + static_cast<int>(random() % 200);
        test::LevelBuilder builder(width, height);
        std::vector<GameObject*> loose;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            const int x = static_cast<int>(random() % (width + 64)) - 32;
            const int y = static_cast<int>(random() % (height + 64)) - 32;
            auto* solid = new GameObject(x, y, picture(size(), size()));
            solid->depth = static_cast<int>(random() % 3) - 1;
            const bool fixed = random() % 4 != 0;
            level.addObject(solid, true, fixed);
            if (!fixed) loose.push_back(solid);
        }
        builder.finish();
        level.solidIndex();  // built now, before the loose solids move
        for (GameObject* s : loose) {
            s->x += static_cast<int>(random() % 41) - 20;
            s->y += static_cast<int>(random() % 41) - 20;
        }
        for (int probe = 0; probe < 40; ++probe) {
            GameObject asker(0, 0, picture(16, 16));
            asker.isFree(static_cast<int>(random() % (width + 80)) - 40,
                         static_cast<int>(random() % (height + 80)) - 40);
            GameObject mover(static_cast<int>(random() % (width + 80)) - 40,
                             static_cast<int>(random() % (height + 80)) - 40,
                             picture(size(), size()));
            mover.vx = 3.0f;
            mover.vy = -2.0f;
            mover.collide();
        }
    }
    EXPECT_TRUE(check.mismatches.empty()) << check.mismatches.front();
    EXPECT_EQ(check.pushOuts, 300 * 40);
}

// Heaps in which the mover is wedged and pushed round a loop of places from one solid to the
// next, found by comparing dense random heaps with the plain scan: the push-out must end where
// the plain scan ends (given here too, so that the reference itself is pinned).
struct Box {
    int x, y, w, h;
};
struct WedgedHeap {
    int moverW, moverH, moverX, moverY;
    std::vector<Box> solids;
    int endX, endY;
};

TEST(SolidIndex, WedgedHeapsEndWhereThePlainScanEnds) {
    const WedgedHeap heaps[] = {
        {23, 45, 29, -10,
         {{22, -15, 26, 26}, {53, -7, 13, 21}, {70, 4, 37, 11}, {13, 76, 20, 47}, {97, 73, 3, 12},
          {62, 58, 10, 1}},
         30, -10},
        {46, 48, 89, 8,
         {{119, 6, 31, 28}, {67, 10, 16, 30}, {54, 42, 48, 37}, {62, -2, 44, 10}, {-14, 13, 17, 37}},
         83, 8},
    };
    for (const WedgedHeap& heap : heaps) {
        test::LevelBuilder builder(160, 160);
        for (const Box& r : heap.solids)
            level.addObject(new GameObject(r.x, r.y, test::makeImage(r.w, r.h)), true, true);
        builder.finish();
        CheckedAgainstPlainScan check;
        GameObject mover(heap.moverX, heap.moverY, test::makeImage(heap.moverW, heap.moverH));
        mover.vx = 3.0f;
        mover.vy = -2.0f;
        mover.collide();
        EXPECT_TRUE(check.mismatches.empty()) << check.mismatches.front();
        EXPECT_EQ(mover.x, heap.endX);
        EXPECT_EQ(mover.y, heap.endY);
    }
}

}  // namespace
