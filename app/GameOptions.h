#ifndef RONDIVALE_APP_GAMEOPTIONS_H
#define RONDIVALE_APP_GAMEOPTIONS_H

#include <iostream>
#include <optional>
#include <string>

// The game's command line. Without options the game starts as always, with the logos; the
// options play maps a player made:
//   --map FILE    straight into play on FILE, again and again
//   --area AREA   the area FILE is played in (village, cave, desert, mountain, town)
//   --maps DIR    the whole game, with the maps found in DIR in place of the game's own
//   --record RUN  the fastest run kept in RUN (a run of --map FILE, or of the whole game)
//   --replay RUN  the run in RUN watched, then the game ends
class GameOptions {
public:
    // Nothing when the game should start; otherwise the status to end with: 0 after --help,
    // 2 after a bad command line (the reason on `err`).
    std::optional<int> parse(int argc, char** argv, std::ostream& out = std::cout,
                             std::ostream& err = std::cerr);

    // Relative paths of maps taken from `folder` (where the player started the installed
    // game's launcher, which changes into the player's own game folder before it starts the
    // game: it passes the folder in RONDIVALE_START_DIR). Nothing changes for an empty folder.
    void resolveAgainst(const std::string& folder);

    std::string mapFile;
    std::string mapsFolder;
    std::string area;
    std::string recordFile;
    std::string replayFile;
};

#endif
