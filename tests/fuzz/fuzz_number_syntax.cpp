// Typed number words against a second reading of the same grammar: a regular
// expression for the syntax, the range rules applied on their own, and the
// C library's decimal conversion (strtod in the "C" locale) for the value of
// a real, where the readers use the standard library's from_chars.  The
// value of a real is also formed the way the web build forms it, by the
// integer arithmetic of exact_decimal_value, and checked against the same
// reference.
//
// The word of a real is the first 64 characters of the input and the word of
// an integer the first 32, as read_number and read_integer cut them.
#include <locale.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>

#include "runtime/exact_decimal.h"
#include "runtime/number_parse.h"
#include "runtime/real.h"

namespace {

const std::regex& integer_syntax() {
    static const std::regex re(R"(([+-]?)(?:\$([0-9A-Fa-f]+)|([0-9]+)))");
    return re;
}

const std::regex& real_syntax() {
    // sign, mantissa, exponent word (itself an integer word)
    static const std::regex re(R"(([+-]?)([0-9]+(?:\.[0-9]*)?|\.[0-9]*)(?:[Ee]([\s\S]*))?)");
    return re;
}

std::string_view strip_leading_zeros(std::string_view digits) {
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    return digits;
}

// Decimal digits against the 32-bit signed range, compared as texts.
bool reference_decimal(std::string_view digits, bool negative, std::int32_t* value) {
    digits = strip_leading_zeros(digits);
    std::string_view limit = negative ? "2147483648" : "2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return false;
    std::int64_t magnitude = 0;
    for (char ch : digits) magnitude = magnitude * 10 + (ch - '0');
    // -2^31 is representable; every other magnitude has its negation.
    *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Hexadecimal digits: at most eight significant ones make a 32-bit pattern,
// taken as two's complement; a minus sign negates it modulo 2^32.
bool reference_hex(std::string_view digits, bool negative, std::int32_t* value) {
    digits = strip_leading_zeros(digits);
    if (digits.size() > 8) return false;
    std::uint32_t pattern = 0;
    for (char ch : digits) {
        unsigned h = ch <= '9' ? static_cast<unsigned>(ch - '0')
                               : static_cast<unsigned>((ch | 0x20) - 'a' + 10);
        pattern = (pattern << 4) | h;
    }
    if (negative) pattern = ~pattern + 1u;
    std::memcpy(value, &pattern, sizeof pattern);
    return true;
}

bool reference_integer(const std::string& word, std::int32_t* value) {
    std::smatch m;
    if (!std::regex_match(word, m, integer_syntax())) return false;
    bool negative = m[1].str() == "-";
    if (m[2].matched) return reference_hex(m[2].str(), negative, value);
    return reference_decimal(m[3].str(), negative, value);
}

locale_t c_locale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

[[noreturn]] void disagree(const char* what, const std::string& word, const char* detail);

// The web build's reading of the mantissa's digits times the exponent's
// power of ten, against strtod's magnitude.
void check_exact_value(const std::string& word, const std::string& mantissa, std::int32_t exponent,
                       double want) {
    std::string digits;
    int fraction = 0;
    bool point = false;
    for (char ch : mantissa) {
        if (ch == '.') {
            point = true;
            continue;
        }
        digits += ch;
        if (point) ++fraction;
    }
    if (digits.empty()) digits = "0";
    double got = -1.0;
    if (!exact_decimal_value(digits, exponent - fraction, &got))
        disagree("exact_decimal_value", word, "refuses the digits of a typed word");
    if (std::memcmp(&got, &want, sizeof got) != 0) {
        char detail[128];
        std::snprintf(detail, sizeof detail, "value %a, strtod %a", got, want);
        disagree("exact_decimal_value", word, detail);
    }
}

bool reference_real(const std::string& word, double* value) {
    if (word.size() > 64) return false;
    std::smatch m;
    if (!std::regex_match(word, m, real_syntax())) return false;
    std::int32_t exponent = 0;
    if (m[3].matched) {
        if (!reference_integer(m[3].str(), &exponent)) return false;
        if (exponent < -63 || exponent > 63) return false;
    }
    std::string mantissa = m[2].str();
    if (mantissa == ".") mantissa = "0";
    std::string text = mantissa + "e" + std::to_string(exponent);
    char* end = nullptr;
    double magnitude = strtod_l(text.c_str(), &end, c_locale());
    if (end != text.c_str() + text.size()) {
        std::fprintf(stderr, "reference conversion failed on \"%s\"\n", text.c_str());
        abort();
    }
    check_exact_value(word, mantissa, exponent, magnitude);
    if (magnitude > REAL_MAX) return false;
    if (magnitude < REAL_MIN) magnitude = 0.0;  // always a positive zero
    *value = m[1].str() == "-" && magnitude != 0.0 ? -magnitude : magnitude;
    return true;
}

std::string printable(const std::string& word) {
    std::string t;
    for (unsigned char c : word) {
        if (c >= 32 && c < 127 && c != '\\') {
            t += static_cast<char>(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            t += esc;
        }
    }
    return t;
}

[[noreturn]] void disagree(const char* what, const std::string& word, const char* detail) {
    std::fprintf(stderr, "%s disagrees on \"%s\": %s\n", what, printable(word).c_str(), detail);
    abort();
}

void check_integer(const std::string& word) {
    const std::int32_t untouched = 0x5A5A5A5A;
    std::int32_t got = untouched, want = untouched;
    bool ok = parse_integer(word, &got);
    bool ref = reference_integer(word, &want);
    char detail[96];
    if (ok != ref) {
        std::snprintf(detail, sizeof detail, "parse_integer %s, reference %s",
                      ok ? "accepts" : "rejects", ref ? "accepts" : "rejects");
        disagree("parse_integer", word, detail);
    }
    if (got != want) {
        std::snprintf(detail, sizeof detail, "value %ld, reference %ld", static_cast<long>(got),
                      static_cast<long>(want));
        disagree("parse_integer", word, detail);
    }
}

void check_real(const std::string& word) {
    const double untouched = -12345.678;
    double got = untouched, want = untouched;
    bool ok = parse_real(word, &got);
    bool ref = reference_real(word, &want);
    char detail[128];
    if (ok != ref) {
        std::snprintf(detail, sizeof detail, "parse_real %s, reference %s",
                      ok ? "accepts" : "rejects", ref ? "accepts" : "rejects");
        disagree("parse_real", word, detail);
    }
    // Bit for bit: a zero must be a positive zero, and a rejected word leaves
    // the value as it was.
    if (std::memcmp(&got, &want, sizeof got) != 0) {
        std::snprintf(detail, sizeof detail, "value %a, reference %a", got, want);
        disagree("parse_real", word, detail);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    check_real(input.substr(0, REAL_WORD_MAX));
    check_integer(input.substr(0, INTEGER_WORD_MAX));
    // A longer word never matches the syntax of a real.
    if (input.size() > static_cast<std::size_t>(REAL_WORD_MAX)) {
        double value = 0.0;
        if (parse_real(input, &value))
            disagree("parse_real", input, "accepts a word of more than 64 characters");
    }
    return 0;
}
