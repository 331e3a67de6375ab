// plot-report: drawings of the designs from the reports of channel and bend
// (the command line is plot/cli.h).
#include <iostream>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "plot/cli.h"

int main(int argc, char** argv) {
    messages_start();
    std::vector<std::string> args(argv + 1, argv + argc);
    return plot_main(args, std::cout, std::cerr);
}
