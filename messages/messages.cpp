// The pattern of a message filled with its values (messages/messages.h).
#include "messages/messages.h"

#include <vector>

// Goes over the pattern once and never scans the inserted values again, so a value that itself
// holds "%1" or "%%" comes out unchanged.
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
            // Only one digit is read, so "%12" gives the first value followed by "2"; a number
            // beyond the values given leaves nothing in its place.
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

Said said(const char* msgid, std::initializer_list<Said> values) {
    std::vector<std::string_view> en, shown;
    for (const Said& v : values) {
        en.push_back(v.en);
        shown.push_back(v.shown);
    }
    // An initializer_list cannot be built from a vector, so the values pass through nine slots;
    // unfilled ones stay empty views and add no text.
    auto filled = [](std::string_view pattern, const std::vector<std::string_view>& v) {
        std::string_view a[9];
        for (std::size_t k = 0; k < v.size() && k < 9; ++k) a[k] = v[k];
        return fill(pattern, {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]});
    };
    return {filled(msgid, en), filled(tr(msgid), shown)};
}

Said joined(const std::vector<Said>& parts, std::string_view separator) {
    Said out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // An empty part still gets its separator; no parts give two empty texts.
        if (k) {
            out.en += separator;
            out.shown += separator;
        }
        out.en += parts[k].en;
        out.shown += parts[k].shown;
    }
    return out;
}
