// A formula of the tables (channel/formulas.h, bend/formulas.h) as a line of
// plain text, the text alternative of the typeset formula on the page:
// fractions as (a) / (b), roots as √(x), powers and indices as ^ and plain
// letters.
#include <string>
#include <string_view>

namespace {

struct Command {
    std::string_view tex, text;
};
constexpr Command COMMANDS[] = {
    {"\\alpha", "α"}, {"\\pi", "π"},         {"\\delta", "δ"}, {"\\Delta", "Δ"},
    {"\\theta", "θ"}, {"\\varepsilon", "ε"}, {"\\le", "≤"},    {"\\ge", "≥"},
    {"\\cdot", "·"},  {"\\ldots", "…"},      {"\\sum", "Σ"},   {"\\cos", "cos"},
    {"\\sin", "sin"}, {"\\arctan", "arctg"}, {"\\left", ""},   {"\\right", ""},
    {"\\,", " "},     {"\\ ", " "},
};

// The group in braces at k (its text converted), k moved past it; a single
// character when there is no brace.
std::string group(std::string_view t, std::size_t& k);

// A term of a fraction in brackets unless it is one number or one symbol
// ("2m" is a product: bracketed).
std::string bracketed(const std::string& g) {
    bool letters = false, digits_first = !g.empty() && g[0] >= '0' && g[0] <= '9';
    for (char c : g) {
        if (c == ' ' || c == '+' || c == '-' || c == '(' || c == '/' || c == '^')
            return "(" + g + ")";
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letters = true;
    }
    if (g.find("−") != std::string::npos || g.find("·") != std::string::npos ||
        g.find("√") != std::string::npos || (digits_first && letters))
        return "(" + g + ")";
    return g;
}

std::string convert(std::string_view t) {
    std::string out;
    std::size_t k = 0;
    while (k < t.size()) {
        char c = t[k];
        if (t.substr(k).starts_with("\\frac") || t.substr(k).starts_with("\\tfrac")) {
            k += t[k + 1] == 't' ? 6 : 5;
            std::string a = group(t, k), b = group(t, k);
            out += bracketed(a) + "/" + bracketed(b);
        } else if (t.substr(k).starts_with("\\sqrt")) {
            k += 5;
            out += "√(" + group(t, k) + ")";
        } else if (t.substr(k).starts_with("\\text")) {
            k += 5;
            out += group(t, k);
        } else if (c == '\\') {
            bool done = false;
            for (const Command& cmd : COMMANDS) {
                if (t.substr(k).starts_with(cmd.tex)) {
                    // A command of letters must not run into more letters.
                    std::size_t e = k + cmd.tex.size();
                    bool letters = cmd.tex.size() > 2;
                    if (letters && e < t.size() &&
                        ((t[e] >= 'a' && t[e] <= 'z') || (t[e] >= 'A' && t[e] <= 'Z')))
                        continue;
                    out += cmd.text;
                    k = e;
                    done = true;
                    break;
                }
            }
            if (!done) out += t[k++];
        } else if (c == '^') {
            ++k;
            std::string g = group(t, k);
            out += g.size() == 1 ? "^" + g : "^(" + g + ")";
        } else if (c == '_') {
            ++k;
            out += group(t, k);
        } else if (c == '{' || c == '}') {
            ++k;
        } else if (c == '-') {
            out += "−";
            ++k;
        } else {
            out += c;
            ++k;
        }
    }
    return out;
}

std::string group(std::string_view t, std::size_t& k) {
    while (k < t.size() && t[k] == ' ') ++k;
    if (k >= t.size()) return {};
    if (t[k] != '{') {
        if (t[k] == '\\') {
            std::size_t e = k + 1;
            while (e < t.size() && ((t[e] >= 'a' && t[e] <= 'z') || (t[e] >= 'A' && t[e] <= 'Z')))
                ++e;
            std::string g = convert(t.substr(k, e - k));
            k = e;
            return g;
        }
        return std::string(1, t[k++]);
    }
    int depth = 0;
    std::size_t start = k + 1;
    for (; k < t.size(); ++k) {
        if (t[k] == '{') ++depth;
        if (t[k] == '}' && --depth == 0) break;
    }
    std::string g = convert(t.substr(start, k - start));
    if (k < t.size()) ++k;
    return g;
}

}  // namespace

std::string formula_text(std::string_view tex) { return convert(tex); }
