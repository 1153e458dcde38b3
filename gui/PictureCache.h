#ifndef RONDIVALE_GUI_PICTURECACHE_H
#define RONDIVALE_GUI_PICTURECACHE_H

#include "gui/Image.h"

#include <cstddef>
#include <string>
#include <unordered_map>

// The pictures read while one map is entered: every object built from the same file gets a
// copy of one loaded Image, so the file is decoded and converted once. It lives for a single
// entry only, so every entry reads its pictures from disk again and a file changed between
// entries shows its new contents. A picture that fails to load is not kept: every request for
// it loads it again and reports its own failure line.
class PictureCache {
public:
    Image get(const std::string& path);
    // How many distinct pictures are held.
    std::size_t size() const { return pictures.size(); }

private:
    std::unordered_map<std::string, Image> pictures;
};

#endif
