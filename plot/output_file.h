// Writing a drawing so that a failure never spoils a file that was there:
// the bytes go to a new file in the target's folder (created for this run
// alone, under a short name of its own), which takes the target's name only
// when it is complete.  A failure removes that new file and nothing else.
//
// The pages of one run take their names all together or not at all
// (output_commit_all): every old file is first moved aside under a name of
// this run, which proves that each one can be replaced, then the new files
// take the names, then the old ones go.  A failure on the way puts every old
// file back.  A single file is replaced in one step.
//
// While a run is under way the new files are listed for a signal handler:
// a signal that ends the run (Ctrl-C, kill, hang-up, a broken pipe ...)
// removes them and then ends the program as that signal does.  A signal the
// program was started with ignored stays ignored.
//
// An existing target must be a regular file the user may write (through a
// symbolic link, the file it names is replaced and the link stays).  A
// directory, a device, a pipe or a socket is refused, never written through
// and never replaced.
#pragma once

#include <cstddef>
#include <string>

// The most new files under way at once: every page of the largest drawing.
inline constexpr std::size_t OUTPUT_FILES_AT_ONCE = 256;
inline constexpr std::size_t OUTPUT_PIECE_BYTES = 64 << 10;

struct OutputFile {
    std::string target;     // the file replaced, links followed
    std::string folder;     // its folder as target names it, "" for the working folder
    std::string leaf;       // its name in the folder
    std::string temporary;  // the new file's name in the folder while it is written
    std::string kept;       // the old file's name in the folder while the names change
    int dir = -1;           // open on the folder while the new file is there
    int fd = -1;            // open on temporary until closed
    int slot = -1;          // its line in the signal handler's list
    bool had_old = false;   // the target was there when the names changed
    int same_as = -1;       // another file of the run with the same target, or -1
    bool failed = false;    // a write failed; error tells why
    std::string error;
    std::string pending;  // bytes written but not yet given to the system
};

// Checks that the file name may be written; on refusal error tells why
// ("is a directory", "is read-only", ...).  Creates nothing.
bool output_allowed(const std::string& name, std::string& error);

// Creates the new file in the folder of the target of name: mode 0666 less
// the umask, or the mode of the file it replaces.  False with error when it
// cannot be made; when its folder is at fault the error names the folder
// and tells why.
bool output_open(OutputFile& file, const std::string& name);

// Appends bytes to the new file; after a failure it writes nothing more.
// The bytes go to the system in pieces of OUTPUT_PIECE_BYTES (cairo hands
// over a PDF a few bytes at a time) and the rest at the close.
bool output_write(OutputFile& file, const unsigned char* data, std::size_t length);

// Closes the new file, its bytes on the disk.  False with error when a
// write or the close failed.
bool output_close(OutputFile& file);

// Gives every one of the count files its target's name, or none of them:
// true when all have taken their names.  Otherwise failed is the file at
// fault, with its error, and every target is as it was; only when putting
// an old file back fails as well (the disk failing under the run) does the
// error say under which name it is kept.  The new files are gone either
// way.  The signals that end a run wait until this is over.
bool output_commit_all(OutputFile* files, std::size_t count, std::size_t& failed);

// Closes and removes the new file, when it is still there; the target is
// not touched.
void output_discard(OutputFile& file);
