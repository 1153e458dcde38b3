#include "world/MapFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

namespace {

constexpr int CharsPerCell = 3;        // a two-character code and its blank
constexpr std::size_t BufferSize = 65536;  // bytes read from the file at a time
// The longest first line that still gives MaxCells columns, plus a carriage return before its
// line feed. Counting stops beyond it, so a huge first line is never walked to its end.
constexpr long LongestFirstLine = CharsPerCell * MapFile::MaxCells + 2 + 1;

// Reads a file byte by byte through a buffer of fixed size, whatever the file holds.
class ByteReader {
public:
    explicit ByteReader(std::FILE* file) : file(file), buffer(BufferSize) {}

    // The next byte without taking it, or EOF.
    int peek() {
        if (position == end && !refill()) return EOF;
        return buffer[position];
    }
    void skip() { ++position; }
    int next() {
        const int c = peek();
        if (c != EOF) skip();
        return c;
    }
    void rewind() {
        std::rewind(file);
        position = end = 0;
    }

private:
    bool refill() {
        position = 0;
        end = std::fread(buffer.data(), 1, buffer.size(), file);
        return end > 0;
    }

    std::FILE* file;
    std::vector<unsigned char> buffer;
    std::size_t position = 0;
    std::size_t end = 0;
};

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// One integer the way a formatted stream read takes it: white space skipped, an optional sign,
// then decimal digits up to the first other character, which is left for the next read. False
// at the end of the file, for a token that does not start with a number, and for a number
// outside the 32-bit range.
bool readInt(ByteReader& in, int& value) {
    int c = in.peek();
    while (isBlank(c)) {
        in.skip();
        c = in.peek();
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.skip();
        c = in.peek();
    }
    if (!isDigit(c)) return false;
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    while (isDigit(c)) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return false;
        in.skip();
        c = in.peek();
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

// The grid's size from the text layout: columns from the first line, rows from the number of
// lines. False when either exceeds what a level can hold.
bool measure(ByteReader& in, int& columns, int& rows) {
    long firstLine = 0;
    bool inFirstLine = true;
    long lineEnds = 0;
    int previous = EOF;
    for (int c = in.next(); c != EOF; c = in.next()) {
        if (c == '\n') {
            // A carriage return in front of a line feed belongs to the line end.
            if (inFirstLine && previous == '\r') --firstLine;
            inFirstLine = false;
            if (++lineEnds > MapFile::MaxCells) return false;
        } else if (inFirstLine) {
            if (++firstLine > LongestFirstLine) return false;
        }
        previous = c;
    }
    // A last line without a line end is still a line; a final line end starts none.
    const long lines = lineEnds + (previous != EOF && previous != '\n' ? 1 : 0);
    columns = static_cast<int>(firstLine / CharsPerCell);
    rows = static_cast<int>(lines);
    return columns <= MapFile::MaxCells && rows <= MapFile::MaxCells;
}

}  // namespace

MapFile MapFile::read(const std::string& path) {
    MapFile map;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return map;
    ByteReader in(file);
    int columns = 0;
    int rows = 0;
    if (measure(in, columns, rows)) {
        try {
            map.codes.assign(static_cast<std::size_t>(columns) * rows, 0);
            map.columns = columns;
            map.rows = rows;
            in.rewind();
            for (int& code : map.codes) {
                if (!readInt(in, code)) break;
            }
        } catch (const std::bad_alloc&) {
            map = MapFile();
        }
    }
    std::fclose(file);
    return map;
}

int MapFile::codeAt(int column, int row) const {
    if (column < 0 || column >= columns || row < 0 || row >= rows) return 0;
    return codes[static_cast<std::size_t>(row) * columns + column];
}
