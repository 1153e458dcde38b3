/*
 * Writes and reads the text file of a recorded run and computes the fingerprints stored in it.
 * write lays out the header lines in a fixed order, followed by the key script from
 * replay::keyLines. read demands the same order, skipping blank and '#' lines, then hands the
 * remaining text to replay::parseScript and expands every hold into one key mask per frame. All
 * three fingerprints feed 32-bit values, byte by byte, into one 64-bit FNV-1a hash and print it as
 * sixteen lowercase hex digits, the form read checks for.
 */
#include "world/RunFile.h"

#include "core/KeyScript.h"
#include "objects/GameObject.h"
#include "world/Level.h"
#include "world/RunTime.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef RONDIVALE_VERSION
#define RONDIVALE_VERSION "?"
#endif

namespace {
// The first word of every run; read refuses any file whose first line is not this word followed by
// one number.
constexpr const char* Magic = "rondivale-run";
// A run longer than this is a damaged file, not a game: a day of play.
constexpr long MostFrames = 24L * 60 * 60 * 1000 / 33;
// Checked before opening, so a huge file is refused without being read into memory.
constexpr std::uintmax_t LargestFile = 64u * 1024 * 1024;  // bytes
constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

// Each byte is XORed in before the multiply, which is FNV-1a's order. Values wider than 32 bits
// lose their high bits to the cast.
void mix(std::uint64_t& hash, long value) {
    // The value's four bytes, lowest first, so the fingerprint is the same on every machine.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        hash ^= (bits >> shift) & 0xffu;
        hash *= FnvPrime;
    }
}

// The size goes in first, so a 2x3 map and a 3x2 map with the same codes differ.
void mixMap(std::uint64_t& hash, const MapFile& map) {
    mix(hash, map.columns);
    mix(hash, map.rows);
    for (int code : map.codes) mix(hash, code);
}

std::string hex(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Digits only, at most `most` (long is 32 bits on Windows: read as 64 bits first).
template <typename Number>
bool readNumber(const std::string& word, Number& value, unsigned long long most) {
    // Allowing at most ten digits keeps read below 10^10, far from overflowing unsigned long long,
    // before the bound is checked; "007" passes, while "+7" and "" do not.
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long long read = 0;
    for (char digit : word) read = read * 10 + static_cast<unsigned long long>(digit - '0');
    if (read > most) return false;
    value = static_cast<Number>(read);
    return true;
}
}  // namespace

std::string mapFingerprint(const MapFile& map) {
    std::uint64_t hash = FnvOffset;
    mixMap(hash, map);
    return hex(hash);
}

// The hash runs on across the maps without restarting, so swapping two maps changes the result.
std::string mapsFingerprint(const std::vector<MapFile>& maps) {
    std::uint64_t hash = FnvOffset;
    for (const MapFile& map : maps) mixMap(hash, map);
    return hex(hash);
}

std::string levelFingerprint(const Level& level) {
    std::uint64_t hash = FnvOffset;
    // The object count goes in first, so a level that lost an object differs even when the
    // remaining positions line up.
    mix(hash, static_cast<long>(level.getObjects().size()));
    for (const GameObject* object : level.getObjects()) {
        mix(hash, object->x);
        mix(hash, object->y);
    }
    return hex(hash);
}

std::string RunFile::describe() const {
    return (wholeGame ? std::string("the game") : mapName) + " in " + describeRun(playFrames, deaths);
}

bool RunFile::write(const std::string& path, std::string& error) const {
    std::ostringstream text;
    // The header lines go out in exactly the order that read's Fields array expects; the '#' line
    // is skipped on reading.
    text << Magic << ' ' << Format << '\n';
    text << "# " << describe() << " (Rondivale " << RONDIVALE_VERSION << ")\n";
    if (wholeGame) text << "game\n";
    else text << "map " << place << ' ' << mapName << '\n';
    text << "fingerprint " << fingerprint << '\n';
    text << "seed " << seed << '\n';
    text << "before " << replay::keyNames(before) << '\n';
    text << "time " << playFrames << ' ' << deaths << '\n';
    text << "end " << end << '\n';
    text << "frames " << frames.size() << '\n';
    for (const std::string& line : replay::keyLines(frames)) text << line << '\n';

    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = temporary + ": cannot write it (" + std::strerror(errno) + ")";
            return false;
        }
        out << text.str();
        // Closing flushes the buffer, so the stream is tested after close to catch a write that
        // failed late, such as on a full disk.
        out.close();
        if (!out) {
            error = temporary + ": the run did not reach the disk whole";
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
#ifdef _WIN32
        // Windows refuses to rename onto an existing file; the old run has to go first.
        std::remove(path.c_str());
        if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
#endif
        error = path + ": cannot put the run in place (" + std::strerror(errno) + ")";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool RunFile::read(const std::string& path, RunFile& run, std::string& error) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
        error = path + ": no such run file";
        return false;
    }
    if (std::filesystem::file_size(path, failed) > LargestFile) {
        error = path + ": far too large for a run";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open it (" + std::strerror(errno) + ")";
        return false;
    }
    std::string line;
    int number = 0;
    // Reports the current value of number, so each caller first sets number to the file line at
    // fault.
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    ++number;
    if (!std::getline(in, line)) {
        error = path + ": empty; a run starts with \"" + Magic + " 1\"";
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    {
        std::istringstream words(line);
        std::string magic, format, extra;
        long long version = 0;
        // Exactly two words are required: the magic word and a run format number of at most
        // 1000000.
        if (!(words >> magic >> format) || magic != Magic || (words >> extra) ||
            !readNumber(format, version, 1000000)) {
            error = path + ": not a run of Rondivale (its first line is not \"" + Magic + " " +
                    std::to_string(Format) + "\")";
            return false;
        }
        if (version > Format) {
            error = path + ": made by a newer Rondivale (run format " + format +
                    "; this game reads format " + std::to_string(Format) +
                    " and older): watch it with the newer game";
            return false;
        }
        // Format 0 passes the number check but is refused here.
        if (version < 1) return fail("run format " + format + " does not exist");
    }

    // The header, in its order; then the keys.
    RunFile read;
    const char* const Fields[] = {"map", "fingerprint", "seed", "before", "time", "end", "frames"};
    long frameCount = 0;
    for (const char* field : Fields) {
        // Blank lines and '#' lines are skipped before every header line, not only the first, and
        // each one still advances number.
        do {
            ++number;
            if (!std::getline(in, line)) return fail(std::string("the run ends before its ") + field + " line");
            if (!line.empty() && line.back() == '\r') line.pop_back();
        } while (line.empty() || line[0] == '#');
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        const std::string want = field;
        long long value = 0;
        if (want == "map") {
            // The bare word "game" marks a whole-game run, leaving place at -1 and mapName empty.
            if (key == "game" && rest.empty()) {
                read.wholeGame = true;
                continue;
            }
            if (key != "map" || rest.size() < 2 || !readNumber(rest[0], value, 1000))
                return fail("\"map PLACE NAME\" or \"game\" expected");
            read.place = static_cast<int>(value);
            // The name is taken from the raw line past the place, so inner spaces survive: "map 3
            // my level.map" gives place 3 and the name "my level.map".
            const std::size_t name = line.find(rest[1], line.find(rest[0]) + rest[0].size());
            read.mapName = line.substr(name);
            continue;
        }
        if (key != want) return fail("\"" + want + "\" expected here");
        if (want == "fingerprint" || want == "end") {
            if (rest.size() != 1 || rest[0].size() != 16 ||
                rest[0].find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail("a fingerprint is sixteen hex digits");
            (want == "end" ? read.end : read.fingerprint) = rest[0];
        } else if (want == "seed") {
            if (rest.size() != 1 || !readNumber(rest[0], value, 4294967295ull))
                return fail("a seed is one number");
            // The bound 4294967295 lets every 32-bit seed through, and the cast to unsigned loses
            // nothing where unsigned is 32 bits.
            read.seed = static_cast<unsigned>(value);
        } else if (want == "before") {
            // The key list is wrapped as a one-frame hold so that the key script's parser names
            // the keys; substr(6) starts at the blank after "before".
            const replay::Script keys = replay::parseScript("hold " + line.substr(6) + " 1");
            // No word, or a lone "-", means no keys, which leaves before at 0.
            if (rest.empty() || (rest.size() == 1 && rest[0] == "-")) continue;
            if (!keys.errors.empty() || keys.commands.size() != 1)
                return fail("unknown keys in \"" + line + "\"");
            read.before = keys.commands[0].keys;
        } else if (want == "time") {
            long long deaths = 0;
            // Both numbers are capped at MostFrames, about 2.6 million, which also keeps deaths
            // within int.
            if (rest.size() != 2 || !readNumber(rest[0], read.playFrames, MostFrames) ||
                !readNumber(rest[1], deaths, MostFrames))
                return fail("\"time FRAMES DEATHS\" expected");
            read.deaths = static_cast<int>(deaths);
        } else if (want == "frames") {
            if (rest.size() != 1 || !readNumber(rest[0], frameCount, MostFrames))
                return fail("\"frames N\" expected");
        }
    }
    // number now holds the line of "frames", so script line N is file line keysFrom + N.
    const int keysFrom = number;
    std::ostringstream restOfFile;
    restOfFile << in.rdbuf();
    const replay::Script script = replay::parseScript(restOfFile.str());
    if (!script.errors.empty()) {
        // "line N: ..." counts from the first key line.
        const std::string& first = script.errors.front();
        // Skips the five characters of "line " to read N. The reason is whatever follows the first
        // colon and its blank.
        const long inScript = std::atol(first.c_str() + 5);
        number = keysFrom + static_cast<int>(inScript);
        return fail(first.substr(first.find(':') + 2));
    }
    for (const replay::Command& command : script.commands) {
        number = keysFrom + command.line;
        if (command.kind != replay::Command::Hold) return fail("a run holds only hold and wait lines");
        // Checked before inserting, so frames never grows past the announced count, which is
        // itself bounded by MostFrames.
        if (static_cast<long>(read.frames.size()) + command.frames > frameCount)
            return fail("more frames of keys than the " + std::to_string(frameCount) + " announced");
        // A hold of n frames becomes n copies of its key mask, one per frame.
        read.frames.insert(read.frames.end(), static_cast<std::size_t>(command.frames), command.keys);
    }
    // Fewer key frames than announced means the file was cut short; the message names the whole
    // file rather than a line.
    if (static_cast<long>(read.frames.size()) != frameCount) {
        error = path + ": cut short: " + std::to_string(read.frames.size()) + " frames of keys, " +
                std::to_string(frameCount) + " announced";
        return false;
    }
    if (!read.wholeGame && read.mapName.empty()) return fail("the map has no name");
    run = std::move(read);
    return true;
}
