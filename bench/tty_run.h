// A program started in a pseudo-terminal of its own, for measuring it the way
// a terminal meets it: keys written into the master, its drawing read back
// byte for byte.  Small on purpose, so that what it adds to a measurement is
// little and the same for the program and for its limit.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

struct TtyRun {
    int master = -1;
    int slave = -1;  // held open here too, so that the master never meets a hang-up
    std::string slave_name;
    pid_t pid = -1;
    int status = -1;  // wait status once the program has ended
    std::string out;  // every byte the program wrote to the terminal
};

// A fresh 80 x 25 pseudo-terminal; false when none can be had.
bool tty_open(TtyRun& t);

// Starts argv[0] as the leader of a new session whose controlling terminal is
// the pseudo-terminal, standard input, output and error on it, in directory
// cwd.  False when it cannot be started.
bool tty_spawn(TtyRun& t, const char* const* argv, const char* cwd);

// Reads the program's output until text appears at or after position from;
// returns the position just behind it, or std::string::npos after timeout_ms.
std::size_t tty_read_until(TtyRun& t, std::string_view text, std::size_t from, int timeout_ms);

// Reads until no output came for quiet_ms (at most timeout_ms in all).
void tty_settle(TtyRun& t, int quiet_ms, int timeout_ms);

// Keys into the terminal.
bool tty_send(TtyRun& t, std::string_view keys);

// Reads the output until the program ends; false after timeout_ms.
bool tty_wait_exit(TtyRun& t, int timeout_ms);

// Ends the program at once (SIGKILL), reaps it and closes the terminal.
void tty_close(TtyRun& t);

// A fresh empty directory under /tmp, and its removal with the files in it.
std::string temp_directory();
void remove_directory(const std::string& dir);
