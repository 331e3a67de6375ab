// Exact conversions between doubles and decimal digits by integer arithmetic
// alone (runtime/exact_decimal.h).
#include "runtime/exact_decimal.h"

#include <cstdint>

#include "runtime/elementary.h"
#include "runtime/real.h"

namespace {

// ---- Decimal expansion: a big integer in limbs of nine decimal digits ----

// A double is m * 2^e with m below 2^53.  m * 5^1074, the largest integer
// written out below, has 767 digits; m * 2^971 has 309.
inline constexpr int DEC_LIMBS = 90;
inline constexpr std::uint32_t DEC_BASE = 1000000000u;

struct Decimal {
    std::uint32_t limb[DEC_LIMBS];  // lowest first
    int n;                          // limbs in use, the top one not 0
};

void dec_multiply(Decimal& x, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < x.n; ++i) {
        std::uint64_t t = std::uint64_t{x.limb[i]} * factor + carry;
        x.limb[i] = static_cast<std::uint32_t>(t % DEC_BASE);
        carry = t / DEC_BASE;
    }
    while (carry != 0) {
        x.limb[x.n++] = static_cast<std::uint32_t>(carry % DEC_BASE);
        carry /= DEC_BASE;
    }
}

// x * base^count, in the largest steps base^k below 2^31.
void dec_multiply_power(Decimal& x, std::uint32_t base, int count) {
    std::uint32_t step = 1;
    int k = 0;
    while (std::uint64_t{step} * base < (std::uint64_t{1} << 31)) {
        step *= base;
        ++k;
    }
    for (; count >= k; count -= k) dec_multiply(x, step);
    for (; count > 0; --count) dec_multiply(x, base);
}

// ---- Exact quotients: a big integer in 32-bit limbs ----

// Up to 80 digits (266 bits) times 10^160 (532 bits), shifted by up to 586
// bits in the quotient below: at most about 900 bits.
inline constexpr int BIN_LIMBS = 40;

struct Binary {
    std::uint32_t limb[BIN_LIMBS];  // lowest first
    int n;                          // limbs in use, the top one not 0
};

void bin_set(Binary& x, std::uint32_t v) {
    x.n = v != 0 ? 1 : 0;
    x.limb[0] = v;
}

// x * factor + add.
void bin_multiply_add(Binary& x, std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (int i = 0; i < x.n; ++i) {
        std::uint64_t t = std::uint64_t{x.limb[i]} * factor + carry;
        x.limb[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0) x.limb[x.n++] = static_cast<std::uint32_t>(carry);
}

void bin_multiply_ten_power(Binary& x, int count) {
    for (; count >= 9; count -= 9) bin_multiply_add(x, DEC_BASE, 0);
    for (; count > 0; --count) bin_multiply_add(x, 10, 0);
}

int bin_bit_length(const Binary& x) {
    if (x.n == 0) return 0;
    int bits = 32 * (x.n - 1);
    for (std::uint32_t top = x.limb[x.n - 1]; top != 0; top >>= 1) ++bits;
    return bits;
}

void bin_shift_left(Binary& x, int bits) {
    if (x.n == 0 || bits == 0) return;
    int limbs = bits / 32;
    int rest = bits % 32;
    int n = x.n + limbs + 1;
    for (int i = n - 1; i >= 0; --i) {
        int from = i - limbs;
        std::uint64_t high = from >= 0 && from < x.n ? x.limb[from] : 0;
        std::uint64_t low = from - 1 >= 0 && from - 1 < x.n ? x.limb[from - 1] : 0;
        x.limb[i] = static_cast<std::uint32_t>(((high << 32 | low) << rest) >> 32);
    }
    x.n = n;
    while (x.n > 0 && x.limb[x.n - 1] == 0) --x.n;
}

void bin_shift_right_one(Binary& x) {
    for (int i = 0; i < x.n; ++i) {
        std::uint32_t next = i + 1 < x.n ? x.limb[i + 1] : 0;
        x.limb[i] = (x.limb[i] >> 1) | (next << 31);
    }
    while (x.n > 0 && x.limb[x.n - 1] == 0) --x.n;
}

int bin_compare(const Binary& a, const Binary& b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

// a - b, where a >= b.
void bin_subtract(Binary& a, const Binary& b) {
    std::int64_t borrow = 0;
    for (int i = 0; i < a.n; ++i) {
        std::int64_t t = std::int64_t{a.limb[i]} - (i < b.n ? b.limb[i] : 0) - borrow;
        borrow = t < 0 ? 1 : 0;
        a.limb[i] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    while (a.n > 0 && a.limb[a.n - 1] == 0) --a.n;
}

// floor(num * 2^shift / den) for a quotient below 2^55, and whether the
// division leaves a remainder.
std::uint64_t scaled_quotient(Binary num, Binary den, int shift, bool* remainder) {
    if (shift >= 0)
        bin_shift_left(num, shift);
    else
        bin_shift_left(den, -shift);
    bin_shift_left(den, 54);
    std::uint64_t q = 0;
    for (int bit = 54; bit >= 0; --bit) {
        if (bin_compare(num, den) >= 0) {
            bin_subtract(num, den);
            q |= std::uint64_t{1} << bit;
        }
        bin_shift_right_one(den);
    }
    *remainder = num.n != 0;
    return q;
}

}  // namespace

int exact_leading_digits(double a, int* digit, int count) {
    std::uint64_t bits = double_bits(a);
    int field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (field != 0) {
        m |= std::uint64_t{1} << 52;
        e = field - 1075;
    }
    // a = m * 2^e = m * 5^-e * 10^e: an integer written out, and a power of ten.
    Decimal x;
    x.limb[0] = static_cast<std::uint32_t>(m % DEC_BASE);
    x.limb[1] = static_cast<std::uint32_t>(m / DEC_BASE % DEC_BASE);
    x.limb[2] = static_cast<std::uint32_t>(m / DEC_BASE / DEC_BASE);
    x.n = 3;
    while (x.n > 0 && x.limb[x.n - 1] == 0) --x.n;
    int ten_power = 0;
    if (e >= 0) {
        dec_multiply_power(x, 2, e);
    } else {
        dec_multiply_power(x, 5, -e);
        ten_power = e;
    }

    // The digits from the top, the top limb without its leading zeros.
    int top_digits = 0;
    for (std::uint32_t t = x.limb[x.n - 1]; t != 0; t /= 10) ++top_digits;
    int written = 0;
    for (int i = x.n - 1; i >= 0 && written < count; --i) {
        char group[9];
        std::uint32_t limb = x.limb[i];
        for (int j = 8; j >= 0; --j) {
            group[j] = static_cast<char>('0' + limb % 10);
            limb /= 10;
        }
        for (int j = i == x.n - 1 ? 9 - top_digits : 0; j < 9 && written < count; ++j)
            digit[written++] = group[j] - '0';
    }
    for (; written < count; ++written) digit[written] = 0;
    return top_digits + 9 * (x.n - 1) - 1 + ten_power;
}

bool exact_decimal_value(std::string_view digits, int exponent, double* value) {
    if (digits.empty() || digits.size() > static_cast<std::size_t>(EXACT_DIGITS_MAX) ||
        exponent < -EXACT_EXPONENT_MAX || exponent > EXACT_EXPONENT_MAX)
        return false;
    Binary num;
    bin_set(num, 0);
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return false;
        bin_multiply_add(num, 10, static_cast<std::uint32_t>(ch - '0'));
    }
    if (num.n == 0) {
        *value = 0.0;
        return true;
    }
    Binary den;
    bin_set(den, 1);
    if (exponent >= 0)
        bin_multiply_ten_power(num, exponent);
    else
        bin_multiply_ten_power(den, -exponent);

    // x = num / den.  With a and b the bit lengths, x lies between 2^(a-b-1)
    // and 2^(a-b+1), so x * 2^s for s = 53 - a + b lies between 2^52 and
    // 2^54; one step more when it fell below 2^53.
    int s = 53 - bin_bit_length(num) + bin_bit_length(den);
    bool remainder = false;
    std::uint64_t q = scaled_quotient(num, den, s, &remainder);
    if (q < (std::uint64_t{1} << 53)) {
        ++s;
        q = scaled_quotient(num, den, s, &remainder);
    }
    // q has 54 bits: 53 of the mantissa and the one behind them; the
    // remainder says whether anything lies further behind.
    std::uint64_t mantissa = q >> 1;
    bool half = (q & 1) != 0;
    if (half && (remainder || (mantissa & 1) != 0)) ++mantissa;
    if (mantissa == (std::uint64_t{1} << 53)) {
        mantissa >>= 1;
        --s;
    }
    *value = kt_scalbn(static_cast<double>(mantissa), 1 - s);
    return true;
}
