// The messages of plot-report and class-kit (and the drawings' words) in
// the language of a locale while the object lives, as the tools read
// LC_ALL; English (C) after.  The catalogues are the build tree's
// (TESTS_LOCALEDIR); the tests run under C otherwise.
#pragma once

#include <cstdlib>

#include "messages/messages.h"

struct MessagesIn {
    explicit MessagesIn(const char* locale) {
        setenv("LC_ALL", locale, 1);
        messages_start(TESTS_LOCALEDIR);
    }
    ~MessagesIn() {
        setenv("LC_ALL", "C", 1);
        messages_start(TESTS_LOCALEDIR);
    }
    MessagesIn(const MessagesIn&) = delete;
    MessagesIn& operator=(const MessagesIn&) = delete;
};
