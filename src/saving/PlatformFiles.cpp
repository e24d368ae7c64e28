#include "vellomar/PlatformFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <random>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "vellomar/WideName.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vellomar::platform {

namespace {

constexpr int kNameAttempts = 100;

std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}() ^
                                     static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(8, ' ');
    for (char& c : suffix)
        c = kLetters[generator() % (sizeof kLetters - 1)];
    return suffix;
}

// The name removed by the signal handler, copied ahead of time: the handler may not allocate.
constexpr std::size_t kMaxArmedName = 4096;
#ifdef _WIN32
wchar_t gArmedName[kMaxArmedName];
#else
char gArmedName[kMaxArmedName];
#endif
bool gHandlersInstalled = false;

// Who owns gArmedName. Disarmed: the arming code, which may rewrite it. Armed: it is whole and
// published. Removing: a handler took it and the process is ending. Windows runs the handler on a
// thread of its own, so the name changes hands only through these states: the handler never reads
// a name half copied, and nobody rewrites one the handler is reading.
enum : int { kDisarmed, kArmed, kRemoving };
std::atomic<int> gArmed{kDisarmed};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may use lock-free atomics only");

// Takes the name back from the handler. False when a handler is already removing the file.
bool Disarm() {
    int state = gArmed.load(std::memory_order_relaxed);
    do {
        if (state == kRemoving)
            return false;
    } while (!gArmed.compare_exchange_weak(state, kDisarmed, std::memory_order_acquire, std::memory_order_relaxed));
    return true;
}

// In the handler: true when an armed name is now its own to use.
bool ClaimArmedName() {
    int armed = kArmed;
    return gArmed.compare_exchange_strong(armed, kRemoving, std::memory_order_acquire);
}

void PublishArmedName() { gArmed.store(kArmed, std::memory_order_release); }

enum class TOpenMode { CreateNew, CreateNewOwnerOnly, OpenExisting };

} // namespace

#ifdef _WIN32

namespace {

HANDLE HandleOf(std::FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

// Others may delete the file while it is open, as on POSIX: the handler of an exit signal removes
// the hidden file while the writing still holds it.
int OpenDescriptor(const std::string& name, TOpenMode mode) {
    const HANDLE h = CreateFileW(WideName(name).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 mode == TOpenMode::OpenExisting ? OPEN_EXISTING : CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0)
        CloseHandle(h);
    return fd;
}

std::FILE* StreamOf(int fd) {
    std::FILE* file = _fdopen(fd, "wb"); // "w" on an open descriptor cuts nothing
    if (file == nullptr)
        _close(fd);
    return file;
}

void OnExitSignal(int signal) {
    if (ClaimArmedName())
        _wunlink(gArmedName);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

std::optional<TFileIdentity> IdentityOf(const std::string& name) {
    const HANDLE h = CreateFileW(WideName(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    return TFileIdentity{info.dwVolumeSerialNumber,
                         (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

TFileKind KindOf(const std::string& name) {
    // Asked of what the name opens, not of its attributes: devices such as NUL answer with the
    // attributes of a plain file, and renaming a file over them fails only at the end.
    const HANDLE h = CreateFileW(WideName(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TFileKind::Missing
                                                                               : TFileKind::Other;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(h);
    return regular ? TFileKind::Regular : TFileKind::Other;
}

// Windows has no owner's write bit: what stops a write short of the access rules is the read-only
// attribute, which this asks after.
bool MayWrite(const std::string& name) { return _waccess(WideName(name).c_str(), 2) == 0; }

bool CopyPermissions(std::FILE*, const std::string&) {
    return true; // the new file inherits the folder's access rules
}

bool CopyOwner(std::FILE*, const std::string&) {
    return true; // the new file's access follows the folder's rules, as above
}

std::uint64_t LinkCount(const std::string& name) {
    const HANDLE h = CreateFileW(WideName(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return ok ? info.nNumberOfLinks : 0;
}

std::FILE* OpenForReading(const std::string& name) { return _wfopen(WideName(name).c_str(), L"rb"); }

std::optional<TOpenFileInfo> InfoOf(std::FILE* file) {
    const HANDLE h = HandleOf(file);
    if (GetFileType(h) != FILE_TYPE_DISK)
        return TOpenFileInfo{}; // a device such as NUL, or a pipe
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(h, &length))
        return std::nullopt;
    return TOpenFileInfo{true, static_cast<std::uint64_t>(length.QuadPart)};
}

TReserve Reserve(std::FILE* file, std::uint64_t size) {
    const HANDLE h = HandleOf(file);
    LARGE_INTEGER current{};
    if (!GetFileSizeEx(h, &current))
        return TReserve::Unsupported;
    if (static_cast<std::uint64_t>(current.QuadPart) >= size)
        return TReserve::Reserved; // a smaller allocation size would cut the file
    FILE_ALLOCATION_INFO info{};
    info.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (SetFileInformationByHandle(h, FileAllocationInfo, &info, sizeof info))
        return TReserve::Reserved;
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? TReserve::NoRoom : TReserve::Unsupported;
}

bool SetSize(std::FILE* file, std::uint64_t size) {
    return _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}

bool FlushToDisk(std::FILE* file) { return FlushFileBuffers(HandleOf(file)) != 0; }

// The system's lazy writer takes the file's pages in its own time; there is nothing to start.
void StartWriteOut(std::FILE*, std::uint64_t, std::uint64_t) noexcept {}

bool MoveOver(const std::string& from, const std::string& to, bool durable) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    return MoveFileExW(WideName(from).c_str(), WideName(to).c_str(), flags) != 0;
}

bool RemoveFile(const std::string& name) { return _wunlink(WideName(name).c_str()) == 0; }

void RemoveOnExitSignal(const std::string& name) {
    const std::wstring wide = WideName(name);
    if (!Disarm() || wide.size() >= kMaxArmedName)
        return;
    std::memcpy(gArmedName, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    if (!gHandlersInstalled) {
        std::signal(SIGINT, OnExitSignal);
        std::signal(SIGTERM, OnExitSignal);
        gHandlersInstalled = true;
    }
    PublishArmedName();
}

// Windows delivers these signals on a thread of their own and cannot hold them back.
TExitSignalsHeld::TExitSignalsHeld() : saved_{} {}
TExitSignalsHeld::~TExitSignalsHeld() = default;

#else

namespace {

// Every signal whose default action ends the process and that a handler may catch. SIGXFSZ comes
// from a write beyond the file-size limit; SIGPIPE is left alone, as a pipe is never the hidden file.
constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, SIGXFSZ};

void OnExitSignal(int signal) {
    // Only async-signal-safe calls here. SA_RESETHAND has restored the default action, so the
    // raised signal ends the process once this handler returns.
    if (ClaimArmedName())
        unlink(gArmedName);
    raise(signal);
}

void InstallHandlers() {
    for (int signal : kExitSignals) {
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        if (current.sa_handler == SIG_IGN)
            continue; // started under nohup or the like: the signal ends nothing, so leave it
        struct sigaction action {};
        action.sa_handler = OnExitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

int OpenDescriptor(const std::string& name, TOpenMode mode) {
    if (mode == TOpenMode::CreateNew)
        return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (mode == TOpenMode::CreateNewOwnerOnly)
        return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Opened plainly, a named pipe waits for a reader, for ever if none comes; without blocking,
    // one without a reader fails at once (ENXIO). Writes block again once it is open.
    const int fd = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fd;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::FILE* StreamOf(int fd) {
    std::FILE* file = fdopen(fd, "wb"); // "w" on an open descriptor cuts nothing
    if (file == nullptr)
        close(fd);
    return file;
}

sigset_t ExitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kExitSignals)
        sigaddset(&set, signal);
    return set;
}

} // namespace

std::optional<TFileIdentity> IdentityOf(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0)
        return std::nullopt;
    return TFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

TFileKind KindOf(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0)
        return errno == ENOENT ? TFileKind::Missing : TFileKind::Other;
    return S_ISREG(st.st_mode) ? TFileKind::Regular : TFileKind::Other;
}

bool MayWrite(const std::string& name) { return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0; }

bool CopyPermissions(std::FILE* file, const std::string& from) {
    struct stat st {};
    if (stat(from.c_str(), &st) != 0)
        return false;
    return fchmod(fileno(file), st.st_mode & 0777) == 0;
}

bool CopyOwner(std::FILE* file, const std::string& from) {
    struct stat old {};
    struct stat now {};
    if (stat(from.c_str(), &old) != 0 || fstat(fileno(file), &now) != 0)
        return false;
    if (old.st_uid == now.st_uid && old.st_gid == now.st_gid)
        return true;
    return fchown(fileno(file), old.st_uid, old.st_gid) == 0;
}

std::uint64_t LinkCount(const std::string& name) {
    struct stat st {};
    return stat(name.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_nlink) : 0;
}

std::FILE* OpenForReading(const std::string& name) {
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr)
        close(fd);
    return file;
}

std::optional<TOpenFileInfo> InfoOf(std::FILE* file) {
    struct stat st {};
    if (fstat(fileno(file), &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode))
        return TOpenFileInfo{};
    return TOpenFileInfo{true, static_cast<std::uint64_t>(st.st_size)};
}

TReserve Reserve(std::FILE* file, std::uint64_t size) {
    if (size == 0)
        return TReserve::Reserved;
    const int error = posix_fallocate(fileno(file), 0, static_cast<off_t>(size));
    if (error == 0)
        return TReserve::Reserved;
    return error == ENOSPC || error == EFBIG ? TReserve::NoRoom : TReserve::Unsupported;
}

bool SetSize(std::FILE* file, std::uint64_t size) { return ftruncate(fileno(file), static_cast<off_t>(size)) == 0; }

bool FlushToDisk(std::FILE* file) { return fsync(fileno(file)) == 0; }

void StartWriteOut([[maybe_unused]] std::FILE* file, [[maybe_unused]] std::uint64_t offset,
                   [[maybe_unused]] std::uint64_t size) noexcept {
#ifdef __linux__
    (void)sync_file_range(fileno(file), static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#endif
}

bool MoveOver(const std::string& from, const std::string& to, bool durable) {
    if (rename(from.c_str(), to.c_str()) != 0)
        return false;
    if (!durable)
        return true;
    // The new name lives in the folder: flushing the folder makes the rename itself durable.
    const std::size_t slash = to.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : to.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // the file itself is on the disk; the folder cannot be opened to say more
    fsync(fd);
    close(fd);
    return true;
}

bool RemoveFile(const std::string& name) { return unlink(name.c_str()) == 0; }

void RemoveOnExitSignal(const std::string& name) {
    TExitSignalsHeld held;
    if (!Disarm() || name.size() >= kMaxArmedName)
        return;
    std::memcpy(gArmedName, name.c_str(), name.size() + 1);
    if (!gHandlersInstalled) {
        InstallHandlers();
        gHandlersInstalled = true;
    }
    PublishArmedName();
}

static_assert(sizeof(sigset_t) <= 128, "TExitSignalsHeld keeps the previous mask in 128 bytes");

TExitSignalsHeld::TExitSignalsHeld() {
    const sigset_t set = ExitSignalSet();
    sigprocmask(SIG_BLOCK, &set, reinterpret_cast<sigset_t*>(saved_));
}

TExitSignalsHeld::~TExitSignalsHeld() { sigprocmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr); }

#endif

std::FILE* OpenExisting(const std::string& name) {
    const int fd = OpenDescriptor(name, TOpenMode::OpenExisting);
    return fd < 0 ? nullptr : StreamOf(fd);
}

std::FILE* OpenForRewrite(const std::string& name, bool& created) {
    // Created only by this very call: a file that was missing when asked may have been made by
    // someone else since, and a failed writing must not remove that.
    int fd = OpenDescriptor(name, TOpenMode::CreateNew);
    created = fd >= 0;
    if (!created) {
        if (errno != EEXIST)
            return nullptr;
        fd = OpenDescriptor(name, TOpenMode::OpenExisting);
        if (fd < 0)
            return nullptr;
    }
    std::FILE* file = StreamOf(fd);
    if (file == nullptr && created) {
        RemoveFile(name);
        created = false;
    }
    return file;
}

std::FILE* CreateNewFile(const std::string& prefix, std::string& name, TNewFileAccess access) {
    const TOpenMode mode = access == TNewFileAccess::OwnerOnly ? TOpenMode::CreateNewOwnerOnly : TOpenMode::CreateNew;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = prefix + RandomSuffix();
        const int fd = OpenDescriptor(candidate, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        std::FILE* file = StreamOf(fd);
        if (file == nullptr) {
            RemoveFile(candidate);
            return nullptr;
        }
        name = candidate;
        return file;
    }
    return nullptr;
}

void DisarmExitSignal() { (void)Disarm(); }

} // namespace vellomar::platform
