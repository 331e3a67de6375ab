// The pattern of a message filled with its values (messages/messages.h).
#include "messages/messages.h"

#include <vector>

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::vector<std::string_view> value(values);
    std::string text;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        char c = pattern[k];
        if (c == '%' && k + 1 < pattern.size()) {
            char next = pattern[k + 1];
            if (next == '%') {
                text += '%';
                ++k;
                continue;
            }
            if (next >= '1' && next <= '9') {
                auto n = static_cast<std::size_t>(next - '1');
                if (n < value.size()) text += value[n];
                ++k;
                continue;
            }
        }
        text += c;
    }
    return text;
}
