#include "Check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The file's path from the source tree's src/ folder, so the message reads
// the same whatever folder the program was built in.
char const* sourcePath(char const* file)
{
    char const* found = nullptr;
    for (char const* at = std::strstr(file, "src/"); at != nullptr; at = std::strstr(at + 1, "src/")) {
        if (at == file || at[-1] == '/') {
            found = at;
        }
    }
    return found != nullptr ? found : file;
}

} // namespace

void displayCheckFailed(char const* condition, char const* file, int line, char const* function)
{
    std::fprintf(stderr, "tavir-display: %s:%d: %s: Assertion `%s' failed.\n", sourcePath(file), line,
                 function, condition);
    std::fflush(stderr);
    std::abort();
}
