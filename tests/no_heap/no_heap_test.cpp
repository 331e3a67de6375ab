// The computations take no memory from the heap: every operator new of this
// executable is replaced by one that counts, and the count must not move
// while the computations run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "bench/exercise_data.h"
#include "bend/bend.h"
#include "channel/channel.h"
#include "runtime/number_format.h"
#include "runtime/number_parse.h"

namespace {
long allocations = 0;

void* counted(std::size_t n) {
    ++allocations;
    return std::malloc(n ? n : 1);
}

void* counted_aligned(std::size_t n, std::align_val_t a) {
    ++allocations;
    std::size_t align = static_cast<std::size_t>(a);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = counted_aligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted_aligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted_aligned(n, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// The counter sees what this executable allocates, a container of the
// standard library included; without that the tests below would prove nothing.
TEST(NoHeap, TheCounterSeesAnAllocation) {
    long before = allocations;
    std::vector<double> v(64);
    asm volatile("" : : "r"(v.data()) : "memory");
    EXPECT_EQ(allocations - before, 1);
}

TEST(NoHeap, ComputeChannelAllocatesNothing) {
    ChannelData d = exercise_channel();
    ChannelResult r;
    long before = allocations;
    bool found = compute_channel(d, r);
    bool again = compute_channel(d, r);  // the rerun from the width left in Bp
    long during = allocations - before;
    EXPECT_TRUE(found);
    EXPECT_TRUE(again);
    EXPECT_EQ(during, 0);
}

TEST(NoHeap, AWholeBendLayoutAllocatesNothing) {
    BendData d = exercise_bend();
    BendState s;
    long before = allocations;
    reset_bend_state(d, s);
    choose_step_counts(d, s);
    int parts = 0;
    while (!s.last_part && parts < 1000) {
        PartResult r = next_part(d, s);
        asm volatile("" : : "r"(&r) : "memory");
        ++parts;
    }
    long during = allocations - before;
    EXPECT_GT(parts, 30);
    EXPECT_TRUE(s.last_part);
    EXPECT_EQ(during, 0);
}

// What the results screens and the data prompts convert, on both paths of
// the fixed-point output (an exact integer takes the long expansion).
TEST(NoHeap, NumberConversionAllocatesNothing) {
    char text[FIXED_TEXT_MAX];
    double value = 0;
    int total = 0;
    long before = allocations;
    for (double v : {350.0, 68.56187, -0.001, 1e20, 0.0}) total += format_fixed(text, v, 10, 7);
    bool read = parse_real("1.2", &value) && parse_real("2E-1", &value) && parse_real(".5", &value);
    long during = allocations - before;
    EXPECT_GT(total, 0);
    EXPECT_TRUE(read);
    EXPECT_EQ(during, 0);
}

}  // namespace
