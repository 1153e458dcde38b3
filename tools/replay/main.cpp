// rondivale-replay: plays a key script through the real game without a window, or searches
// for the keys that get the hero through a map. See tools/README.md.

#include "app/Globals.h"
#include "app/LeakSuppressions.h"
#include "objects/Orbo.h"
#include "tools/options/CommandLine.h"
#include "core/KeyScript.h"
#include "tools/replay/PngWriter.h"
#include "tools/replay/RouteSearch.h"
#include "tools/replay/Session.h"
#include "world/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace replay;

constexpr int DeathCellsShown = 8;  // hardest cells listed when a search reports
constexpr int MaxSearchSetting = 1000000;  // upper bound of the search's numbers on the command line

// Settings read from the command line; startMap stays -1 unless --map is given, and a negative
// value means play starts from the splash screen.
struct ReplayOptions {
    std::string script;
    unsigned seed = 1;
    std::string workdir;
    std::string shotsDir;
    bool noShots = false;
    bool watch = false;
    bool quiet = false;
    bool search = false;
    bool seedOnce = false;
    int startMap = -1;
    std::string out;
    SearchOptions searchOptions;
};

// Reads the command line into `o`; nothing when the replay should go on, else the status to
// end with.
std::optional<int> parseArgs(int argc, char** argv, ReplayOptions& o) {
    tools::CommandLine line("rondivale-replay", "[options] [SCRIPT]",
                            "plays SCRIPT (see core/KeyScript.h) through the game without a window");
    SearchOptions& s = o.searchOptions;
    line.number("seed", "N", "random seed (default 1)", 0u, UINT_MAX, o.seed);
    line.text("workdir", "DIR", "folder to play in, for save.sav (default: a temporary one)", o.workdir);
    line.text("shots-dir", "DIR", "where shot files go (default: the current folder)", o.shotsDir);
    line.flag("no-shots", "skip the shot commands", o.noShots);
    line.flag("watch", "show the game in a window at its own speed", o.watch);
    line.flag("quiet", "print only failures and the summary", o.quiet);
    line.flag("seed-once", "seed the generator once, as the game: at start-up and on entering --map N",
              o.seedOnce);
    line.flag("search", "then search keys that take the hero to the next map", o.search);
    // main enters this map only when --search is also given, but --map on its own is enough for
    // parseArgs to accept a missing SCRIPT.
    line.number("map", "N", "start on map N instead of the splash screen (searches)", 0, INT_MAX, o.startMap);
    line.text("out", "FILE", "write the keys found there instead of standard output", o.out);
    line.number("beam", "N", "search: branches kept after each chunk (default 160)", 1, MaxSearchSetting,
                s.beamWidth);
    line.number("per-cell", "N", "search: of which at most N in one 16 px cell (default 3)", 1, MaxSearchSetting,
                s.perCell);
    line.number("chunk", "N", "search: frames per chunk of keys (default 4)", 1, MaxSearchSetting, s.chunkFrames);
    line.number("patience", "N", "search: chunks without progress before giving up (default 150)", 1,
                MaxSearchSetting, s.patience);
    line.flag("verbose", "search: progress lines on standard error", s.verbose);
    // Any status the parser returns ends the run with that status, before any operand is looked
    // at.
    if (const std::optional<int> status = line.parse(argc, argv)) return status;
    const std::vector<std::string>& words = line.operands();
    if (words.size() > 1) return line.refuse("one SCRIPT at most, not '" + words[0] + "' and '" + words[1] + "'");
    if (words.empty() && o.startMap < 0) return line.refuse("give a SCRIPT, or --search --map N");
    if (!words.empty()) o.script = words[0];
    return std::nullopt;
}

// Falls back to "." when getcwd fails, for example on a path longer than the 4096-byte buffer.
std::string currentDir() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

// A path starting with '/' is kept as it is; any other is joined to base, so "shots/a.png" with
// base "/home/p" gives "/home/p/shots/a.png".
std::string absolute(const std::string& path, const std::string& base) {
    return !path.empty() && path[0] == '/' ? path : base + "/" + path;
}

// Creates every missing folder on the way to a file.
void makeParents(const std::string& file) {
    // The search starts at index 1 so the leading '/' of an absolute path is not tried as an empty
    // folder name; for "/a/b/c.png" it creates "/a" and then "/a/b", never c.png itself. mkdir
    // failures, such as a folder that already exists, are ignored.
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        mkdir(file.substr(0, slash).c_str(), 0755);
}

// The folder the game runs in: res/ leads to the project's resources and save.sav starts
// absent, so a replay never reads or leaves a save in the project.
class PlayFolder {
public:
    // A temporary folder is made under TMPDIR, or /tmp when that is unset or empty; a given folder
    // is created if missing, and a failure there is not checked. After the chdir every relative
    // path resolves inside this folder, which is why main makes the script, shot and output paths
    // absolute against the project first.
    bool enter(const std::string& wanted, const std::string& project) {
        if (wanted.empty()) {
            const char* base = std::getenv("TMPDIR");
            std::string pattern = std::string(base && *base ? base : "/tmp") + "/rondivale-replay-XXXXXX";
            if (!mkdtemp(pattern.data())) return false;
            dir = pattern;
            temporary = true;
        } else {
            dir = wanted;
            mkdir(dir.c_str(), 0755);
        }
        const std::string link = dir + "/res";
        struct stat info;
        // The link is made only when nothing exists at that path yet, so an existing link or
        // folder named res in a reused workdir is kept.
        if (lstat(link.c_str(), &info) != 0 &&
            symlink((project + "/res").c_str(), link.c_str()) != 0)
            return false;
        std::remove((dir + "/save.sav").c_str());
        return chdir(dir.c_str()) == 0;
    }
    // Returns to the project first and then cleans up only a temporary folder: the save, its .tmp
    // file and the res link (the link itself, not the project's resources), then rmdir, which
    // succeeds only if nothing else was left there. A folder given with --workdir keeps its files.
    void leave(const std::string& project) {
        if (chdir(project.c_str()) != 0) std::perror("chdir");
        if (!temporary) return;
        std::remove((dir + "/save.sav").c_str());
        std::remove((dir + "/save.sav.tmp").c_str());
        std::remove((dir + "/res").c_str());
        rmdir(dir.c_str());
    }

private:
    std::string dir;
    bool temporary = false;
};

// Reads the first line of the save in the current folder (the play folder), or "none" when it
// cannot be opened; check compares it with the expected text.
std::string savedValue() {
    std::ifstream in(SaveFileName);
    if (!in) return "none";
    std::string first;
    std::getline(in, first);
    return first;
}

// "0-9 9 10-17" lists 0 to 9, then 9, then 10 to 17.
bool parseMapList(const std::string& text, std::vector<int>& maps) {
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        // The dash is looked for from index 1, so a leading minus sign is read as part of a number
        // rather than as a range.
        const std::size_t dash = word.find('-', 1);
        char* end = nullptr;
        const long first = std::strtol(word.c_str(), &end, 10);
        if (dash == std::string::npos) {
            // A single number must be the whole word: "7" adds 7, while "7x" fails.
            if (*end) return false;
            maps.push_back(static_cast<int>(first));
            continue;
        }
        const long last = std::strtol(word.c_str() + dash + 1, &end, 10);
        // "3-5" adds 3, 4 and 5; "5-3" fails because last is less than first. Values are appended
        // to whatever maps already holds.
        if (*end || last < first) return false;
        for (long m = first; m <= last; ++m) maps.push_back(static_cast<int>(m));
    }
    return true;
}

std::string joined(const std::vector<int>& values) {
    std::string s;
    for (int v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

// Empty when the expectation holds, otherwise what was found instead.
std::string check(const Session& session, const Command& c) {
    const Tracker& t = session.tracker();
    const std::string value = c.text;
    if (c.what == "state") {
        // An unknown screen name is reported as such rather than as a mismatch.
        if (stateFromName(value) < 0) return "no screen is called " + value;
        return game.state == stateFromName(value) ? "" : std::string("the screen is ") + stateName(game.state);
    }
    if (c.what == "map") {
        return level.getCurrentMap() == std::atoi(value.c_str())
                   ? "" : "the map is " + std::to_string(level.getCurrentMap());
    }
    if (c.what == "maps") {
        std::vector<int> wanted;
        if (!parseMapList(value, wanted)) return "cannot read the map list";
        return t.mapsEntered == wanted ? "" : "the maps entered are " + joined(t.mapsEntered);
    }
    if (c.what == "deaths") {
        return t.deaths == std::atoi(value.c_str()) ? "" : "the deaths are " + std::to_string(t.deaths);
    }
    if (c.what == "line") {
        // Holds only while the dialogue box is visible and showing exactly that line number.
        if (dialogBox.isVisible() && dialogBox.getCurrent() == std::atoi(value.c_str())) return "";
        return dialogBox.isVisible() ? "the line on screen is " + std::to_string(dialogBox.getCurrent())
                                     : std::string("no line is on screen");
    }
    const std::string saved = savedValue();
    return saved == value ? "" : "save.sav holds " + saved;
}

// failures counts shots that could not be written and expectations that did not hold; stopped is
// set when the game ended before the script did.
struct Outcome {
    int failures = 0;
    bool stopped = false;
};

// Commands run in script order. A failed shot or expectation is counted and printed with its
// script line, and the script goes on.
Outcome runScript(Session& session, const Script& script, const ReplayOptions& o, const std::string& shotsBase) {
    Outcome outcome;
    for (const Command& c : script.commands) {
        // game.running is checked before each command and before each held frame, so a script that
        // quits the game stops at the frame where it ended.
        if (!game.running) {
            std::printf("the game ended at frame %d, before line %d of the script\n",
                        session.frameNumber(), c.line);
            outcome.stopped = true;
            break;
        }
        switch (c.kind) {
            case Command::Hold:
                // Frames are drawn so that a Shot after them writes the screen as it now is.
                for (int f = 0; f < c.frames && game.running; ++f) session.frame(c.keys, true);
                break;
            case Command::Shot:
                if (!o.noShots) {
                    // Shot paths are resolved against shotsBase, because the process is now inside
                    // the play folder.
                    const std::string path = absolute(c.text, shotsBase);
                    makeParents(path);
                    if (!png::writeSurface(screen, path)) {
                        std::printf("line %d: could not write %s\n", c.line, path.c_str());
                        ++outcome.failures;
                    } else if (!o.quiet) {
                        std::printf("frame %d: shot %s\n", session.frameNumber(), path.c_str());
                    }
                }
                break;
            case Command::Say:
                if (!o.quiet) std::printf("frame %d: %s\n", session.frameNumber(), c.text.c_str());
                break;
            case Command::Expect: {
                const std::string found = check(session, c);
                if (!found.empty()) {
                    std::printf("line %d: expect %s %s failed at frame %d: %s\n", c.line,
                                c.what.c_str(), c.text.c_str(), session.frameNumber(), found.c_str());
                    ++outcome.failures;
                }
                break;
            }
        }
    }
    return outcome;
}

// Needs the Play screen and a hero; the map and start frame are recorded before searchRoute so the
// report and the check afterwards refer to where the search began.
int runSearch(Session& session, const ReplayOptions& o) {
    const int map = level.getCurrentMap();
    const int startFrame = session.frameNumber();
    if (game.state != Play || !level.getPlayer()) {
        std::printf("search: the game is not playing a map (screen %s)\n", stateName(game.state));
        return 1;
    }
    const Orbo* hero = level.getPlayer();
    std::printf("search: map %d %s from x %d, y %d at frame %d\n", map, mapName(map).c_str(),
                hero->x, hero->y, startFrame);
    std::fflush(stdout);
    const SearchResult result = searchRoute(session, o.searchOptions);
    // Lists at most DeathCellsShown entries, in the order the search returned them.
    for (std::size_t i = 0; i < result.deathCells.size() && i < DeathCellsShown; ++i) {
        const auto& [cell, count] = result.deathCells[i];
        std::printf("search: %d branches died at cell %d,%d\n", count, cell.first, cell.second);
    }
    // The keys are made into lines before the result is checked, so a failed search prints the
    // best branch's keys as well.
    std::vector<std::string> lines = keyLines(result.frames, result.notes);
    if (!result.found) {
        std::printf("search: failed on map %d %s: %s; the best branch got to x %d, y %d (cell %d,%d)\n",
                    map, mapName(map).c_str(), result.message.c_str(), result.bestX, result.bestY,
                    result.bestX / 16, result.bestY / 16);
        for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
        return 1;
    }
    // Played once more from the same start, as a script would play it.
    for (unsigned keys : result.frames) session.frame(keys, false);
    // Reaching the credits counts as getting through the last map; otherwise the map number must
    // have changed.
    const bool done = game.state == Credits || level.getCurrentMap() != map;
    std::printf("search: map %d %s: %zu frames, then %s\n", map, mapName(map).c_str(),
                result.frames.size(),
                game.state == Credits ? "the credits" : ("map " + std::to_string(level.getCurrentMap())).c_str());
    if (!done) {
        std::printf("search: the keys found do not play back the same way\n");
        return 1;
    }
    std::string text = "# map " + std::to_string(map) + " " + mapName(map) + ": " +
                       std::to_string(result.frames.size()) + " frames, found by rondivale-replay --search\n";
    for (const std::string& line : lines) text += line + "\n";
    if (o.out.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        // The file is opened for appending, so several searches written to one file accumulate; a
        // failed write gives status 1.
        std::ofstream out(o.out, std::ios::app);
        out << text;
        if (!out) return 1;
    }
    return 0;
}

}  // namespace

// Exits with 2 for setup errors (arguments, script, play folder, start-up, map number), 1 when an
// expectation, shot or search failed, and 0 otherwise.
int main(int argc, char** argv) {
    ReplayOptions o;
    if (const std::optional<int> status = parseArgs(argc, argv, o)) return *status;
    const std::string project = currentDir();
    Script script;
    if (!o.script.empty()) {
        // The script is read before the play folder is entered, while relative paths still resolve
        // against the project.
        if (!loadScript(absolute(o.script, project), script)) {
            std::fprintf(stderr, "rondivale-replay: cannot read %s\n", o.script.c_str());
            return 2;
        }
        for (const std::string& error : script.errors) std::printf("%s: %s\n", o.script.c_str(), error.c_str());
        // Any script error stops the run before the game starts.
        if (!script.errors.empty()) return 2;
    }
    if (!o.out.empty()) o.out = absolute(o.out, project);
    const std::string shotsBase = o.shotsDir.empty() ? project : absolute(o.shotsDir, project);

    PlayFolder folder;
    if (!folder.enter(o.workdir, project)) {
        std::fprintf(stderr, "rondivale-replay: cannot prepare the play folder: %s\n", std::strerror(errno));
        return 2;
    }
    int status = 0;
    {
        Session session(o.seed, o.seedOnce ? Seeding::Once : Seeding::EveryFrame);
        if (!o.quiet) session.log = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
        std::string error;
        if (!session.start(o.watch, error)) {
            std::fprintf(stderr, "rondivale-replay: %s\n", error.c_str());
            folder.leave(project);
            return 2;
        }
        // The number of maps is known once the game has started.
        if (o.startMap >= level.getMapCount()) {
            std::fprintf(stderr, "rondivale-replay: there is no map %d (the maps are 0 to %d)\n", o.startMap,
                         level.getMapCount() - 1);
            session.shutdown();
            folder.leave(project);
            return 2;
        }
        // With only --search --map given the script is empty and this returns at once, leaving the
        // game on its first screen until enterMap.
        const Outcome outcome = runScript(session, script, o, shotsBase);
        if (outcome.failures > 0) status = 1;
        if (o.search) {
            if (o.startMap >= 0) session.enterMap(o.startMap);
            // The log is cleared so that the search's many replays of the map print no lines.
            session.log = nullptr;
            if (runSearch(session, o) != 0) status = 1;
        }
        const Tracker& t = session.tracker();
        std::printf("maps entered: %s\n", joined(t.mapsEntered).c_str());
        std::printf("deaths: %d\n", t.deaths);
        std::printf("final: screen %s, map %d, frame %d\n", stateName(game.state), level.getCurrentMap(),
                    session.frameNumber());
        std::printf("%s\n", status == 0 ? "replay: every expectation held" : "replay: FAILED");
        session.shutdown();
    }
    folder.leave(project);
    return status;
}
