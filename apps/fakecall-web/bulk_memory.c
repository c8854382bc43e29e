// The program's memset, memcpy and memmove, as WebAssembly's bulk memory instructions. The C
// library of a program linked for size (-Oz) fills and copies a byte at a time, which the page's
// first frame felt: it clears and copies whole screens of pixels (the window's, a backdrop's).
// Every browser whose WebAssembly has exceptions, which the page needs, has these instructions.
#include <stddef.h>

void* memset(void* dst, int c, size_t n) {
    __builtin_memset(dst, c, n);
    return dst;
}

void* memcpy(void* restrict dst, const void* restrict src, size_t n) {
    __builtin_memcpy(dst, src, n);
    return dst;
}

void* memmove(void* dst, const void* src, size_t n) {
    __builtin_memmove(dst, src, n);
    return dst;
}
