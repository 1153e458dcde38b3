#ifndef RONDIVALE_TOOLS_REPLAY_PNGWRITER_H
#define RONDIVALE_TOOLS_REPLAY_PNGWRITER_H

// A small PNG encoder for screenshots and map previews (SDL 1.2 can only save BMP). It writes
// 8-bit RGB images, one filter per row chosen by the usual smallest-sum guess, and compresses
// with LZ77 and deflate's fixed Huffman codes: flat pixel art shrinks well enough without the
// cost of building dynamic code tables.

#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace png {

std::uint32_t crc32(const unsigned char* data, std::size_t size);
std::uint32_t adler32(const unsigned char* data, std::size_t size);

// A zlib stream (RFC 1950) holding one fixed-Huffman deflate block (RFC 1951).
std::vector<unsigned char> zlibCompress(const std::vector<unsigned char>& data);

// The whole PNG file for width x height pixels given as 3 bytes (red, green, blue) each,
// row by row from the top.
std::vector<unsigned char> encodeRgb(int width, int height, const std::vector<unsigned char>& rgb);

// The pixels of any SDL surface as RGB bytes, through its own pixel format.
std::vector<unsigned char> surfaceRgb(SDL_Surface* surface);

// Encodes the surface and writes the file; false (with nothing promised about the file) when
// it cannot be written.
bool writeSurface(SDL_Surface* surface, const std::string& path);

}  // namespace png

#endif
