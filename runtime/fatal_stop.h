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
