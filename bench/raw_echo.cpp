// The least a program does to echo keys itself: its terminal in raw mode, one
// byte read, the same byte written back (a rubbed-out key as BS, blank, BS).
// Beside the kernel's own echo it shows what any echo costs that passes
// through a program.
#include <termios.h>
#include <fcntl.h>
#include <unistd.h>

int main() {
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) return 1;
    termios modes;
    if (tcgetattr(tty, &modes) != 0) return 1;
    cfmakeraw(&modes);
    if (tcsetattr(tty, TCSANOW, &modes) != 0) return 1;
    static const char prompt[] = "raw echo:";
    if (write(tty, prompt, sizeof prompt - 1) < 0) return 1;
    unsigned char key;
    while (read(tty, &key, 1) == 1) {
        bool ok = key == 0x7f ? write(tty, "\b \b", 3) == 3 : write(tty, &key, 1) == 1;
        if (!ok || key == 3) break;
    }
    return 0;
}
