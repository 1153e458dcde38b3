#include "gui/PictureCache.h"

// A hit returns the kept copy. A miss loads the file and keeps it only if it loaded.
Image PictureCache::get(const std::string& path) {
    const auto found = pictures.find(path);
    if (found != pictures.end()) return found->second;
    Image picture(path);
    if (!picture.isEmpty()) pictures.emplace(path, picture);
    return picture;
}
