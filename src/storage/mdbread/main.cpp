// zaro-mdbread: reads an old Jet base (.mdb) and writes its user tables to standard output as a
// line stream for the importer. It runs apart from the main program because libmdb is not
// hardened against damaged or hostile files: a crash or a hang ends only this process.
//
//   zaro-mdbread FILE          every user table with its rows
//   zaro-mdbread --list FILE   tables and columns only, row counts from the table definitions
//
// Exit status: 0 when the whole stream was written, 2 when FILE cannot be opened as a base,
// 3 when reading it failed on the way; the reason goes to standard error.

#include "storage/mdbread/MdbReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t kMaxAddressSpace = rlim_t(1) << 30;
constexpr rlim_t kMaxCpuSeconds = 120;

void Limit(int resource, rlim_t soft, rlim_t hard) {
    rlimit limit{soft, hard};
    rlimit current{};
    // Never raise what the caller already limited further.
    if (getrlimit(resource, &current) == 0 && current.rlim_max != RLIM_INFINITY) {
        limit.rlim_cur = std::min(limit.rlim_cur, current.rlim_max);
        limit.rlim_max = std::min(limit.rlim_max, current.rlim_max);
    }
    setrlimit(resource, &limit);
}

// A file made to exhaust memory or to loop makes the system stop this process: past the memory
// limit allocations fail and glib aborts; past the soft time limit SIGXCPU ends it, past the
// hard one SIGKILL.
void LimitResources() {
    Limit(RLIMIT_AS, kMaxAddressSpace, kMaxAddressSpace);
    Limit(RLIMIT_CPU, kMaxCpuSeconds, kMaxCpuSeconds + 5);
    Limit(RLIMIT_CORE, 0, 0);
}

// libmdb reads these to change its text conversion, to search other folders for the file and to
// print debugging output; none of them may change what is read.
void ClearLibraryEnvironment() {
    for (const char* name : {"MDBICONV", "MDB_JET3_CHARSET", "MDBPATH", "MDBOPTS"}) unsetenv(name);
}

// The stream gets its own copy of standard output; the descriptor itself is pointed at standard
// error, so that nothing libmdb prints can end up inside the stream.
std::FILE* TakeStandardOutput() {
    const int streamFd = dup(STDOUT_FILENO);
    if (streamFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return nullptr;
    std::FILE* out = fdopen(streamFd, "w");
    if (out) std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
    return out;
}

int Fail(const std::string& path, const std::string& message, int code) {
    std::fprintf(stderr, "zaro-mdbread: %s%s%s\n", path.c_str(), path.empty() ? "" : ": ", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    LimitResources();
    ClearLibraryEnvironment();
    bool withRows = true;
    int first = 1;
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0) {
        withRows = false;
        first = 2;
    }
    if (argc != first + 1)
        return Fail({}, "вызов: zaro-mdbread [--list] ФАЙЛ.mdb", TMdbReadError::kNotABase);
    const std::string path = argv[first];
    std::FILE* out = TakeStandardOutput();
    if (!out) return Fail(path, "нет стандартного вывода", TMdbReadError::kDamaged);
    try {
        TMdbReader reader(out);
        reader.Open(path);
        reader.WriteStream(withRows);
    } catch (const TMdbReadError& error) {
        std::fflush(out);
        return Fail(path, error.Message, error.ExitCode);
    }
    if (std::fclose(out) != 0) return Fail(path, "не удалось передать прочитанное", TMdbReadError::kDamaged);
    return 0;
}
