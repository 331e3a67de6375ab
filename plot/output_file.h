// Writing a drawing so that a failure never spoils a file that was there:
// the bytes go to a new file beside the target (created for this run alone),
// which takes the target's name only when it is complete.  A failure removes
// that new file and nothing else.
//
// An existing target must be a regular file the user may write (through a
// symbolic link, the file it names is replaced and the link stays).  A
// directory, a device, a pipe or a socket is refused, never written through
// and never replaced.
#pragma once

#include <cstddef>
#include <string>

struct OutputFile {
    std::string target;     // the file replaced, links followed
    std::string temporary;  // the new file beside it while it is written
    int fd = -1;            // open on temporary until closed
    bool failed = false;    // a write failed; error tells why
    std::string error;
};

// Checks that the file name may be written; on refusal error tells why
// ("is a directory", "is read-only", ...).  Creates nothing.
bool output_allowed(const std::string& name, std::string& error);

// Creates the new file beside the target of name: mode 0666 less the umask,
// or the mode of the file it replaces.  False with error when it cannot be
// made (the folder is missing or not writable).
bool output_open(OutputFile& file, const std::string& name);

// Appends bytes to the new file; after a failure it writes nothing more.
bool output_write(OutputFile& file, const unsigned char* data, std::size_t length);

// Closes the new file, its bytes on the disk.  False with error when a
// write or the close failed.
bool output_close(OutputFile& file);

// Renames the closed new file over the target.  False with error when the
// rename fails; the target is then as it was.
bool output_commit(OutputFile& file);

// Closes and removes the new file, when it is still there; the target is
// not touched.
void output_discard(OutputFile& file);
