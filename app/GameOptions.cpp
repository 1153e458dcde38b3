/*
 * Reads the game's command line into the four path fields and the area, then refuses combinations
 * that cannot work together. parse gives the option table to tools::CommandLine, which fills each
 * field as its option appears; only after that are leftover operands and option pairings checked.
 * resolveAgainst runs after parse and rewrites the relative paths that parse filled so they lie
 * under a given folder.
 */
#include "app/GameOptions.h"

#include "tools/options/CommandLine.h"

#include <filesystem>

std::optional<int> GameOptions::parse(int argc, char** argv, std::ostream& out, std::ostream& err) {
    tools::CommandLine line(
        "rondivale", "[--map FILE [--area AREA]] [--maps DIR] [--record RUN | --replay RUN]",
        "Without options the game starts from its logos; the options play maps you made.");
    line.text("map", "FILE", "play FILE at once, and again from its start at its exit", mapFile);
    line.text("area", "AREA",
              "FILE's area: village, cave (default), desert, mountain or town", area);
    line.text("maps", "DIR", "the whole game with DIR's maps in place of the game's own",
              mapsFolder);
    line.text("record", "RUN",
              "keep the fastest run in RUN (of --map FILE, or from New to the credits)",
              recordFile);
    line.text("replay", "RUN", "watch the run in RUN (with --map FILE for a map's run), then stop",
              replayFile);
    // A status from the command line itself (such as after --help) ends parsing here, before any
    // of the checks below.
    if (const std::optional<int> status = line.parse(argc, argv, out, err)) return status;
    if (!line.operands().empty())
        return line.refuse("'" + line.operands().front() +
                               "' is not an option; a map is played with --map FILE", err);
    // The checks run in this order, so the first one that fails gives the message: "--area cave
    // --replay r.run" without --map reports "--area goes with --map FILE", not the replay message.
    if (!area.empty() && mapFile.empty()) return line.refuse("--area goes with --map FILE", err);
    if (!recordFile.empty() && !replayFile.empty())
        return line.refuse("--record and --replay do not go together", err);
    if (!area.empty() && !replayFile.empty())
        return line.refuse("--area is not needed with --replay: the run knows its map's place", err);
    return std::nullopt;
}

void GameOptions::resolveAgainst(const std::string& folder) {
    if (folder.empty()) return;
    // area is not in this list because it names an area, not a path.
    for (std::string* path : {&mapFile, &mapsFolder, &recordFile, &replayFile}) {
        // Absolute and empty paths stay as they are. With folder "games" and mapFile "m.map",
        // mapFile becomes "games/m.map".
        if (!path->empty() && std::filesystem::path(*path).is_relative())
            *path = (std::filesystem::path(folder) / *path).string();
    }
}
