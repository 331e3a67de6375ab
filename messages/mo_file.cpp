// The lookup in a .mo catalogue (messages/mo_file.h): a binary search of its
// sorted table of originals.
#include "messages/mo_file.h"

#include <cstdint>
#include <cstring>

namespace {

std::uint32_t word(std::string_view mo, std::size_t at) {
    if (at + 4 > mo.size()) return 0;
    auto b = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(mo[at + k]));
    };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// The string of entry k of the table at `table`, when it lies in the bytes
// with the NUL that ends it.
const char* entry(std::string_view mo, std::uint32_t table, std::uint32_t k,
                  std::uint32_t& length) {
    length = word(mo, table + 8 * std::size_t{k});
    std::uint32_t at = word(mo, table + 8 * std::size_t{k} + 4);
    if (std::size_t{at} + length >= mo.size()) return nullptr;
    return mo.data() + at;
}

}  // namespace

const char* mo_translation(std::string_view mo, const char* msgid) {
    if (word(mo, 0) != 0x950412deU) return nullptr;
    std::uint32_t count = word(mo, 8), originals = word(mo, 12), translations = word(mo, 16);
    if (std::size_t{originals} + 8 * std::size_t{count} > mo.size() ||
        std::size_t{translations} + 8 * std::size_t{count} > mo.size())
        return nullptr;
    std::uint32_t low = 0, high = count;
    while (low < high) {
        std::uint32_t mid = low + (high - low) / 2, length = 0;
        const char* original = entry(mo, originals, mid, length);
        if (!original) return nullptr;
        int order = std::strcmp(msgid, original);
        if (order == 0) {
            const char* translation = entry(mo, translations, mid, length);
            return translation && length > 0 ? translation : nullptr;
        }
        if (order < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return nullptr;
}
