#ifndef RONDIVALE_CORE_LATEFILES_H
#define RONDIVALE_CORE_LATEFILES_H

#include <string>

// Files the web page fetches while the game already runs: the music, most of the site's bytes,
// would otherwise keep a player on a phone's network waiting before the first logo. A loader
// asks before opening such a file and waits for it where it is needed. Everywhere else (the
// desktop game, the tests, the tools under node) every file is there from the start: nothing
// is late and these return at once.
namespace lateFiles {

// True while path is on its way and not there yet (it is then fetched next, if the page had
// not begun with it). False for a file that is there, and for one the page knows nothing of.
bool coming(const std::string& path);

// Returns once path has arrived. Meanwhile the page shows the loading line, and names the
// file with a retry if it cannot be fetched; the frame loop stays in here, handing each turn
// back to the browser.
void waitFor(const std::string& path);

}  // namespace lateFiles

#endif
