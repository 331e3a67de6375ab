#include "plot/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string system_error(int code) { return std::strerror(code); }

// What an existing file is, for the refusal.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISFIFO(mode)) return "it is a pipe";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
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
        if (errno == ENOENT) return error = "it is a link to a file that does not exist", false;
        return error = system_error(errno), false;
    }
    if (!S_ISREG(st.st_mode))
        return error = std::string(kind_of(st.st_mode)) + ", and only a regular file is replaced",
               false;
    if (access(name.c_str(), W_OK) != 0)
        return error = errno == EACCES || errno == EROFS ? "it is read-only" : system_error(errno),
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
    std::string folder, leaf;
    split(file.target, folder, leaf);
    // A hidden name of this run beside the target; O_EXCL makes sure it is
    // a file of our own and no other.
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = folder + "." + leaf + "." + std::to_string(getpid()) + "-" +
                                std::to_string(++serial) + ".part";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return file.error = system_error(errno), false;
        file.fd = fd;
        file.temporary = temporary;
        if (exists && fchmod(fd, mode) != 0) {
            file.error = system_error(errno);
            output_discard(file);
            return false;
        }
        return true;
    }
    file.error = "no free name for a new file beside it";
    return false;
}

bool output_write(OutputFile& file, const unsigned char* data, std::size_t length) {
    while (!file.failed && length > 0) {
        ssize_t n = write(file.fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            file.failed = true;
            file.error = n < 0 ? system_error(errno) : "nothing written";
            break;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return !file.failed;
}

bool output_close(OutputFile& file) {
    if (file.fd < 0) return !file.failed;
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

bool output_commit(OutputFile& file) {
    if (file.fd >= 0 && !output_close(file)) return false;
    if (file.failed || file.temporary.empty()) return false;
    // Once more just before: what took the target's place while the
    // drawing was made is not replaced either.
    std::string target;
    bool exists = false;
    mode_t mode = 0;
    if (!resolve(file.target, target, exists, mode, file.error)) {
        file.failed = true;
        return false;
    }
    if (rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        file.failed = true;
        file.error = system_error(errno);
        return false;
    }
    file.temporary.clear();
    return true;
}

void output_discard(OutputFile& file) {
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    if (!file.temporary.empty()) unlink(file.temporary.c_str());
    file.temporary.clear();
}
