// The native lookup: glibc's gettext, in the language LC_MESSAGES names.
#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "messages/messages.h"

#ifndef KT_LOCALEDIR
#define KT_LOCALEDIR "/usr/share/locale"
#endif

void messages_start() {
    // The messages alone: numbers are written by the project's own code,
    // and the character type stays the C library's default (the catalogue
    // is asked for UTF-8 below, whatever LC_CTYPE says).
    std::setlocale(LC_MESSAGES, "");
    std::string folder = KT_LOCALEDIR;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = self.parent_path() / "locale";
        if (std::filesystem::is_directory(beside, ec)) folder = beside.string();
    }
    bindtextdomain(MESSAGES_DOMAIN, folder.c_str());
    bind_textdomain_codeset(MESSAGES_DOMAIN, "UTF-8");
    textdomain(MESSAGES_DOMAIN);
}

const char* tr(const char* msgid) { return dgettext(MESSAGES_DOMAIN, msgid); }
