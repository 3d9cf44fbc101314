/*
 * Every rename() in the process lands here first: it records the target path and the permission
 * bits that lstat() reports for the source, under a mutex, and then hands the call on to the next
 * rename() in the lookup order. TakeRenamedFiles() hands the records over and empties the list.
 */
#include "support/rename_modes.h"

#include <QFile>

#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

std::mutex g_lock;
std::vector<std::pair<std::string, unsigned>> g_renamed;

} // namespace

// Defined in the program, this rename() comes before the C library's for every library the
// program loads.
extern "C" int rename(const char* from, const char* to)
{
    struct stat info
    {
    };
    if (::lstat(from, &info) == 0) {
        const std::lock_guard guard(g_lock);
        g_renamed.emplace_back(to, unsigned(info.st_mode & 07777));
    }
    using Rename = int (*)(const char*, const char*);
    // Looked up once, on the first call, and reused after that.
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

QList<RenamedFile> TakeRenamedFiles()
{
    const std::lock_guard guard(g_lock);
    QList<RenamedFile> files;
    for (const auto& [target, mode] : g_renamed)
        files.append({QFile::decodeName(target.c_str()), mode});
    g_renamed.clear();
    return files;
}
