#pragma once
// Saving a whole file safely: the new contents go to a temporary file in the target's folder, which is then
// renamed over the target, so a failed save never destroys the previous file.

#include <cstddef>
#include <string>

namespace orvane {

enum class ReplaceFileResult {
    Ok,
    CannotCreate,  // the temporary file could not be created (missing folder, no permission)
    WriteFailed,   // writing, flushing or closing failed (disk full, I/O error); the target is untouched
    CannotReplace  // the rename over the target failed (the target is a folder, ...); the target is untouched
};

// Replaces the file at `path` with `contents` (bytes written as given). A symbolic link at `path` is
// followed, so the file it names is replaced and the link kept. An existing target's permission bits are
// kept; a new file gets the usual ones (0666 less the umask). A target whose name is longer than
// kMaxFileNameBytes cannot be created (ENAMETOOLONG). On any failure the temporary file is removed
// and `path` is unchanged, and `systemError` (when given) receives the errno of the call that failed
// (EROFS, ENOSPC, EACCES, ...; 0 on success).
ReplaceFileResult ReplaceFileContents(const std::string& path, const std::string& contents,
                                      int* systemError = nullptr);

// The text a failed save reports: "Could not open <what>: <path>: <reason>" when the file could not be
// created, otherwise "Could not write <what>: <path>: <reason>", with the system's reason for `systemError`
// ("Read-only file system", "No space left on device", ...), followed by " (the previous file is unchanged)"
// when a file stands at `path` (a failed save leaves the target as it was, so that is the previous file).
// `what` names the file ("file", "DRE file").
std::string SaveFailureText(const std::string& what, const std::string& path, ReplaceFileResult result,
                            int systemError);

// The longest file name (one path component) in bytes that the system takes.
constexpr size_t kMaxFileNameBytes = 255;

// The temporary file a save to `target` writes first, in the target's folder: "." + the target's name +
// ".tmp<pid>-<sequence>".  A target's name too long for that is shortened in it (at a UTF-8 character
// boundary) so that the temporary name keeps within kMaxFileNameBytes; the pid and the sequence still tell
// two temporary names of one target apart.
std::string TemporaryFileNameFor(const std::string& target, long pid, unsigned long sequence);

// Creates a new, empty file under such a temporary name beside `target` (written only, closed on exec, with
// the usual permissions of a new file) and returns its descriptor and its name, or -1 with errno set
// (ENAMETOOLONG for a target name longer than kMaxFileNameBytes, as open() would say of the target itself).
int CreateTemporaryFileBeside(const std::string& target, std::string& name);

}  // namespace orvane
