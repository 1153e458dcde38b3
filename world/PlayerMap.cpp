/*
 * Checks a player's map text in one pass over the whole file, building a MapFile in a local copy
 * and handing it over only after every row, every code and the single hero have passed. Rows are
 * cut at line feeds. The first row fixes the width every later row must match. The first fault
 * found ends the read with a message located by at().
 */
#include "world/PlayerMap.h"

#include "world/ObjectFactory.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Cells start at characters 0, 3, 6 and so on, so cell n's field begins at n * CharsPerCell.
constexpr int CharsPerCell = 3;  // the code in two characters and a blank
// Codes 46 to 99 are well-formed digits, yet this bound refuses them.
constexpr int HighestCode = 45;

// Builds the "FILE:LINE:COLUMN: reason" form, with line and column counted from 1.
std::string at(const std::string& path, int line, int column, const std::string& reason) {
    std::ostringstream out;
    out << path << ':' << line << ':' << column << ": " << reason;
    return out.str();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The code of the two characters of a field, or -1 when they are not one.
int fieldCode(char first, char second) {
    // The second character must always be a digit: " 7" and "07" both give 7, while "7 " gives -1.
    if (!isDigit(second)) return -1;
    if (first == ' ') return second - '0';
    if (!isDigit(first)) return -1;
    return (first - '0') * 10 + (second - '0');
}

// Printable ASCII is quoted, as 'x'. Anything else, such as a tab, is shown as its byte value,
// "byte 9", so the message stays one readable line.
std::string shown(char c) {
    if (c >= 0x20 && c < 0x7f) return std::string("'") + c + "'";
    std::ostringstream out;
    out << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    return out.str();
}

}  // namespace

bool readPlayerMap(const std::string& path, MapFile& map, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open it (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    // An empty file is refused here, because the loop below would read no row and report only the
    // missing hero.
    if (text.empty()) {
        error = path + ": the file is empty; a map has at least one row of cells";
        return false;
    }

    MapFile read;
    int heroLine = 0;
    int heroColumn = 0;
    std::size_t start = 0;
    int lineNumber = 0;
    // A final line feed ends the loop with start equal to the size, so one trailing newline adds
    // no empty row; two of them do.
    while (start < text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The carriage return is stripped before the emptiness check, so a line holding only "\r"
        // still counts as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            error = at(path, lineNumber, 1, "an empty line; every line is a row of cells");
            return false;
        }
        if (lineNumber > MapFile::MaxCells) {
            error = at(path, lineNumber, 1, "more than " + std::to_string(MapFile::MaxCells) +
                                                " rows; a level holds at most that many");
            return false;
        }
        const int length = static_cast<int>(line.size());
        // Rounds up, so a last cell that lacks its blank still counts: "01 02" is five characters
        // and two cells, and the second cell then fails the blank check below.
        const int cells = (length + CharsPerCell - 1) / CharsPerCell;
        // The first row sets the width that every later row must match exactly, neither more nor
        // fewer cells.
        if (lineNumber == 1) {
            if (cells > MapFile::MaxCells) {
                error = at(path, 1, 1, "more than " + std::to_string(MapFile::MaxCells) +
                                           " cells in a row; a level holds at most that many");
                return false;
            }
            read.columns = cells;
        }
        for (int cell = 0; cell < cells; ++cell) {
            const int column = cell * CharsPerCell;  // 0-based character of the field
            if (cell >= read.columns) {
                error = at(path, lineNumber, column + 1,
                           "this row has more cells than the first row (" +
                               std::to_string(read.columns) + ")");
                return false;
            }
            if (column + 1 >= length) {
                error = at(path, lineNumber, column + 1,
                           "a cell cut short; every cell is a two-character code and a blank");
                return false;
            }
            const int code = fieldCode(line[column], line[column + 1]);
            if (code < 0) {
                // When the first character is a digit or a blank, the second is at fault;
                // otherwise the first is. The reported column is chosen by comparing the picked
                // character with the first one.
                const char bad = isDigit(line[column]) || line[column] == ' ' ? line[column + 1]
                                                                              : line[column];
                const int badColumn = bad == line[column] ? column + 1 : column + 2;
                error = at(path, lineNumber, badColumn,
                           shown(bad) + " where a cell's code belongs (two digits, such as 07)");
                return false;
            }
            if (code > HighestCode) {
                error = at(path, lineNumber, column + 1,
                           "unknown code " + std::to_string(code) + "; the codes are 00 to " +
                               std::to_string(HighestCode));
                return false;
            }
            if (column + 2 >= length) {
                error = at(path, lineNumber, column + 3,
                           "the blank after the row's last cell is missing");
                return false;
            }
            if (line[column + 2] != ' ') {
                error = at(path, lineNumber, column + 3,
                           shown(line[column + 2]) + " where the blank after a cell belongs");
                return false;
            }
            // heroLine stays 0 until a hero is seen, and it works as a flag because line numbers
            // start at 1.
            if (code == HeroCode) {
                if (heroLine) {
                    error = at(path, lineNumber, column + 1,
                               "a second hero (code 01; the first is at line " +
                                   std::to_string(heroLine) + ", column " +
                                   std::to_string(heroColumn) + "); a map has one start");
                    return false;
                }
                heroLine = lineNumber;
                heroColumn = column + 1;
            }
            read.codes.push_back(code);
        }
        // A short row is reported at the character just past its end.
        if (cells < read.columns) {
            error = at(path, lineNumber, length + 1,
                       "this row has " + std::to_string(cells) + " cells, the first row " +
                           std::to_string(read.columns));
            return false;
        }
        ++read.rows;
    }
    if (!heroLine) {
        error = path + ": no hero (code 01); a map needs the place where the hero starts";
        return false;
    }
    map = std::move(read);
    return true;
}
