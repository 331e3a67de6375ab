// The web edition's lookup: the page hands over the catalogue of its
// language, a .mo file as msgfmt writes it (po/*.po, built by
// scripts/build-web), and tr() finds a msgid in it; the catalogues of named
// languages (the handouts' language) it may hand over beside it.  The page
// hands its catalogue over again when its language is switched.
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "messages/mo_file.h"

namespace {

// The catalogues' bytes, kept for the run: tr() hands out pointers into
// them, which a later switch of the language must leave valid.  Every
// catalogue handed over is held (a page has two languages: the same bytes
// handed over again are the one held).
std::deque<std::string> held;
std::string_view catalogue;
std::map<std::string, std::string_view> named;

std::string_view kept(const char* bytes, int size) {
    std::string_view given(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
    for (const std::string& c : held)
        if (c == given) return c;
    return held.emplace_back(given);
}

}  // namespace

void messages_start(const char*) {}

// The page's catalogue (size bytes at bytes); a catalogue that is no .mo file
// of little-endian words leaves every text in English.
extern "C" void kt_set_catalogue(const char* bytes, int size) { catalogue = kept(bytes, size); }

// The catalogue of the language ("pl", "en") for tr_in, whatever the page's
// own language.
extern "C" void kt_set_language_catalogue(const char* language, const char* bytes, int size) {
    named[language ? language : ""] = kept(bytes, size);
}

const char* tr(const char* msgid) {
    const char* t = mo_translation(catalogue, msgid);
    return t ? t : msgid;
}

const char* tr_in(const char* language, const char* msgid) {
    std::string lang = language ? language : "";
    auto it = named.find(lang);
    if (it != named.end()) {
        const char* t = mo_translation(it->second, msgid);
        return t ? t : msgid;
    }
    // The page's own catalogue, when it is of that language (its header
    // names it, "Language: pl").
    const char* header = mo_translation(catalogue, "");
    if (header && std::string_view(header).find("Language: " + lang + "\n") != std::string::npos) {
        const char* t = mo_translation(catalogue, msgid);
        return t ? t : msgid;
    }
    return msgid;
}
