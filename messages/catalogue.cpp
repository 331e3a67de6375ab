// The web edition's lookup: the page hands over the catalogue of its
// language, a .mo file as msgfmt writes it (po/*.po, built by
// scripts/build-web), and tr() finds a msgid in its sorted table of
// originals.  The page hands a catalogue over again when its language is
// switched.
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "messages/messages.h"

namespace {

// Every catalogue handed over, kept for the run: tr() hands out pointers
// into them, which a later switch of the language must leave valid (a page
// has two languages: the same bytes handed over again are the one kept).
std::deque<std::string> held;
const std::string* catalogue = nullptr;
std::uint32_t count = 0, originals = 0, translations = 0;

std::uint32_t word(std::size_t at) {
    if (!catalogue || at + 4 > catalogue->size()) return 0;
    auto b = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>((*catalogue)[at + k]));
    };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// The string of entry k of the table at `table`, when it lies in the bytes.
const char* entry(std::uint32_t table, std::uint32_t k, std::uint32_t& length) {
    length = word(table + 8 * std::size_t{k});
    std::uint32_t at = word(table + 8 * std::size_t{k} + 4);
    if (std::size_t{at} + length >= catalogue->size()) return nullptr;
    return catalogue->data() + at;
}

}  // namespace

void messages_start() {}

// The page's catalogue (size bytes at bytes); a catalogue that is no .mo file
// of little-endian words leaves every text in English.
extern "C" void kt_set_catalogue(const char* bytes, int size) {
    std::string_view given(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
    catalogue = nullptr;
    for (const std::string& c : held)
        if (c == given) catalogue = &c;
    if (!catalogue) catalogue = &held.emplace_back(given);
    count = 0;
    if (word(0) != 0x950412deU) return;
    count = word(8);
    originals = word(12);
    translations = word(16);
    if (std::size_t{originals} + 8 * std::size_t{count} > catalogue->size() ||
        std::size_t{translations} + 8 * std::size_t{count} > catalogue->size())
        count = 0;
}

const char* tr(const char* msgid) {
    std::uint32_t low = 0, high = count;
    while (low < high) {
        std::uint32_t mid = low + (high - low) / 2, length = 0;
        const char* original = entry(originals, mid, length);
        if (!original) return msgid;
        int order = std::strcmp(msgid, original);
        if (order == 0) {
            const char* translation = entry(translations, mid, length);
            return translation && length > 0 ? translation : msgid;
        }
        if (order < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return msgid;
}
