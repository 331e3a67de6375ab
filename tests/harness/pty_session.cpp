// The process side of a session: the pseudo-terminal, the program in it, its
// output read into the emulator, keys, the end of the program and its files.
#include "harness/pty_session.h"

#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A negative timeout stands for the session's own, so -1 means 5000 ms unless the options say
// otherwise. The result is a fixed moment, not a length, so a loop that pumps many times spends
// one budget and does not start it afresh on each turn.
Clock::time_point deadline_after(const PtySession& s, int timeout_ms) {
    return Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? s.opt.timeout_ms : timeout_ms);
}

int ms_left(Clock::time_point deadline) {
    // Rounded up, so that a wait never ends before its deadline.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A deadline that has passed gives 0, which callers take as expired. The cap of 1 << 30 keeps
    // the value within the int that poll takes.
    return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}

std::string errno_text(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

// Takes the program's status once it has ended; never waits.
void reap(PtySession& s) {
    // The pid must be positive here: wait4 would take -1 as any child of the harness and 0 as any
    // child in its process group. Once `exited` is set the status has been consumed and must not
    // be asked for again.
    if (s.pid <= 0 || s.exited) return;
    int status = 0;
    // wait4 rather than waitpid, because it fills in the resource usage together with the status.
    // With WNOHANG it returns 0 while the program still runs.
    pid_t r = wait4(s.pid, &status, WNOHANG, &s.usage);
    if (r != s.pid) return;
    s.exited = true;
    if (WIFSIGNALED(status)) {
        s.exit_signal = WTERMSIG(status);
    } else {
        // Stopped children are not asked for in the options above, so a status that is not a
        // signal can only be a normal exit.
        s.exit_code = WEXITSTATUS(status);
    }
    if (s.pidfd >= 0) close(s.pidfd);
    s.pidfd = -1;
}

// Everything the master has now, at most 64 KiB at a time so that a program
// that never stops writing cannot hold the harness.  EIO means no slave is
// open at this moment: before the program has opened /dev/tty, or after its end.
int read_master(PtySession& s) {
    int got = 0;
    char buf[4096];
    // The limit is tested before each read, so with full buffers the loop ends after 16 reads of
    // 4096 bytes. What is left stays in the terminal for the next pump.
    while (s.master >= 0 && got < 65536) {
        ssize_t n = read(s.master, buf, sizeof buf);
        if (n > 0) {
            // Bytes show that a slave was open after all, so the mark of an earlier EIO is taken
            // back and pty_pump polls the master again.
            s.slave_closed = false;
            pty_feed(s, std::string_view(buf, static_cast<size_t>(n)));
            got += static_cast<int>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            // Nothing to read for now. The flag is left alone, so after an earlier EIO pty_pump
            // keeps looking every 10 ms until bytes arrive.
            break;
        } else {
            // End of file and every other error land here as well, not only EIO, so pty_pump stops
            // polling a master that cannot deliver.
            s.slave_closed = true;
            break;
        }
    }
    return got;
}

// The terminal's modes as the program left them, read through the slave
// while the master still holds the terminal.
void read_final_modes(PtySession& s) {
    if (s.master < 0 || s.have_modes_after || s.slave_name.empty()) return;
    // O_NOCTTY keeps the terminal from becoming the harness's own controlling terminal, and
    // O_NONBLOCK keeps the open from waiting for a carrier.
    int fd = open(s.slave_name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (tcgetattr(fd, &s.modes_after) == 0) s.have_modes_after = true;
    close(fd);
}

// "NAME=VALUE" or "NAME" applied to an environment.
void apply_env(std::vector<std::string>& env, const std::string& item) {
    // Without a '=' find returns npos, and substr then takes the whole item as the name.
    std::string name = item.substr(0, item.find('='));
    // The '=' must follow the name directly: "TERM" removes "TERM=xterm" but leaves "TERMINFO=/x".
    // Old entries go before the new one is added, so a name that is set occurs once.
    std::erase_if(env, [&](const std::string& e) {
        return e.compare(0, name.size(), name) == 0 && e.size() > name.size() &&
               e[name.size()] == '=';
    });
    if (item.find('=') != std::string::npos) env.push_back(item);
}

// Nothing is returned when the file cannot be opened. An empty file gives an empty string: the
// insertion then sets failbit on `all`, which str() does not look at.
std::optional<std::string> read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void remove_tree(const std::string& dir) {
    namespace fs = std::filesystem;
    // Errors of the calls below go into ec instead of being thrown, since this also runs from the
    // session's destructor through pty_close.
    std::error_code ec;
    // A test may have taken the write permission away to make the program fail.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator enters a directory only when it is advanced past it, so permissions granted in
    // the loop body come in time for the descent.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symbolic links are left out because fs::permissions follows them and would change a
        // directory outside the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir, ec);
}

// Stages of the child's preparation, told back through a pipe when one fails.
enum ChildStage { STAGE_SETSID, STAGE_CTTY, STAGE_DUP, STAGE_CHDIR, STAGE_BEFORE_EXEC, STAGE_EXEC };
// In the order of ChildStage: the parent uses the stage number from the pipe as the index here, so
// a new stage needs its name at the same place.
const char* const stage_names[] = {"setsid", "controlling terminal", "redirection",
                                   "chdir",  "before_exec",          "exec"};

// Reports the current errno, so it has to be called before anything else can change it. _exit
// skips the exit handlers and the stdio buffers that fork copied from the harness.
[[noreturn]] void child_fail(int pipe_fd, int stage) {
    int report[2] = {stage, errno};
    [[maybe_unused]] ssize_t w = write(pipe_fd, report, sizeof report);
    _exit(127);
}

[[noreturn]] void run_child(const PtySession& s, int slave, int null_fd, int out_fd, int err_fd,
                            int pipe_fd, char* const* argv, char* const* envp) {
    // Has to come first: TIOCSCTTY works only for a session leader that has no terminal yet. It
    // also gives the child a process group numbered like its pid, which pty_close relies on to
    // kill the whole group.
    if (setsid() < 0) child_fail(pipe_fd, STAGE_SETSID);
    if (slave >= 0 && ioctl(slave, TIOCSCTTY, 0) < 0) child_fail(pipe_fd, STAGE_CTTY);
    // The copies made by dup2 do not carry close-on-exec, so 0, 1 and 2 survive the exec while the
    // originals close. Without a terminal pty_start always opens a file for standard output, so
    // either out_fd or slave is valid.
    if (dup2(null_fd, 0) < 0 || dup2(out_fd >= 0 ? out_fd : slave, 1) < 0 || dup2(err_fd, 2) < 0)
        child_fail(pipe_fd, STAGE_DUP);
    if (chdir(s.workdir.c_str()) < 0) child_fail(pipe_fd, STAGE_CHDIR);
    sigset_t none;
    sigemptyset(&none);
    // A signal mask and ignored signals are inherited through an exec. Without this reset the
    // program would start with whatever the harness blocks or ignores, and Ctrl-C might not end
    // it.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU})
        signal(sig, SIG_DFL);
    if (s.opt.before_exec) {
        if (int err = s.opt.before_exec()) {
            // child_fail reports errno, so the value returned by the hook is put there first.
            errno = err;
            child_fail(pipe_fd, STAGE_BEFORE_EXEC);
        }
    }
    // execve does not search PATH, and a relative argv[0] is resolved from the working directory
    // entered above. It returns only on failure.
    execve(argv[0], argv, envp);
    child_fail(pipe_fd, STAGE_EXEC);
}

// Copies the program into dir/bin and points program at the copy.  dir may
// then be passed through by every user and bin read too; the modes are set
// outright, whatever the umask.  Returns why it failed, or nothing.
std::string make_reachable_copy(const std::string& dir, std::string& program) {
    namespace fs = std::filesystem;
    // This is mode 0711, and `readable` below is 0755: others can pass through the session's
    // directory without listing it, but can list bin and read the copy.
    const auto passable = fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec;
    const auto readable = passable | fs::perms::group_read | fs::perms::others_read;
    fs::path bin = fs::path(dir) / "bin";
    fs::path copy = bin / fs::path(program).filename();
    std::error_code ec;
    fs::create_directory(bin, ec);
    // Each step runs only while ec is clear, so the message at the end carries the first error and
    // not a later one.
    if (!ec) fs::permissions(bin, readable, ec);
    if (!ec) fs::permissions(dir, passable, ec);
    if (!ec) fs::copy_file(program, copy, ec);
    if (!ec) fs::permissions(copy, readable, ec);
    if (ec) return "copying " + program + " to " + bin.string() + ": " + ec.message();
    // `program` refers to argv[0] of the session's options, so from here on the child execs the
    // copy.
    program = copy.string();
    return "";
}

// Lets pty_start record the reason and return false in one statement. It releases nothing: a
// directory or master already stored in the session is left to pty_close.
bool start_failed(PtySession& s, const std::string& why) {
    s.error = why;
    return false;
}

// Names of the bits of one termios flag field.
struct FlagName {
    tcflag_t bit;
    const char* name;
};

const FlagName iflag_names[] = {
    {IGNBRK, "IGNBRK"}, {BRKINT, "BRKINT"},   {IGNPAR, "IGNPAR"}, {PARMRK, "PARMRK"},
    {INPCK, "INPCK"},   {ISTRIP, "ISTRIP"},   {INLCR, "INLCR"},   {IGNCR, "IGNCR"},
    {ICRNL, "ICRNL"},   {IUCLC, "IUCLC"},     {IXON, "IXON"},     {IXANY, "IXANY"},
    {IXOFF, "IXOFF"},   {IMAXBEL, "IMAXBEL"}, {IUTF8, "IUTF8"},
};
const FlagName oflag_names[] = {
    {OPOST, "OPOST"}, {OLCUC, "OLCUC"},   {ONLCR, "ONLCR"}, {OCRNL, "OCRNL"},
    {ONOCR, "ONOCR"}, {ONLRET, "ONLRET"}, {OFILL, "OFILL"}, {OFDEL, "OFDEL"},
};
const FlagName cflag_names[] = {
    {CSIZE, "CSIZE"},   {CSTOPB, "CSTOPB"}, {CREAD, "CREAD"},   {PARENB, "PARENB"},
    {PARODD, "PARODD"}, {HUPCL, "HUPCL"},   {CLOCAL, "CLOCAL"}, {CBAUD, "CBAUD"},
};
const FlagName lflag_names[] = {
    {ISIG, "ISIG"},       {ICANON, "ICANON"},   {ECHO, "ECHO"},       {ECHOE, "ECHOE"},
    {ECHOK, "ECHOK"},     {ECHONL, "ECHONL"},   {NOFLSH, "NOFLSH"},   {TOSTOP, "TOSTOP"},
    {ECHOCTL, "ECHOCTL"}, {ECHOPRT, "ECHOPRT"}, {ECHOKE, "ECHOKE"},   {FLUSHO, "FLUSHO"},
    {PENDIN, "PENDIN"},   {IEXTEN, "IEXTEN"},   {EXTPROC, "EXTPROC"},
};

// Appends one item per flag field that differs. If only ECHO was switched off, c_lflag might give
// "c_lflag 0x8a3b -> 0x8a33 (ECHO)". Several items are joined with "; ", and an equal field adds
// nothing.
template <size_t N>
void compare_flags(const char* field, tcflag_t before, tcflag_t after, const FlagName (&names)[N],
                   PtyCheck& check) {
    if (before == after) return;
    std::ostringstream item;
    item << field << std::hex << " 0x" << before << " -> 0x" << after << " (";
    tcflag_t named = 0;
    const char* sep = "";
    for (const FlagName& f : names) {
        named |= f.bit;
        // The masked values are compared because CSIZE and CBAUD cover several bits: a change in
        // any of them names the field once.
        if ((before & f.bit) != (after & f.bit)) {
            item << sep << f.name;
            sep = " ";
        }
    }
    // `named` now holds every bit of the table, so a changed bit outside it still shows up, as
    // "others".
    if ((before ^ after) & ~named) item << sep << "others";
    item << ")";
    if (!check.what.empty()) check.what += "; ";
    check.what += item.str();
    check.ok = false;
}

// Gives nullptr for an index without a name here; the caller then prints the number.
const char* cc_name(int i) {
    switch (i) {
    case VINTR: return "VINTR";
    case VQUIT: return "VQUIT";
    case VERASE: return "VERASE";
    case VKILL: return "VKILL";
    case VEOF: return "VEOF";
    case VTIME: return "VTIME";
    case VMIN: return "VMIN";
    case VSWTC: return "VSWTC";
    case VSTART: return "VSTART";
    case VSTOP: return "VSTOP";
    case VSUSP: return "VSUSP";
    case VEOL: return "VEOL";
    case VREPRINT: return "VREPRINT";
    case VDISCARD: return "VDISCARD";
    case VWERASE: return "VWERASE";
    case VLNEXT: return "VLNEXT";
    case VEOL2: return "VEOL2";
    default: return nullptr;
    }
}

}  // namespace

// Also fine after an explicit pty_close, which resets each handle it releases.
PtySession::~PtySession() { pty_close(*this); }

bool pty_start(PtySession& s, PtyOptions opt) {
    s.opt = std::move(opt);
    if (s.opt.argv.empty()) return start_failed(s, "no program given");
    if (s.opt.rows < 1 || s.opt.cols < 1) return start_failed(s, "bad terminal size");

    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X characters in place, so `templ` is
    // the real path afterwards.
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kt_pty_XXXXXX";
    if (!mkdtemp(templ.data())) return start_failed(s, errno_text("mkdtemp " + templ, errno));
    s.dir = templ;
    if (s.opt.cwd.empty()) {
        // A directory below the session's own, so that the stdout and stderr files and bin do not
        // turn up in pty_files.
        s.workdir = s.dir + "/work";
        if (mkdir(s.workdir.c_str(), 0755) != 0)
            return start_failed(s, errno_text("mkdir " + s.workdir, errno));
    } else {
        s.workdir = s.opt.cwd;
    }
    if (s.opt.reachable_copy) {
        std::string why = make_reachable_copy(s.dir, s.opt.argv[0]);
        if (!why.empty()) return start_failed(s, why);
    }
    s.stderr_path = s.dir + "/stderr";
    // Without a terminal standard output needs a file even when stdout_to_file is false.
    s.stdout_path = s.opt.stdout_to_file || s.opt.no_terminal ? s.dir + "/stdout" : "";

    pty_emulator(s, s.opt.rows, s.opt.cols);

    int slave = -1;
    if (!s.opt.no_terminal) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(s.opt.rows);
        ws.ws_col = static_cast<unsigned short>(s.opt.cols);
        if (openpty(&s.master, &slave, nullptr, nullptr, &ws) != 0)
            return start_failed(s, errno_text("openpty", errno));
        // The program must inherit neither end. A master kept open in the program would keep the
        // terminal alive after pty_hangup, and an extra slave would hold back the EIO that marks
        // the end of output.
        fcntl(s.master, F_SETFD, FD_CLOEXEC);
        fcntl(slave, F_SETFD, FD_CLOEXEC);
        // read_master reads until EAGAIN and pty_type takes EAGAIN as a full input; on a blocking
        // master both would hang.
        fcntl(s.master, F_SETFL, fcntl(s.master, F_GETFL) | O_NONBLOCK);
        char name[128];
        if (ptsname_r(s.master, name, sizeof name) == 0) s.slave_name = name;
        if (tcgetattr(slave, &s.modes_before) != 0) {
            close(slave);
            return start_failed(s, errno_text("tcgetattr", errno));
        }
    }

    int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int err_fd = open(s.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int out_fd = s.stdout_path.empty()
                     ? -1
                     : open(s.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int report[2] = {-1, -1};
    bool ready = null_fd >= 0 && err_fd >= 0 && (s.stdout_path.empty() || out_fd >= 0) &&
                 pipe2(report, O_CLOEXEC) == 0;
    // Saved at once, because building the environment below may change errno.
    int ready_errno = errno;

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const char* item : {"TERM=xterm", "COLUMNS", "LINES"}) apply_env(env, item);
    for (const std::string& item : s.opt.env) apply_env(env, item);
    std::vector<char*> argv, envp;
    // argv and envp point into the strings of s.opt.argv and `env`, so neither may change before
    // the fork. Building them here spares the child from allocating memory after it.
    for (std::string& a : s.opt.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    if (ready) {
        s.pid = fork();
        if (s.pid == 0)
            run_child(s, slave, null_fd, out_fd, err_fd, report[1], argv.data(), envp.data());
        if (s.pid < 0) ready_errno = errno;
    }
    // The parent's copies must go. With report[1] open the read below would never see the end of
    // the pipe, and with the slave open the master would never report EIO.
    for (int fd : {slave, null_fd, err_fd, out_fd, report[1]})
        if (fd >= 0) close(fd);
    if (!ready || s.pid < 0) {
        if (report[0] >= 0) close(report[0]);
        s.pid = -1;
        return start_failed(s, errno_text(ready ? "fork" : "preparing the files", ready_errno));
    }

    // The pipe closes at the exec; a report in it means the child failed before.
    int child_report[2];
    ssize_t n;
    do {
        // Blocks until the exec or a failure, so a successful start returns with the program
        // already in place. n is 0 after the exec and the size of two ints after a failure.
        n = read(report[0], child_report, sizeof child_report);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof child_report)) {
        int status;
        // The child is on its way out through _exit, so this wait is short and leaves no zombie.
        // Setting pid to -1 then keeps pty_close from signalling it.
        waitpid(s.pid, &status, 0);
        s.pid = -1;
        return start_failed(
            s, errno_text(std::string(stage_names[child_report[0]]) + " " + s.opt.argv[0],
                          child_report[1]));
    }
    // -1 where not supported: the waits then look now and then.
    s.pidfd = static_cast<int>(syscall(SYS_pidfd_open, s.pid, 0));
    if (s.pidfd >= 0) fcntl(s.pidfd, F_SETFD, FD_CLOEXEC);
    return true;
}

void pty_close(PtySession& s) {
    if (s.pid > 0 && !s.exited) {
        // The negative pid addresses the process group that setsid created, so helpers the program
        // started in it die too.
        kill(-s.pid, SIGKILL);
        kill(s.pid, SIGKILL);
        int status = 0;
        // No WNOHANG here: SIGKILL cannot be caught, and the wait collects the child so that no
        // zombie stays behind.
        while (waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
        }
        s.exited = true;
        s.exit_signal = SIGKILL;
    }
    if (s.pidfd >= 0) close(s.pidfd);
    s.pidfd = -1;
    if (s.master >= 0) close(s.master);
    s.master = -1;
    // The screen belongs to the VTerm and is freed with it, so its pointer is only cleared.
    if (s.vt) vterm_free(s.vt);
    s.vt = nullptr;
    s.screen = nullptr;
    if (!s.dir.empty() && !s.opt.keep_dir) remove_tree(s.dir);
    // Cleared even when the directory is kept, so a second close finds nothing to remove.
    s.dir.clear();
}

bool pty_type(PtySession& s, std::string_view bytes) {
    // One deadline for the whole chunk, however many partial writes it takes.
    auto deadline = deadline_after(s, -1);
    while (!bytes.empty()) {
        if (s.master < 0) return false;
        ssize_t w = write(s.master, bytes.data(), bytes.size());
        if (w > 0) {
            bytes.remove_prefix(static_cast<size_t>(w));
        } else if (w < 0 && errno == EAGAIN) {
            // The program's input is full: read its output while it catches up.
            if (ms_left(deadline) == 0) return false;
            pty_pump(s, 10);
        } else if (!(w < 0 && errno == EINTR)) {
            return false;
        }
    }
    if (s.opt.key_delay_ms > 0) {
        // Gives the program time to react between chunks while its output is taken in; it stops
        // early when the program has finished.
        auto until = Clock::now() + std::chrono::milliseconds(s.opt.key_delay_ms);
        while (ms_left(until) > 0 && !pty_finished(s)) pty_pump(s, ms_left(until));
    }
    return true;
}

bool pty_type(PtySession& s, std::u8string_view text) {
    return pty_type(s, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

// The Enter key sends a carriage return; while ICRNL is set the line discipline turns it into the
// newline a program reads.
bool pty_enter(PtySession& s) { return pty_type(s, "\r"); }

bool pty_type_line(PtySession& s, std::string_view text) {
    return pty_type(s, std::string(text) + "\r");
}

std::string pty_unescape(std::string_view text) {
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[k] != '\\' || k + 1 >= text.size()) {
            out += text[k];
            continue;
        }
        char c = text[++k];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'x' && k + 2 < text.size()) {
            // For "\x1b[A" k stands on the x, "1b" becomes the single byte 27, and k moves on to
            // the b so that the loop continues at "[". With fewer than two characters left, as in
            // "\x4", the last branch gives "x4".
            out += static_cast<char>(std::stoi(std::string(text.substr(k + 1, 2)), nullptr, 16));
            k += 2;
        } else
            out += c;
    }
    return out;
}

int pty_pump(PtySession& s, int timeout_ms) {
    // Brings `exited` up to date before it is decided below what to watch.
    reap(s);
    bool watch_master = s.master >= 0 && !s.slave_closed;
    bool watch_child = s.pid > 0 && !s.exited;
    if (!watch_master && !watch_child) return 0;
    // poll takes a negative timeout as no limit, so it becomes 0 here.
    int wait = std::max(timeout_ms, 0);
    // With no open slave the master reports a hang-up at once, and without a
    // pidfd the end is not announced: look again after a short sleep.
    if (watch_child && (s.pidfd < 0 || (s.master >= 0 && s.slave_closed)))
        wait = std::min(wait, 10);
    pollfd fds[2];
    nfds_t n = 0;
    if (watch_master) fds[n++] = pollfd{s.master, POLLIN, 0};
    if (watch_child && s.pidfd >= 0) fds[n++] = pollfd{s.pidfd, POLLIN, 0};
    // The result is not needed: the master is tried anyway and does not block. With no descriptors
    // to watch poll is simply the short sleep.
    poll(fds, n, wait);
    int got = s.master >= 0 ? read_master(s) : 0;
    reap(s);
    return got;
}

bool pty_finished(const PtySession& s) {
    // A session without a program counts as finished, so pty_wait_until tests its condition once
    // on such a session and does not wait.
    if (s.pid <= 0) return true;
    // Both parts are needed: after the exit there may still be unread output, and a closed slave
    // alone may mean that the program has not opened /dev/tty yet.
    return s.exited && (s.master < 0 || s.slave_closed);
}

bool pty_wait_until(PtySession& s, const std::function<bool(const PtySession&)>& done,
                    int timeout_ms) {
    auto deadline = deadline_after(s, timeout_ms);
    for (;;) {
        // Tested before anything is read, so text already on the screen from an earlier step
        // satisfies the wait at once. It is also tested once more after the last pump, before the
        // timeout counts.
        if (done(s)) return true;
        if (pty_finished(s) || ms_left(deadline) == 0) return false;
        pty_pump(s, ms_left(deadline));
    }
}

bool pty_wait_for(PtySession& s, std::string_view text, int timeout_ms) {
    return pty_wait_until(
        s, [&](const PtySession& t) { return pty_screen_contains(t, text); }, timeout_ms);
}

bool pty_wait_for_row(PtySession& s, int row, std::string_view text, int timeout_ms) {
    return pty_wait_until(
        s,
        [&](const PtySession& t) { return pty_row_full(t, row).find(text) != std::string::npos; },
        timeout_ms);
}

void pty_settle(PtySession& s, int quiet_ms, int timeout_ms) {
    auto deadline = deadline_after(s, timeout_ms);
    // The quiet time starts at the call. With quiet_ms of 100 and output arriving after 60 ms, the
    // return comes about 160 ms after the call. Nothing tells the caller whether quiet, the
    // timeout or the program's end was the reason.
    auto last_output = Clock::now();
    for (;;) {
        auto quiet_until = last_output + std::chrono::milliseconds(quiet_ms);
        if (pty_finished(s) || ms_left(quiet_until) == 0 || ms_left(deadline) == 0) return;
        if (pty_pump(s, std::min(ms_left(quiet_until), ms_left(deadline))) > 0)
            last_output = Clock::now();
    }
}

bool pty_wait_exit(PtySession& s, int timeout_ms) {
    if (s.pid <= 0) return false;
    auto deadline = deadline_after(s, timeout_ms);
    while (!s.exited) {
        if (ms_left(deadline) == 0) return false;
        pty_pump(s, ms_left(deadline));
    }
    // The rest of the output, until no slave is left open.
    auto drain_until = Clock::now() + std::chrono::milliseconds(2000);
    // A process left behind by the program can hold the slave open after its end; the limit of 2
    // seconds keeps that from blocking the wait.
    while (s.master >= 0 && !s.slave_closed && ms_left(drain_until) > 0)
        pty_pump(s, ms_left(drain_until));
    // The one place where the final modes are taken, so pty_modes_restored needs a completed
    // pty_wait_exit before it.
    read_final_modes(s);
    return true;
}

std::string pty_status(const PtySession& s) {
    if (s.exited)
        return s.exit_signal ? "signal " + std::to_string(s.exit_signal)
                             : "exit " + std::to_string(s.exit_code);
    return s.pid > 0 ? "running" : "not started";
}

void pty_hangup(PtySession& s) {
    // Closing the master hangs up the terminal, and the kernel sends SIGHUP to the session leader,
    // which is the program. From then on pty_type returns false and the final modes can no longer
    // be read.
    if (s.master >= 0) close(s.master);
    s.master = -1;
}

bool pty_signal(PtySession& s, int sig) {
    // Collects an end that has already happened, so the answer is then false. A child not yet
    // waited for keeps its pid, so the signal cannot reach an unrelated process.
    reap(s);
    return s.pid > 0 && !s.exited && kill(s.pid, sig) == 0;
}

std::string pty_stdout(const PtySession& s) {
    return s.stdout_path.empty() ? std::string() : read_whole(s.stdout_path).value_or("");
}

std::string pty_stderr(const PtySession& s) { return read_whole(s.stderr_path).value_or(""); }

std::string pty_file_path(const PtySession& s, std::string_view name) {
    return s.workdir + "/" + std::string(name);
}

std::optional<std::string> pty_read_file(const PtySession& s, std::string_view name) {
    return read_whole(pty_file_path(s, name));
}

std::vector<std::string> pty_files(const PtySession& s) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(s.workdir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory iteration has no fixed order; sorting lets a test compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

PtyCheck pty_modes_restored(const PtySession& s) {
    // `ok` starts as false, so the early returns below count as failed checks with the reason in
    // `what`.
    PtyCheck check;
    if (s.slave_name.empty()) {
        check.what = "no terminal";
        return check;
    }
    if (!s.have_modes_after) {
        check.what = s.master < 0 ? "modes unknown: the terminal was hung up"
                                  : "modes unknown: the program has not ended";
        return check;
    }
    check.ok = true;
    const termios& a = s.modes_before;
    const termios& b = s.modes_after;
    compare_flags("c_iflag", a.c_iflag, b.c_iflag, iflag_names, check);
    compare_flags("c_oflag", a.c_oflag, b.c_oflag, oflag_names, check);
    compare_flags("c_cflag", a.c_cflag, b.c_cflag, cflag_names, check);
    compare_flags("c_lflag", a.c_lflag, b.c_lflag, lflag_names, check);
    for (int i = 0; i < NCCS; ++i) {
        // A changed VMIN would read "c_cc[VMIN] 1 -> 0", with plain numbers for the values even
        // where they are characters.
        if (a.c_cc[i] == b.c_cc[i]) continue;
        const char* name = cc_name(i);
        if (!check.what.empty()) check.what += "; ";
        check.what += "c_cc[" + (name ? std::string(name) : std::to_string(i)) + "] " +
                      std::to_string(a.c_cc[i]) + " -> " + std::to_string(b.c_cc[i]);
        check.ok = false;
    }
    return check;
}
