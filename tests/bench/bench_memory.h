// What a memory benchmark reads of the process: its resident size now.
#pragma once

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

namespace kpx {

inline double ResidentMb() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Hands what earlier repetitions freed back to the system, so that it does not hide growth.
inline void GiveBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace kpx
