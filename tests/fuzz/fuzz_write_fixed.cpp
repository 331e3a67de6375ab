// Fixed-point output against a reference built from the exact binary value
// of the double: mantissa * 2^exponent written out in decimal with a small
// big integer, then the first twelve significant digits cut off, the last
// printed place rounded half away from zero from the digit behind it, the
// sign, the integer part and the padding, each rule on its own.
//
// Input: the first 8 bytes are the bits of the double (little-endian).  A
// ninth byte, when present, replaces its binary exponent by one between
// 2^-45 and 2^45, where most printed digits are significant.  Every width 0
// to 12 and every number of decimals 0 to 11 is tried on the value.
//
// The twelve digits are also formed the way the web build forms them, by
// exact_leading_digits, and checked against the reference's.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/exact_decimal.h"
#include "runtime/number_format.h"
#include "runtime/real.h"

namespace {

// A non-negative integer in limbs of nine decimal digits, lowest first.
using Limbs = std::vector<std::uint32_t>;
constexpr std::uint32_t LIMB = 1000000000u;

void multiply(Limbs& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        std::uint64_t x = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(x % LIMB);
        carry = x / LIMB;
    }
    while (carry != 0) {
        n.push_back(static_cast<std::uint32_t>(carry % LIMB));
        carry /= LIMB;
    }
}

// n * base^count, in steps of base^step (each below 2^31).
void multiply_power(Limbs& n, std::uint32_t base, int count) {
    std::uint32_t chunk = 1;
    int step = 0;
    while (static_cast<std::uint64_t>(chunk) * base < (1u << 31)) {
        chunk *= base;
        ++step;
    }
    for (; count >= step; count -= step) multiply(n, chunk);
    for (; count > 0; --count) multiply(n, base);
}

// The decimal digits, most significant first, no leading zeros.
std::string decimal_digits(const Limbs& n) {
    std::string digits;
    for (std::size_t i = n.size(); i-- > 0;) {
        char group[9];
        std::uint32_t limb = n[i];
        for (int j = 8; j >= 0; --j) {
            group[j] = static_cast<char>('0' + limb % 10);
            limb /= 10;
        }
        digits.append(group, 9);
    }
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

// The first twelve significant digits of |v|, cut off, and E, the power of
// ten of the first.
struct Leading {
    int digit[12];
    int E;
};

Leading leading_digits(double v) {
    Leading c{};
    if (v == 0.0) return c;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (field != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = field - 1075;
    }
    // |v| = mantissa * 2^exponent = mantissa * 5^-exponent * 10^exponent.
    Limbs n{static_cast<std::uint32_t>(mantissa % LIMB),
            static_cast<std::uint32_t>(mantissa / LIMB)};
    int ten_power = 0;
    if (exponent >= 0) {
        multiply_power(n, 2, exponent);
    } else {
        multiply_power(n, 5, -exponent);
        ten_power = exponent;
    }
    std::string digits = decimal_digits(n);
    c.E = static_cast<int>(digits.size()) - 1 + ten_power;
    for (int i = 0; i < 12; ++i)
        c.digit[i] = i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0;
    return c;
}

std::int64_t power_of_ten(int k) {
    std::int64_t p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

std::string reference_fixed(const Leading& c, bool negative, int width, int decimals) {
    if (decimals > 11) decimals = 11;
    if (decimals < 0) decimals = 0;
    int E = c.E;
    int k = E + 1 + decimals;
    if (k > 11) k = 11;
    // The kept digits as one integer N whose last digit stands at place 10^q.
    std::int64_t N = 0;
    int q = E - k + 1;
    if (k >= 0) {
        for (int i = 0; i < k; ++i) N = N * 10 + c.digit[i];
        if (c.digit[k] >= 5) N += 1;
        if (N == power_of_ten(k)) E += 1;  // carried out of the first digit
    }
    auto place = [&](int p) {
        if (N == 0 || p < q || p - q > 18) return '0';
        std::int64_t shifted = N / power_of_ten(p - q);
        return static_cast<char>('0' + shifted % 10);
    };
    std::string text = negative ? "-" : "";
    if (E < 0) {
        text += '0';
    } else {
        for (int p = E; p >= 0; --p) text += place(p);
    }
    if (decimals > 0) {
        text += '.';
        for (int p = -1; p >= -decimals; --p) text += place(p);
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

void check(double v, int width, int decimals, const std::string& want) {
    // On the heap, exactly the size callers give, so that a write past it is
    // caught.
    static std::vector<char> out(FIXED_TEXT_MAX);
    int n = format_fixed(out.data(), v, width, decimals);
    if (n < 0 || n > FIXED_TEXT_MAX ||
        std::string(out.data(), static_cast<std::size_t>(n)) != want) {
        std::string got = n >= 0 && n <= FIXED_TEXT_MAX
                              ? std::string(out.data(), static_cast<std::size_t>(n))
                              : "(length " + std::to_string(n) + ")";
        std::fprintf(stderr, "format_fixed(%a, %d, %d) gives \"%s\", reference \"%s\"\n", v, width,
                     decimals, got.c_str(), want.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t raw[8] = {};
    std::memcpy(raw, data, size < 8 ? size : 8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | raw[i];
    if (size >= 9) {
        std::uint64_t field = static_cast<std::uint64_t>(1023 - 45 + data[8] % 91);
        bits = (bits & ~(std::uint64_t{0x7FF} << 52)) | (field << 52);
    }
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // The programs print only Reals; format_fixed stops the program on
    // anything larger.
    if (std::isnan(v) || !(std::fabs(v) <= REAL_MAX)) return 0;

    Leading c = leading_digits(v);
    if (v != 0.0) {
        int digit[12];
        int E = exact_leading_digits(std::fabs(v), digit, 12);
        if (E != c.E || std::memcmp(digit, c.digit, sizeof digit) != 0) {
            std::fprintf(stderr, "exact_leading_digits(%a) differs from the reference's digits\n",
                         v);
            std::abort();
        }
    }
    bool negative = v < 0.0;
    for (int decimals = 0; decimals <= 11; ++decimals) {
        std::string narrow = reference_fixed(c, negative, 0, decimals);
        for (int width = 0; width <= 12; ++width)
            check(v, width, decimals,
                  width == 0 ? narrow : reference_fixed(c, negative, width, decimals));
    }
    // More than 11 decimals count as 11, fewer than 0 as 0.
    check(v, 0, 12, reference_fixed(c, negative, 0, 11));
    check(v, 0, 40, reference_fixed(c, negative, 0, 11));
    check(v, 0, -3, reference_fixed(c, negative, 0, 0));
    return 0;
}
