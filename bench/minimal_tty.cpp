// The least a console program does: open its terminal and write one line.
// Built like the programs, it is the limit their start-up and their memory
// are measured against.
#include <fcntl.h>
#include <unistd.h>

int main() {
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) return 1;
    static const char line[] = "minimal program\r\n";
    return write(tty, line, sizeof line - 1) == static_cast<ssize_t>(sizeof line - 1) ? 0 : 1;
}
