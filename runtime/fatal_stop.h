// The one way either program ends on an error: one numbered message on
// standard output, "Runtime error NNN at SSSS:OOOO" and the program's final
// character, then the code as exit status.
#pragma once

// The final character of the message: '!' in channel, '.' in bend.  Each
// program sets it once at start.
void set_fatal_final_char(char c);

// Called just before the process ends on a fatal stop, to give the terminal
// back.  The console installs it; nothing is shown through it.
void set_fatal_cleanup(void (*cleanup)());

// Ends the program with the code.  The location is the call site of
// fatal_stop itself.
[[noreturn]] void fatal_stop(int code);

// Ends the program with the code, located at the given code address (the
// return address of the operation that failed, so that every failing place in
// the program gets its own location).
[[noreturn]] void fatal_stop_at(int code, const void* where);

// The message fatal_stop would write for this code and place, without its
// line end: "Runtime error 106 at 0000:1A2B!".  Writes at most 40 bytes into
// out and returns the length.
int fatal_message(char* out, int code, const void* where);

// Trapping the fatal stop for one call, for those who run a computation on
// many data sets in one process (the class kit): a fatal stop inside the
// call does not end the process but returns from fatal_trap_call with its
// code.  The call must hold no resources that a fatal stop would leave
// behind (the computations hold none: no heap, no files, only trivial
// locals), since the stop jumps straight back over it.  The programs never
// set a trap; without one a fatal stop ends the process as it always did.
// Calls may nest: the innermost trap takes the stop.
struct FatalTrapped {
    int code = 0;                 // 0: the call returned; else the code of its stop
    const void* where = nullptr;  // the failing place, as fatal_stop_at was given it
};
FatalTrapped fatal_trap_call(void (*call)(void*), void* context);
