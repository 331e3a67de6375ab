// The fatal stop: give the terminal back, write one numbered message on
// standard output and end the process with the code.
#include "runtime/fatal_stop.h"

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__EMSCRIPTEN__)
// WebAssembly code has no image in memory: a code address is already the
// offset of the place in the module's code (its offset converter maps the
// engine's stack frames back to it), the same from run to run.
namespace {
std::uintptr_t image_start() { return 0; }
}  // namespace
#else
// The start of the program image, provided by the linker.  A location is the
// offset of the failing place from it, so it stays the same from run to run
// even when the image is loaded at another address.
extern "C" char __executable_start;
namespace {
std::uintptr_t image_start() { return reinterpret_cast<std::uintptr_t>(&__executable_start); }
}  // namespace
#endif

namespace {
char final_char = '!';
void (*fatal_cleanup)() = nullptr;

// The innermost trap set by fatal_trap_call, or none.
struct Trap {
    std::jmp_buf jump;
    FatalTrapped stop;
};
Trap* active_trap = nullptr;

void put_hex4(char* out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        out[i] = digits[value & 0xF];
        value >>= 4;
    }
}
}  // namespace

void set_fatal_final_char(char c) { final_char = c; }
void set_fatal_cleanup(void (*cleanup)()) { fatal_cleanup = cleanup; }

int fatal_message(char* out, int code, const void* where) {
    static const char head[] = "Runtime error ";
    int n = 0;
    for (const char* p = head; *p; ++p) out[n++] = *p;
    // The code in three digits with leading zeros; an operating-system code
    // of more digits keeps them all.
    char digits[12];
    int k = 0;
    unsigned c = code < 0 ? 0u : static_cast<unsigned>(code);
    do {
        digits[k++] = static_cast<char>('0' + c % 10);
        c /= 10;
    } while (c != 0);
    while (k < 3) digits[k++] = '0';
    while (k > 0) out[n++] = digits[--k];
    out[n++] = ' ';
    out[n++] = 'a';
    out[n++] = 't';
    out[n++] = ' ';
    auto offset =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(where) - image_start());
    put_hex4(out + n, offset >> 16);
    n += 4;
    out[n++] = ':';
    put_hex4(out + n, offset & 0xFFFF);
    n += 4;
    out[n++] = final_char;
    return n;
}

void fatal_stop_at(int code, const void* where) {
    if (active_trap) {
        active_trap->stop = {code, where};
        std::longjmp(active_trap->jump, 1);
    }
    if (fatal_cleanup) fatal_cleanup();
    char line[48];
    int n = fatal_message(line, code, where);
    line[n++] = '\r';
    line[n++] = '\n';
    // Unbuffered, so that the line goes out in one write, without a buffer
    // taken from the heap; nothing else of the program writes to standard
    // output through the C library.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::fwrite(line, 1, static_cast<std::size_t>(n), stdout);
    std::_Exit(code & 0xFF);
}

[[gnu::noinline]] void fatal_stop(int code) { fatal_stop_at(code, __builtin_return_address(0)); }

FatalTrapped fatal_trap_call(void (*call)(void*), void* context) {
    Trap trap;
    Trap* outer = active_trap;
    active_trap = &trap;
    if (setjmp(trap.jump) == 0) {
        call(context);
        trap.stop = {};
    }
    active_trap = outer;
    return trap.stop;
}
