// class-kit vary and make on the command line as a teacher's week uses
// them: a class grown by a late student with --keep, the fixed columns, and
// a key folder that is replaced whole or left as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kit_test_util.h"

namespace fs = std::filesystem;

namespace {

using kit_test::BASE;

using kit_test::class_kit;

std::string names_of(int count) {
    std::string names;
    for (int k = 1; k <= count; ++k) names += "Student Nr " + std::to_string(k) + "\n";
    return names;
}

// Every file under a folder with its bytes, by its path inside it.
std::map<std::string, std::string> tree(const fs::path& top) {
    std::map<std::string, std::string> files;
    if (!fs::exists(top)) return files;
    for (const auto& e : fs::recursive_directory_iterator(top))
        if (e.is_regular_file()) files[fs::relative(e.path(), top).string()] = read_bytes(e.path());
    return files;
}

// The names in a folder (hidden ones too).
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// class-kit run in the folder with a limit on the size of any file it
// writes (SIGXFSZ ignored, so that a write past it fails as on a full
// disk), or ended by a signal after a delay.  The status, or 128 + the
// signal that ended it.
int limited_class_kit(const std::vector<std::string>& args, const fs::path& cwd,
                      rlim_t most_file_bytes, int signal_after_ms = -1, int signal = SIGTERM) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(127);
        if (!freopen("/dev/null", "w", stdout) || !freopen((cwd / ".err").c_str(), "w", stderr))
            _exit(127);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{most_file_bytes, most_file_bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        std::vector<char*> argv{const_cast<char*>(KIT_CLASS_KIT)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KIT_CLASS_KIT, argv.data());
        _exit(127);
    }
    if (signal_after_ms >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(signal_after_ms));
        kill(pid, signal);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class DealCommand : public ScratchDir {
protected:
    // A class of n varied from the base row under the seed, as class.csv.
    void class_of(int n, const std::string& seed = "1", const std::string& file = "class.csv") {
        place("base.csv", BASE);
        place("names.txt", names_of(n));
        kit_test::Run v =
            class_kit({"vary", "base.csv", "--students", "names.txt", "--seed", seed}, dir);
        ASSERT_EQ(v.status, 0) << v.err;
        place(file, v.out);
    }
};

TEST_F(DealCommand, VaryKeepsAnEarlierClassAndDealsOnlyTheNewNames) {
    place("base.csv", BASE);
    place("names.txt", "Kowalski Jan\nNowak Anna\nZając Piotr\n");
    kit_test::Run first = class_kit({"vary", "base.csv", "--students", "names.txt"}, dir);
    ASSERT_EQ(first.status, 0) << first.err;
    // The teacher edits a row by hand, then a late student comes.
    std::string edited = first.out;
    std::size_t anna = edited.find("Nowak Anna,");
    edited.replace(anna, edited.find(',', anna + 11) - anna, "Nowak Anna,333");
    place("class.csv", edited);
    place("names.txt", "Kowalski Jan\nAdam Late\nNowak Anna\nZając Piotr\n");
    kit_test::Run grown = class_kit(
        {"vary", "base.csv", "--students", "names.txt", "--keep", "class.csv", "--fixed", "m,rm"},
        dir);
    ASSERT_EQ(grown.status, 0) << grown.err;
    EXPECT_EQ(grown.err, "class-kit: new names: Adam Late\n");
    ASSERT_TRUE(grown.out.starts_with(edited)) << grown.out;
    std::string late = grown.out.substr(edited.size());
    EXPECT_TRUE(late.starts_with("Adam Late,")) << late;
    EXPECT_NE(late.find(",,,,100,"), std::string::npos) << late;  // rm fixed at the base's 100

    kit_test::Run again = class_kit(
        {"vary", "base.csv", "--students", "names.txt", "--keep", "class.csv", "--fixed", "m,rm"},
        dir);
    EXPECT_EQ(again.out, grown.out);
    // "--keep class.csv > class.csv": the shell empties the class before
    // the run, which says so.
    {
        std::FILE* out = std::fopen((dir / "class.csv").c_str(), "r+");
        ASSERT_NE(out, nullptr);
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fileno(out), 1);
            int err = ::open((dir / ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            if (chdir(dir.c_str()) != 0) _exit(127);
            execl(KIT_CLASS_KIT, KIT_CLASS_KIT, "vary", "base.csv", "--students", "names.txt",
                  "--keep", "class.csv", nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::fclose(out);
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(read_bytes(dir / ".err").find("class.csv is also standard output"),
                  std::string::npos)
            << read_bytes(dir / ".err");
        EXPECT_EQ(read_bytes(dir / "class.csv"), edited);  // (opened without truncating here)
        fs::remove(dir / ".err");
    }
    kit_test::Run bad =
        class_kit({"vary", "base.csv", "--students", "names.txt", "--fixed", "m,Bp"}, dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--fixed takes a comma list of the varied columns"), std::string::npos)
        << bad.err;
}

// An earlier key of another class is replaced whole: none of its reports
// stay beside the new ones (they did, under the same names or not).
TEST_F(DealCommand, MakeReplacesAnEarlierKeyWhole) {
    class_of(4, "1", "big.csv");
    class_of(2, "2", "small.csv");
    ASSERT_EQ(class_kit({"make", "big.csv", "-o", "key"}, dir).status, 0);
    auto big = tree(dir / "key");
    ASSERT_EQ(class_kit({"make", "small.csv", "-o", "key/"}, dir).status, 0);
    auto small = tree(dir / "key");
    EXPECT_TRUE(small.count(".class-kit-key"));
    EXPECT_FALSE(small.count("reports/03-student-nr-3-channel.txt"));
    // two students' six files each (two reports, their drawings and worked
    // solutions), the CSVs, PDFs, marker
    EXPECT_EQ(small.size(), 2u * 6 + 5);
    EXPECT_NE(small["key-channel.csv"], big["key-channel.csv"]);
    // Nothing left beside the key.
    EXPECT_EQ(listing(dir),
              (std::vector<std::string>{"base.csv", "big.csv", "key", "names.txt", "small.csv"}));
}

// A folder that is not a key of class-kit's, an output over the input:
// refused before anything is touched.
TEST_F(DealCommand, MakeRefusesAFolderItDidNotWriteAndAnOutputOverItsInput) {
    class_of(2);
    fs::create_directories(dir / "notes");
    place("notes/plan.txt", "");
    // A key of class-kit's with the class file put into it.
    ASSERT_EQ(class_kit({"make", "class.csv", "-o", "key"}, dir).status, 0);
    fs::copy_file(dir / "class.csv", dir / "key" / "class.csv");
    struct Case {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"make", "class.csv", "-o", "notes"}, "notes: holds files that class-kit did not write"},
        {{"make", "class.csv", "-o", "class.csv"}, "class.csv: is not a folder"},
        {{"make", "key/class.csv", "-o", "key"}, "key/class.csv lies in the key folder key"},
        {{"make", "class.csv", "-o", "."}, "name the key folder itself"},
    };
    auto before = tree(dir);
    for (const Case& c : cases) {
        kit_test::Run r = class_kit(c.args, dir);
        EXPECT_EQ(r.status, 2) << c.args[3];
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(tree(dir) == before);  // (PDFs in the trees: not printed)
    // An empty folder takes a key.
    fs::create_directories(dir / "empty");
    EXPECT_EQ(class_kit({"make", "class.csv", "-o", "empty"}, dir).status, 0);
    EXPECT_TRUE(fs::exists(dir / "empty" / "handouts.pdf"));
}

// A class in which two students share their data, or one row stops with a
// runtime error (205 here: d1 of 200 m overflows), is refused with each
// row named, nothing written; the 205 row went out on handouts.pdf.
TEST_F(DealCommand, MakeRefusesSharedDataAndFailingRows) {
    place("shared.csv", "student,rm,l\r\nJan,100,600\r\nEwa,101,600\r\nOla,100.0,600.00\r\n");
    place("failing.csv",
          "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd\r\n"
          "Jan,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9\r\n"
          "Olga,350,0.3,1.2,80,3,2,200000,0.5,0.8,0.9\r\n");
    kit_test::Run shared = class_kit({"make", "shared.csv", "-o", "k1"}, dir);
    EXPECT_EQ(shared.status, 2);
    EXPECT_EQ(shared.err,
              "class-kit: row 3 (line 4, Ola) has the bend data (rm, l) of row 1 (line 2, Jan): "
              "their reports cannot be told apart\n"
              "class-kit: every student needs data of their own; nothing written\n");
    kit_test::Run failing = class_kit({"make", "failing.csv", "-o", "k2"}, dir);
    EXPECT_EQ(failing.status, 2);
    EXPECT_NE(failing.err.find("row 2 (line 3, Olga): channel ends in a fatal stop, Runtime error "
                               "205 (floating-point overflow"),
              std::string::npos)
        << failing.err;
    EXPECT_FALSE(fs::exists(dir / "k1"));
    EXPECT_FALSE(fs::exists(dir / "k2"));
    kit_test::Run allowed = class_kit({"make", "failing.csv", "-o", "k3", "--allow-failing"}, dir);
    EXPECT_EQ(allowed.status, 1);
    EXPECT_NE(read_bytes(dir / "k3" / "key-channel.csv")
                  .find("\r\n2,Olga,\"not computed: Runtime error 205 (floating-point overflow"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "k3" / "handouts.pdf"));
}

// A disk that takes no more (every file limited to 40 kB, so the PDFs
// fail): the earlier key stays exactly as it was, no file of the new one is
// left, not even an empty one.
TEST_F(DealCommand, AFullDiskLeavesTheEarlierKeyExactly) {
    class_of(3, "1", "old.csv");
    class_of(10, "2", "new.csv");
    ASSERT_EQ(class_kit({"make", "old.csv", "-o", "key"}, dir).status, 0);
    auto before = tree(dir / "key");
    auto folder = listing(dir);
    int status = limited_class_kit({"make", "new.csv", "-o", "key"}, dir, 40000);
    EXPECT_EQ(status, 1);
    EXPECT_NE(read_bytes(dir / ".err").find("key: left as it was"), std::string::npos)
        << read_bytes(dir / ".err");
    fs::remove(dir / ".err");
    EXPECT_TRUE(tree(dir / "key") == before);
    EXPECT_EQ(listing(dir), folder);
    // A first key on that disk: nothing at all.
    EXPECT_EQ(limited_class_kit({"make", "new.csv", "-o", "first"}, dir, 40000), 1);
    fs::remove(dir / ".err");
    EXPECT_FALSE(fs::exists(dir / "first"));
    EXPECT_EQ(listing(dir), folder);
}

// A disk that is really full (a small tmpfs, where this machine lets the
// tests mount one): the earlier key stays exactly as it was, nothing of the
// new one is left; the mount point itself keeps its name and is refused
// after the key is written, the folder as it was.
TEST_F(DealCommand, AFullTmpfsLeavesTheEarlierKeyExactly) {
    class_of(2, "1", "old.csv");
    class_of(10, "2", "new.csv");
    fs::create_directories(dir / "disk");
    std::string mount = "mount -t tmpfs -o size=1500k tmpfs '" + (dir / "disk").string() + "'";
    if (geteuid() != 0 || std::system((mount + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        fs::path at;
        ~Unmount() { (void)std::system(("umount '" + at.string() + "'").c_str()); }
    } unmount{dir / "disk"};
    ASSERT_EQ(class_kit({"make", "old.csv", "-o", "disk/key"}, dir).status, 0);
    auto before = tree(dir / "disk" / "key");
    kit_test::Run full = class_kit({"make", "new.csv", "-o", "disk/key"}, dir);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("disk/key: left as it was"), std::string::npos) << full.err;
    EXPECT_TRUE(tree(dir / "disk" / "key") == before);
    EXPECT_EQ(listing(dir / "disk"), std::vector<std::string>{"key"});

    fs::remove_all(dir / "disk" / "key");
    kit_test::Run mounted = class_kit({"make", "old.csv", "-o", "disk"}, dir);
    EXPECT_EQ(mounted.status, 1);
    EXPECT_NE(mounted.err.find("disk: is a mount point"), std::string::npos) << mounted.err;
    EXPECT_TRUE(listing(dir / "disk").empty());
}

// SIGTERM, SIGINT, SIGHUP (or another signal that ends a program, such as
// SIGQUIT inside a drawing) at any moment of a make over an earlier key:
// the folder holds the earlier key or the new one, each whole, and nothing
// else is left beside it.  Early signals find the key being written (a
// class of 60 takes half a second and more).
TEST_F(DealCommand, ASignalLeavesTheEarlierKeyOrTheNewOneWhole) {
    class_of(2, "1", "old.csv");
    class_of(60, "2", "new.csv");
    ASSERT_EQ(class_kit({"make", "old.csv", "-o", "key"}, dir).status, 0);
    auto old_key = tree(dir / "key");
    ASSERT_EQ(class_kit({"make", "new.csv", "-o", "fresh"}, dir).status, 0);
    auto new_key = tree(dir / "fresh");
    fs::remove_all(dir / "fresh");
    auto folder = listing(dir);
    int interrupted = 0;
    const struct {
        int ms, signal;
    } cases[] = {{50, SIGTERM},  {200, SIGINT},  {300, SIGQUIT}, {400, SIGHUP},
                 {550, SIGUSR1}, {700, SIGTERM}, {3000, SIGTERM}};
    for (const auto& c : cases) {
        int status =
            limited_class_kit({"make", "new.csv", "-o", "key"}, dir, RLIM_INFINITY, c.ms, c.signal);
        fs::remove(dir / ".err");
        auto now = tree(dir / "key");
        if (status == 128 + c.signal) ++interrupted;
        if (now != old_key) {
            // Undated PDFs aside, the new key: the same files, the same texts.
            ASSERT_EQ(now.size(), new_key.size()) << c.ms;
            for (const auto& [path, bytes] : new_key) {
                if (!path.ends_with(".pdf")) {
                    EXPECT_EQ(now[path], bytes) << path;
                }
            }
        }
        EXPECT_EQ(listing(dir), folder) << c.ms;
        // Back to the earlier key for the next case.
        if (now != old_key) {
            ASSERT_EQ(class_kit({"make", "old.csv", "-o", "key"}, dir).status, 0);
        }
    }
    EXPECT_GE(interrupted, 2);
}

}  // namespace
