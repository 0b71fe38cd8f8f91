// Reads env files with systemd's own parser, as the service manager does for EnvironmentFile=:
// load_env_file(), then strv_env_clean_with_callback(), which drops the assignments whose names
// a service cannot get. Both live in systemd's private shared library, which has no header; it is
// reached with dlopen() and the prototypes systemd declares for them.
//
//   systemd_env_reader LIBRARY FILE...
//
// For each file, in order: "rc=N" (the parser's result, below 0 when it refuses the file), then
// each KEY=VALUE the service would get, then an empty item; every item ends in a NUL byte.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

using LoadEnvFile = int (*)(FILE *file, const char *fileName, char ***result);
using InvalidCallback = void (*)(const char *assignment, void *userData);
using StrvEnvCleanWithCallback = char **(*)(char **list, InvalidCallback callback, void *userData);
using StrvFree = char **(*)(char **list);

void dropped(const char *assignment, void *)
{
    std::fprintf(stderr, "systemd drops the invalid assignment: %s\n", assignment);
}

template <typename Function>
Function symbol(void *library, const char *name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

void item(const char *text)
{
    std::fputs(text, stdout);
    std::fputc('\0', stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LIBRARY FILE...\n", argv[0]);
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    const auto load = symbol<LoadEnvFile>(library, "load_env_file");
    const auto clean = symbol<StrvEnvCleanWithCallback>(library, "strv_env_clean_with_callback");
    const auto release = symbol<StrvFree>(library, "strv_free");
    if (!load || !clean || !release) {
        std::fprintf(stderr, "%s lacks load_env_file, strv_env_clean_with_callback or strv_free\n", argv[1]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char **list = nullptr;
        const int result = load(nullptr, argv[i], &list);
        char head[32];
        std::snprintf(head, sizeof head, "rc=%d", result);
        item(head);
        if (result >= 0 && list) {
            list = clean(list, dropped, nullptr);
            for (char **entry = list; entry && *entry; ++entry)
                item(*entry);
        }
        release(list);
        item("");
    }
    return std::fflush(stdout) == 0 ? 0 : 2;
}
