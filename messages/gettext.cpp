// The native lookup: glibc's gettext, in the language LC_MESSAGES names; the
// catalogue of a named language read from the same folder.
#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "messages/messages.h"
#include "messages/mo_file.h"

#ifndef KT_LOCALEDIR
#define KT_LOCALEDIR "/usr/share/locale"
#endif

namespace {

// The folder of the catalogues (LANG/LC_MESSAGES/kt-wol.mo in it): the
// folder "locale" beside the executable when it is there, else the
// installed ones.
std::string catalogue_folder() {
    std::string folder = KT_LOCALEDIR;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = self.parent_path() / "locale";
        if (std::filesystem::is_directory(beside, ec)) folder = beside.string();
    }
    return folder;
}

std::string& folder_chosen() {
    static std::string folder;
    return folder;
}

}  // namespace

void messages_start(const char* folder) {
    // The messages alone: numbers are written by the project's own code,
    // and the character type stays the C library's default (the catalogue
    // is asked for UTF-8 below, whatever LC_CTYPE says).
    std::setlocale(LC_MESSAGES, "");
    folder_chosen() = folder ? folder : catalogue_folder();
    bindtextdomain(MESSAGES_DOMAIN, folder_chosen().c_str());
    bind_textdomain_codeset(MESSAGES_DOMAIN, "UTF-8");
    textdomain(MESSAGES_DOMAIN);
}

const char* tr(const char* msgid) { return dgettext(MESSAGES_DOMAIN, msgid); }

const char* tr_in(const char* language, const char* msgid) {
    // Each language's catalogue read once, whole, and kept for the run (the
    // map's nodes stay where they are, and so the texts in them).
    static std::map<std::string, std::string> read;
    auto it = read.find(language);
    if (it == read.end()) {
        if (folder_chosen().empty()) folder_chosen() = catalogue_folder();
        std::ifstream in(
            folder_chosen() + "/" + language + "/LC_MESSAGES/" + MESSAGES_DOMAIN + ".mo",
            std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        it = read.emplace(language, std::move(bytes)).first;
    }
    const char* t = mo_translation(it->second, msgid);
    return t ? t : msgid;
}
