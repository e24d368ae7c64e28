#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// The few file-system operations that differ between POSIX and Windows, kept in one place. Names
// are byte strings: the platform's own encoding on POSIX, UTF-8 on Windows.
namespace vellomar::platform {

// Which file a name leads to, links followed: equal identities are the same file.
struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Index = 0;
    bool operator==(const TFileIdentity&) const = default;
};

enum class TFileKind { Missing, Regular, Other }; // Other: a folder, a device, a pipe...

std::optional<TFileIdentity> IdentityOf(const std::string& name);
TFileKind KindOf(const std::string& name);
// True when the existing file may be opened for writing. Only asked, never opened: nothing is
// changed and nobody watching the file sees it written.
bool MayWrite(const std::string& name);

// Opens an existing file for writing without cutting it. A named pipe without a reader fails at
// once instead of waiting for one; writes then block as usual.
std::FILE* OpenExisting(const std::string& name);
// Opens name for writing without cutting it, creating it when missing. created is true only when
// this call made the file, so that it alone may remove it again.
std::FILE* OpenForRewrite(const std::string& name, bool& created);
// Opens an existing file for reading, as bytes.
std::FILE* OpenForReading(const std::string& name);
// Who may read a new file: as usual (the creation mask decides), or its owner alone, for a copy of
// someone's text that may land in a shared folder.
enum class TNewFileAccess { Usual, OwnerOnly };
// Creates a file that did not exist before, named prefix followed by a few random characters.
// On success name holds the full name.
std::FILE* CreateNewFile(const std::string& prefix, std::string& name,
                         TNewFileAccess access = TNewFileAccess::Usual);
// Gives file the permission bits of the file named from (where the platform has them).
bool CopyPermissions(std::FILE* file, const std::string& from);
// Gives file the owner and group of the file named from. True when it has them now (always where
// the platform has no owners to give); false where the system does not allow it, as for anyone
// but the superuser giving a file to another user.
bool CopyOwner(std::FILE* file, const std::string& from);
// How many names the existing file has (hard links); 0 when the system cannot tell.
std::uint64_t LinkCount(const std::string& name);

// What an open file is: a regular file has a length, which Reserve and SetSize work on; a device or
// a pipe has none.
struct TOpenFileInfo {
    bool Regular = false;
    std::uint64_t Length = 0;
};
// Nothing when the system cannot tell.
std::optional<TOpenFileInfo> InfoOf(std::FILE* file);

enum class TReserve { Reserved, Unsupported, NoRoom };
// Makes sure the file system holds room for size bytes, growing the file to size if it is
// shorter; existing bytes are kept. On failure the file may keep part of the room and a longer
// length: the caller, who knows the length to go back to, cuts it.
TReserve Reserve(std::FILE* file, std::uint64_t size);
bool SetSize(std::FILE* file, std::uint64_t size);
// Writes the file's data through to the disk. The stream must be flushed already.
bool FlushToDisk(std::FILE* file);
// Starts size bytes of the file from offset on their way to the disk, without waiting for them.
// Only a hint, without an outcome: a write that fails shows when the file is flushed.
void StartWriteOut(std::FILE* file, std::uint64_t offset, std::uint64_t size) noexcept;

// Puts from in place of to in one step, replacing to when it exists; durable writes the change of
// names through to the disk as well.
bool MoveOver(const std::string& from, const std::string& to, bool durable);
bool RemoveFile(const std::string& name);

// While armed, the signals that end a process by default and can be caught (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU and SIGXFSZ, which a file-size limit raises; on Windows SIGINT
// and SIGTERM) remove the named file before the process ends with the signal's default action.
// One name at a time; arming again replaces it.
void RemoveOnExitSignal(const std::string& name);
void DisarmExitSignal();

// Holds back those signals while it lives, so that a file and its registration for
// removal appear, or go, together.
class TExitSignalsHeld {
public:
    TExitSignalsHeld();
    ~TExitSignalsHeld();
    TExitSignalsHeld(const TExitSignalsHeld&) = delete;
    TExitSignalsHeld& operator=(const TExitSignalsHeld&) = delete;

private:
    alignas(8) unsigned char saved_[128];
};

} // namespace vellomar::platform
