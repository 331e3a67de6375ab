// A drawing's files written so that a failure spoils no file that was there
// (plot/output_file.h): new files in the target's folder, renamed into place
// when all are complete, removed on a failure or a signal.
#include "plot/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "messages/messages.h"
#include "plot/report_sheets.h"

static_assert(OUTPUT_FILES_AT_ONCE >= MOST_PAGES, "every page of a drawing is a file under way");

namespace {

std::string system_error(int code) { return std::strerror(code); }

// What an existing file is, for the refusal.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return tr("it is a directory, and only a regular file is replaced");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("it is a device, and only a regular file is replaced");
    if (S_ISFIFO(mode)) return tr("it is a pipe, and only a regular file is replaced");
    if (S_ISSOCK(mode)) return tr("it is a socket, and only a regular file is replaced");
    return tr("it is not a regular file, and only a regular file is replaced");
}

// The file a name stands for, links followed; empty with error when it may
// not be written.  exists tells whether it is there, mode its permissions.
bool resolve(const std::string& name, std::string& target, bool& exists, mode_t& mode,
             std::string& error) {
    struct stat link;
    if (lstat(name.c_str(), &link) != 0) {
        if (errno != ENOENT) return error = system_error(errno), false;
        target = name;
        exists = false;
        return true;
    }
    struct stat st;
    if (stat(name.c_str(), &st) != 0) {
        if (errno == ENOENT) return error = tr("it is a link to a file that does not exist"), false;
        return error = system_error(errno), false;
    }
    if (!S_ISREG(st.st_mode)) return error = kind_of(st.st_mode), false;
    if (access(name.c_str(), W_OK) != 0)
        return error =
                   errno == EACCES || errno == EROFS ? tr("it is read-only") : system_error(errno),
               false;
    target = name;
    if (S_ISLNK(link.st_mode)) {
        char real[PATH_MAX];
        if (realpath(name.c_str(), real) == nullptr) return error = system_error(errno), false;
        target = real;
    }
    exists = true;
    mode = st.st_mode & 0777;
    return true;
}

// The folder of a file name and the name within it.
void split(const std::string& path, std::string& folder, std::string& leaf) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = "";
        leaf = path;
    } else {
        folder = path.substr(0, slash + 1);
        leaf = path.substr(slash + 1);
    }
}

// The folder of a file as a message shows it: the working folder by its
// full name.
std::string folder_shown(const OutputFile& file) {
    if (file.folder.empty()) {
        char here[PATH_MAX];
        return getcwd(here, sizeof here) != nullptr ? here : tr("(the working folder)");
    }
    if (file.folder.size() > 1) return file.folder.substr(0, file.folder.size() - 1);
    return file.folder;
}

// Why a new file cannot be made in the folder of a file: the system's word
// and what it means for the folder.  opening tells that the folder itself
// could not be reached.
std::string folder_error(const OutputFile& file, int code, bool opening) {
    std::string why = system_error(code);
    std::string folder = folder_shown(file);
    switch (code) {
    case EACCES:
        return fill((opening ? tr("%1: you may not enter its folder %2")
                             : tr("%1: you may not write into its folder %2")),
                    {why, folder});
    case EROFS:
        return fill(tr("%1: its folder %2 is on a disk that may only be read"), {why, folder});
    case ENOENT: return fill(tr("%1: its folder %2 does not exist"), {why, folder});
    case ENOTDIR: return fill(tr("%1: %2 is not a folder"), {why, folder});
    default: return system_error(code);
    }
}

// The signals that end a run, whose default action ends the program.
const int ENDING_SIGNALS[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,   SIGALRM,
                              SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGABRT};

// The new files under way, for the signal handler: a line is filled while
// the signals are held back, and live says it names a file of this run.
struct Pending {
    int dir;
    char name[48];
    volatile sig_atomic_t live;
};
Pending pending[OUTPUT_FILES_AT_ONCE];
bool taken[OUTPUT_FILES_AT_ONCE];

// Removes the new files and ends the program as the signal does, its
// default action taken once the handler lets it through.
void on_ending_signal(int sig) {
    int saved = errno;
    for (Pending& p : pending)
        if (p.live) unlinkat(p.dir, p.name, 0);
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(sig, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    errno = saved;
}

sigset_t ending_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ENDING_SIGNALS) sigaddset(&set, sig);
    return set;
}

// Once: the handler for every ending signal whose action is still the
// default one (an ignored signal, as under nohup, stays ignored).
void install_handler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction act = {};
    act.sa_handler = on_ending_signal;
    act.sa_mask = ending_set();
    for (int sig : ENDING_SIGNALS) {
        struct sigaction now;
        if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_DFL &&
            !(now.sa_flags & SA_SIGINFO))
            sigaction(sig, &act, nullptr);
    }
}

// Holds the ending signals back; hold_off lets them through again.
sigset_t hold_signals() {
    sigset_t set = ending_set(), before;
    sigprocmask(SIG_BLOCK, &set, &before);
    return before;
}
void hold_off(const sigset_t& before) { sigprocmask(SIG_SETMASK, &before, nullptr); }

// Creates a file of this run in the folder under a short name of its own,
// whatever the length of the target's name: the process and a count.
// O_EXCL makes sure the file is ours and no other.  -1 with errno when it
// cannot be made.
int own_file(int dir, const char* ending, mode_t mode, std::string& name) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".plot-report-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ending;
        int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Why the old file cannot be moved off its name: above all another user's
// file in a folder where only a file's owner may remove it (the sticky bit
// of /tmp).
std::string replace_error(const OutputFile& file, int code) {
    struct stat folder, old;
    if ((code == EPERM || code == EACCES) && fstat(file.dir, &folder) == 0 &&
        (folder.st_mode & S_ISVTX) &&
        fstatat(file.dir, file.leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        old.st_uid != geteuid() && folder.st_uid != geteuid())
        return fill(tr("%1: it belongs to another user, and its folder %2 lets only a file's "
                       "owner replace it"),
                    {system_error(code), folder_shown(file)});
    if (code == EACCES || code == EROFS) return folder_error(file, code, false);
    return system_error(code);
}

// The old file goes under a name of this run, beside it; kept names it.
bool move_aside(OutputFile& file) {
    std::string name;
    int fd = own_file(file.dir, ".old", 0600, name);
    if (fd < 0) return file.error = folder_error(file, errno, false), false;
    close(fd);
    if (renameat(file.dir, file.leaf.c_str(), file.dir, name.c_str()) != 0) {
        file.error = replace_error(file, errno);
        unlinkat(file.dir, name.c_str(), 0);
        return false;
    }
    file.kept = name;
    return true;
}

// The old files of the first count files back under their names; what
// cannot go back is named in error with the name it is kept under.
void put_back(OutputFile* files, std::size_t count, std::string& error) {
    for (std::size_t k = 0; k < count; ++k) {
        OutputFile& f = files[k];
        if (f.kept.empty()) continue;
        if (renameat(f.dir, f.kept.c_str(), f.dir, f.leaf.c_str()) != 0) {
            error += fill(tr("; the old %1 could not be put back (%2) and is kept as %3"),
                          {f.target, system_error(errno), f.folder + f.kept});
            continue;
        }
        f.kept.clear();
    }
}

// The same name in the same folder: a page whose name is a link to another
// page's file.
bool same_entry(const OutputFile& a, const OutputFile& b) {
    struct stat da, db;
    return a.leaf == b.leaf && fstat(a.dir, &da) == 0 && fstat(b.dir, &db) == 0 &&
           da.st_dev == db.st_dev && da.st_ino == db.st_ino;
}

}  // namespace

bool output_allowed(const std::string& name, std::string& error) {
    std::string target;
    bool exists = false;
    mode_t mode = 0;
    return resolve(name, target, exists, mode, error);
}

bool output_open(OutputFile& file, const std::string& name) {
    file = OutputFile{};
    bool exists = false;
    mode_t mode = 0;
    if (!resolve(name, file.target, exists, mode, file.error)) return false;
    split(file.target, file.folder, file.leaf);
    install_handler();
    // The folder is held open and the new file named within it, so that
    // the new file's name fits wherever the target's does.
    file.dir =
        open(file.folder.empty() ? "." : file.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (file.dir < 0) return file.error = folder_error(file, errno, true), false;
    for (std::size_t k = 0; k < OUTPUT_FILES_AT_ONCE && file.slot < 0; ++k)
        if (!taken[k]) file.slot = static_cast<int>(k);
    if (file.slot < 0) {
        file.error = fill(tr("more than %1 files at once"), {std::to_string(OUTPUT_FILES_AT_ONCE)});
        output_discard(file);
        return false;
    }
    taken[file.slot] = true;
    sigset_t before = hold_signals();
    std::string temporary;
    int fd = own_file(file.dir, ".part", 0666, temporary);
    int code = errno;
    if (fd >= 0) {
        Pending& p = pending[file.slot];
        p.dir = file.dir;
        std::memcpy(p.name, temporary.c_str(), temporary.size() + 1);
        p.live = 1;
        file.fd = fd;
        file.temporary = temporary;
    }
    hold_off(before);
    if (fd < 0) {
        file.error = code == EEXIST ? tr("no free name for a new file in its folder")
                                    : folder_error(file, code, false);
        output_discard(file);
        return false;
    }
    if (exists && fchmod(fd, mode) != 0) {
        file.error = system_error(errno);
        output_discard(file);
        return false;
    }
    return true;
}

namespace {

// The pending bytes to the new file.
bool write_pending(OutputFile& file) {
    const char* data = file.pending.data();
    std::size_t length = file.pending.size();
    while (!file.failed && length > 0) {
        ssize_t n = write(file.fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            file.failed = true;
            file.error = n < 0 ? system_error(errno) : tr("nothing written");
            break;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    file.pending.clear();
    return !file.failed;
}

}  // namespace

bool output_write(OutputFile& file, const unsigned char* data, std::size_t length) {
    if (file.failed) return false;
    file.pending.append(reinterpret_cast<const char*>(data), length);
    return file.pending.size() < OUTPUT_PIECE_BYTES || write_pending(file);
}

bool output_close(OutputFile& file) {
    if (file.fd < 0) return !file.failed;
    write_pending(file);
    if (!file.failed && fsync(file.fd) != 0 && errno != EINVAL) {
        file.failed = true;
        file.error = system_error(errno);
    }
    if (close(file.fd) != 0 && !file.failed) {
        file.failed = true;
        file.error = system_error(errno);
    }
    file.fd = -1;
    return !file.failed;
}

bool output_commit_all(OutputFile* files, std::size_t count, std::size_t& failed) {
    // A signal now would find the names half changed: it waits until every
    // name is settled and then ends the program as before.
    sigset_t before = hold_signals();
    bool ok = true;
    failed = 0;
    auto fail = [&](std::size_t k) {
        ok = false;
        failed = k;
        files[k].failed = true;
    };

    // Every new file complete, and once more just before: what took a
    // target's place while the drawing was made is not replaced either.
    for (std::size_t k = 0; k < count && ok; ++k) {
        OutputFile& f = files[k];
        if (f.fd >= 0) output_close(f);
        if (f.failed || f.temporary.empty()) {
            if (f.error.empty()) f.error = tr("it was not drawn");
            fail(k);
            break;
        }
        std::string target;
        mode_t mode = 0;
        if (!resolve(f.target, target, f.had_old, mode, f.error)) {
            fail(k);
            break;
        }
        f.same_as = -1;
        for (std::size_t j = 0; j < k && f.had_old; ++j)
            if (files[j].had_old && same_entry(files[j], f)) f.same_as = static_cast<int>(j);
    }

    // Every old file aside under a name of this run.  This is the proof
    // that each can be replaced (another user's file in a folder where only
    // the owner may remove it cannot): the first that cannot ends the run
    // here, and the ones moved before go back.  A single file needs no
    // proof: its new file replaces it in one step, or it stays.
    std::size_t moved = 0;
    while (ok && moved < count) {
        OutputFile& f = files[moved];
        if (count > 1 && f.had_old && f.same_as < 0 && !move_aside(f)) {
            fail(moved);
            put_back(files, moved, f.error);
            break;
        }
        ++moved;
    }

    // The new files take the names.  Should one fail even now, the new files
    // that took theirs give them up and every old file goes back.
    std::size_t named = 0;
    while (ok && named < count) {
        OutputFile& f = files[named];
        if (renameat(f.dir, f.temporary.c_str(), f.dir, f.leaf.c_str()) != 0) {
            f.error = replace_error(f, errno);
            fail(named);
            for (std::size_t j = 0; j < named; ++j)
                if (!files[j].had_old) unlinkat(files[j].dir, files[j].leaf.c_str(), 0);
            put_back(files, count, f.error);
            break;
        }
        pending[f.slot].live = 0;
        f.temporary.clear();
        ++named;
    }

    // All in place: the old files go.
    for (std::size_t k = 0; k < count && ok; ++k) {
        OutputFile& f = files[k];
        if (!f.kept.empty()) unlinkat(f.dir, f.kept.c_str(), 0);
        f.kept.clear();
    }
    for (std::size_t k = 0; k < count; ++k) output_discard(files[k]);
    hold_off(before);
    return ok;
}

void output_discard(OutputFile& file) {
    sigset_t before = hold_signals();
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    file.pending.clear();
    if (!file.temporary.empty()) unlinkat(file.dir, file.temporary.c_str(), 0);
    file.temporary.clear();
    if (file.slot >= 0) {
        pending[file.slot].live = 0;
        taken[file.slot] = false;
    }
    file.slot = -1;
    if (file.dir >= 0) close(file.dir);
    file.dir = -1;
    hold_off(before);
}
