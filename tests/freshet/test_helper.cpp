// A stand-in for the installed program in the process tests. FRESHET_HELPER_MODE=stubborn
// ignores SIGTERM; =report writes its working folder, its program file and argv[0] into
// started.txt in its working folder and ends. Otherwise it waits, at most 30 s. argv[1], when
// given, is a file it creates once it is ready.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* mode = std::getenv("FRESHET_HELPER_MODE");
    if (mode != nullptr && std::strcmp(mode, "report") == 0) {
        char cwd[PATH_MAX] = {};
        char exe[PATH_MAX] = {};
        if (getcwd(cwd, sizeof cwd) == nullptr)
            return 1;
        if (readlink("/proc/self/exe", exe, sizeof exe - 1) < 0)
            return 1;
        FILE* f = std::fopen("started.txt", "w");
        if (f == nullptr)
            return 1;
        std::fprintf(f, "%s\n%s\n%s\n", cwd, exe, argv[0]);
        std::fclose(f);
        return 0;
    }
    if (mode != nullptr && std::strcmp(mode, "stubborn") == 0)
        std::signal(SIGTERM, SIG_IGN);
    if (argc > 1) {
        if (FILE* f = std::fopen(argv[1], "w"))
            std::fclose(f);
    }
    for (int i = 0; i < 300; ++i)
        usleep(100 * 1000);
    return 0;
}
