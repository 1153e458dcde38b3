#include "core/LateFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
constexpr int WaitStep = 50;  // ms between two looks at a file on its way

// The page's loader (packaging/web/loader.js), where there is one: the tools run under node
// without a page.
EM_JS(int, page_file_coming, (const char* path), {
    return Module.lateFiles ? Module.lateFiles.coming(UTF8ToString(path)) : 0;
});
EM_JS(int, page_file_waiting, (const char* path), {
    return Module.lateFiles ? Module.lateFiles.waiting(UTF8ToString(path)) : 0;
});
}  // namespace

bool lateFiles::coming(const std::string& path) { return page_file_coming(path.c_str()) != 0; }

void lateFiles::waitFor(const std::string& path) {
    // emscripten_sleep returns to the browser (asyncify), which goes on fetching and drawing.
    while (page_file_waiting(path.c_str())) emscripten_sleep(WaitStep);
}

#else

bool lateFiles::coming(const std::string&) { return false; }

void lateFiles::waitFor(const std::string&) {}

#endif
