#include "tools/replay/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace png {

namespace {
constexpr int BytesPerPixel = 3;     // RGB, 8 bits each
constexpr int WindowSize = 32768;    // bytes: the farthest a deflate match may look back
constexpr int MinMatch = 3;          // bytes: shorter repeats are cheaper as literals
constexpr int MaxMatch = 258;        // bytes: the longest length deflate can code
constexpr int HashBits = 15;
constexpr int MaxChain = 48;         // candidates tried per position: speed against size
constexpr std::uint32_t AdlerModulus = 65521;

const int LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int DistanceBase[] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,
                            33,   49,   65,   97,   129,  193,   257,   385,   513,   769,
                            1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
const int DistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate packs bit fields from the least significant bit of each byte up; Huffman codes go
// in from their most significant bit.
class BitWriter {
public:
    explicit BitWriter(std::vector<unsigned char>& out) : out(out) {}
    void bits(std::uint32_t value, int count) {
        pending |= static_cast<std::uint64_t>(value) << used;
        used += count;
        while (used >= 8) {
            out.push_back(static_cast<unsigned char>(pending & 0xff));
            pending >>= 8;
            used -= 8;
        }
    }
    void code(std::uint32_t value, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed = (reversed << 1) | ((value >> i) & 1u);
        bits(reversed, length);
    }
    void flush() {
        if (used > 0) out.push_back(static_cast<unsigned char>(pending & 0xff));
        pending = 0;
        used = 0;
    }

private:
    std::vector<unsigned char>& out;
    std::uint64_t pending = 0;
    int used = 0;
};

// The fixed literal/length code of deflate (RFC 1951, 3.2.6).
void literalOrLength(BitWriter& writer, int symbol) {
    if (symbol < 144) writer.code(0x30 + symbol, 8);
    else if (symbol < 256) writer.code(0x190 + symbol - 144, 9);
    else if (symbol < 280) writer.code(symbol - 256, 7);
    else writer.code(0xc0 + symbol - 280, 8);
}

void match(BitWriter& writer, int length, int distance) {
    int li = 28;
    while (LengthBase[li] > length) --li;
    literalOrLength(writer, 257 + li);
    writer.bits(static_cast<std::uint32_t>(length - LengthBase[li]), LengthExtra[li]);
    int di = 29;
    while (DistanceBase[di] > distance) --di;
    writer.code(static_cast<std::uint32_t>(di), 5);
    writer.bits(static_cast<std::uint32_t>(distance - DistanceBase[di]), DistanceExtra[di]);
}

std::uint32_t hashAt(const std::vector<unsigned char>& data, std::size_t i) {
    const std::uint32_t v = (static_cast<std::uint32_t>(data[i]) << 16) |
                            (static_cast<std::uint32_t>(data[i + 1]) << 8) | data[i + 2];
    return (v * 2654435761u) >> (32 - HashBits);
}

void putBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void chunk(std::vector<unsigned char>& file, const char* type, const std::vector<unsigned char>& body) {
    putBigEndian(file, static_cast<std::uint32_t>(body.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    file.insert(file.end(), typed.begin(), typed.end());
    putBigEndian(file, crc32(typed.data(), typed.size()));
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}
}  // namespace

std::uint32_t crc32(const unsigned char* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::uint32_t adler32(const unsigned char* data, std::size_t size) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % AdlerModulus;
        b = (b + a) % AdlerModulus;
    }
    return (b << 16) | a;
}

std::vector<unsigned char> zlibCompress(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    BitWriter writer(out);
    writer.bits(1, 1);  // the last block
    writer.bits(1, 2);  // fixed Huffman codes
    std::vector<int> head(1u << HashBits, -1);
    std::vector<int> previous(WindowSize, -1);
    const std::size_t n = data.size();
    auto insert = [&](std::size_t at) {
        if (at + MinMatch > n) return;
        const std::uint32_t h = hashAt(data, at);
        previous[at & (WindowSize - 1)] = head[h];
        head[h] = static_cast<int>(at);
    };
    std::size_t i = 0;
    while (i < n) {
        int bestLength = 0;
        int bestDistance = 0;
        if (i + MinMatch <= n) {
            const int longest = static_cast<int>(std::min<std::size_t>(MaxMatch, n - i));
            int candidate = head[hashAt(data, i)];
            for (int tries = MaxChain; candidate >= 0 && tries > 0; --tries) {
                const int distance = static_cast<int>(i) - candidate;
                if (distance > WindowSize || distance <= 0) break;
                int length = 0;
                while (length < longest && data[candidate + length] == data[i + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == longest) break;
                }
                candidate = previous[candidate & (WindowSize - 1)];
            }
        }
        if (bestLength >= MinMatch) {
            match(writer, bestLength, bestDistance);
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            literalOrLength(writer, data[i]);
            insert(i);
            ++i;
        }
    }
    literalOrLength(writer, 256);  // end of block
    writer.flush();
    putBigEndian(out, adler32(data.data(), data.size()));
    return out;
}

std::vector<unsigned char> encodeRgb(int width, int height, const std::vector<unsigned char>& rgb) {
    const std::size_t stride = static_cast<std::size_t>(width) * BytesPerPixel;
    std::vector<unsigned char> filtered;
    filtered.reserve((stride + 1) * height);
    std::vector<unsigned char> candidate(stride);
    std::vector<unsigned char> best(stride);
    const std::vector<unsigned char> zeroRow(stride, 0);
    for (int row = 0; row < height; ++row) {
        const unsigned char* cur = rgb.data() + stride * row;
        const unsigned char* up = row > 0 ? rgb.data() + stride * (row - 1) : zeroRow.data();
        long bestSum = -1;
        int bestType = 0;
        for (int type = 0; type <= 4; ++type) {
            long sum = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                const int a = i >= BytesPerPixel ? cur[i - BytesPerPixel] : 0;
                const int b = up[i];
                const int c = i >= BytesPerPixel ? up[i - BytesPerPixel] : 0;
                int predicted = 0;
                switch (type) {
                    case 1: predicted = a; break;
                    case 2: predicted = b; break;
                    case 3: predicted = (a + b) / 2; break;
                    case 4: predicted = paeth(a, b, c); break;
                    default: break;
                }
                const unsigned char value = static_cast<unsigned char>(cur[i] - predicted);
                candidate[i] = value;
                sum += value < 128 ? value : 256 - value;
            }
            if (bestSum < 0 || sum < bestSum) {
                bestSum = sum;
                bestType = type;
                best.swap(candidate);
            }
        }
        filtered.push_back(static_cast<unsigned char>(bestType));
        filtered.insert(filtered.end(), best.begin(), best.end());
    }

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", zlibCompress(filtered));
    chunk(file, "IEND", {});
    return file;
}

std::vector<unsigned char> surfaceRgb(SDL_Surface* surface) {
    std::vector<unsigned char> rgb;
    if (!surface) return rgb;
    rgb.reserve(static_cast<std::size_t>(surface->w) * surface->h * BytesPerPixel);
    SDL_LockSurface(surface);
    const int bpp = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 value = 0;
            std::memcpy(&value, row + x * bpp, bpp);  // native byte order, as SDL stores it
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    SDL_UnlockSurface(surface);
    return rgb;
}

bool writeSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    const std::vector<unsigned char> file = encodeRgb(surface->w, surface->h, surfaceRgb(surface));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace png
