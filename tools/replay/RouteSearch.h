#ifndef RONDIVALE_TOOLS_REPLAY_ROUTESEARCH_H
#define RONDIVALE_TOOLS_REPLAY_ROUTESEARCH_H

// The auto-player: a beam search over short chunks of keys that takes the hero from where it
// stands to the map's exit (on the last map: through the boss scene to the credits). Every
// branch is played by the real game from a snapshot, so a route it finds is a route the game
// plays; branches in which the hero dies are dropped.

#include "tools/replay/Session.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace replay {

struct SearchOptions {
    int beamWidth = 160;   // branches kept after each chunk
    int perCell = 3;       // of which at most this many with the hero in the same 16 px cell
    int chunkFrames = 4;   // frames per chunk of keys
    int patience = 150;    // chunks without a better branch before giving up
    int maxChunks = 6000;
    bool verbose = false;  // progress lines on standard error
};

struct SearchResult {
    bool found = false;
    int startMap = 0;
    int endMap = 0;
    std::vector<unsigned> frames;  // the keys of every frame, from the start to the goal
    std::map<int, std::string> notes;  // by frame: the dialogue lines the hero stops to read
    std::string message;           // why it gave up
    int bestX = 0;                 // where the best branch stood when it gave up, px
    int bestY = 0;
    // The cells where branches died, most deaths first: where the map is hard.
    std::vector<std::pair<std::pair<int, int>, int>> deathCells;
};

// The distance still to go, in pixels of path through the map's free cells, from the exit
// (or the boss) to every cell; climbing costs more than walking or falling. The search scores
// by it, so routes that double back or go down (the second cave) are followed like any other.
class DistanceField {
public:
    void build();
    // At a level position, smoothly between cell centres.
    double at(int px, int py) const;
    int columns() const { return cols; }
    int rowCount() const { return rows; }
    double cell(int column, int row) const;

    static constexpr double Unreachable = 1.0e6;

private:
    int cols = 0;
    int rows = 0;
    std::vector<double> dist;
};

SearchResult searchRoute(Session& session, const SearchOptions& options);

}  // namespace replay

#endif
