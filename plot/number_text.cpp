// The numbers written on a drawing and in the notes about a report
// (plot/number_text.h), through the plain decimals of runtime/decimal_text.h.
#include "plot/number_text.h"

#include "runtime/decimal_text.h"

std::string fixed_text(double value, int decimals) {
    char buf[DECIMAL_TEXT_MAX];
    int n = decimal_fixed(buf, value, decimals);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "?";
}

std::string short_text(double value) {
    char buf[DECIMAL_TEXT_MAX];
    int n = decimal_shortest(buf, value);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "?";
}
