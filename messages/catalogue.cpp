// The web edition's lookup: the page hands over the catalogue of its
// language, a .mo file as msgfmt writes it (po/*.po, built by
// scripts/build-web), and tr() finds a msgid in it; the catalogues of named
// languages (the handouts' language) it may hand over beside it.
#include <map>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "messages/mo_file.h"

namespace {

// The catalogues' bytes, kept for the run: tr() hands out pointers into
// them.
std::string catalogue;
std::map<std::string, std::string> named;

}  // namespace

void messages_start(const char*) {}

// The page's catalogue (size bytes at bytes); a catalogue that is no .mo file
// of little-endian words leaves every text in English.
extern "C" void kt_set_catalogue(const char* bytes, int size) {
    catalogue.assign(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
}

// The catalogue of the language ("pl", "en") for tr_in, whatever the page's
// own language.
extern "C" void kt_set_language_catalogue(const char* language, const char* bytes, int size) {
    named[language ? language : ""].assign(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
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
