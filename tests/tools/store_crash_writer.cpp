// Writes the preference store in a tight loop until it is killed: the crash test's victim.
// Each round stores the counter n under "a", "b", "c" and as text under "s" in one transaction, saves, and only then
// prints n on its own line. A printed number is therefore a promise that the round is on disk.

#include <cstdio>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_crash_writer STORE_FILE\n");
        return 2;
    }
    glimra::Log log(glimra::MakeConsoleFileSink(""));
    // A short checkpoint interval, so that kills also land while the worker copies the log into the file.
    glimra::SqlitePrefOptions options;
    options.checkpointSeconds = 0.005;
    auto store = glimra::OpenSqlitePrefStore(argv[1], log, options);
    for (int32_t n = store->GetInt("a") + 1;; ++n) {
        store->SetInt("a", n);
        store->SetInt("b", n);
        store->SetString("s", std::to_string(n));
        store->SetInt("c", n);
        if (!store->Save()) return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
