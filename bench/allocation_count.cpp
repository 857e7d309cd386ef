// Linked only into the benchmark build of the plug-in (vis_karaoke_bench.dll): every heap
// allocation of the plug-in's own code (malloc, calloc, realloc, and operator new through them) is
// counted, and the count is exported so that the stand-in host can check that a steady frame
// allocates nothing.
#include <stddef.h>
#include <windows.h>

extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t count, size_t size);
void *__real_realloc(void *block, size_t size);

static volatile LONG allocations;

void *__wrap_malloc(size_t size) {
    InterlockedIncrement(&allocations);
    return __real_malloc(size);
}

void *__wrap_calloc(size_t count, size_t size) {
    InterlockedIncrement(&allocations);
    return __real_calloc(count, size);
}

void *__wrap_realloc(void *block, size_t size) {
    InterlockedIncrement(&allocations);
    return __real_realloc(block, size);
}

__declspec(dllexport) long __cdecl karaokeAllocationCount(void) {
    return allocations;
}
}
