#pragma once
// Saving a whole file safely: the new contents go to a temporary file in the target's folder, which is then
// renamed over the target, so a failed save never destroys the previous file.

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
// kept; a new file gets the usual ones (0666 less the umask). On any failure the temporary file is removed
// and `path` is unchanged.
ReplaceFileResult ReplaceFileContents(const std::string& path, const std::string& contents);

}  // namespace orvane
