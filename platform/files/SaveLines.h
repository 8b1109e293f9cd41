#pragma once
// Saving a list of lines as a text file in the system's ANSI code page, replacing the file whole.
#include "platform/files/FileWriter.h"

#include <string>
#include <vector>

namespace zt {

// The file's bytes: every line followed by CR LF, converted once into codePage without flags; the
// UTF-8 byte-order mark leads when codePage is 65001.
std::string EncodeLines(const std::vector<std::wstring>& lines, unsigned codePage);

// The code page that SaveLines writes in: the system's ANSI code page (GetACP).
unsigned SaveLinesCodePage();

// Writes the lines in SaveLinesCodePage. The new text goes to a temporary file beside the target
// and takes the target's place only once complete; an existing target becomes "<path>.bak" in the same
// step (ReplaceFileW), replacing an older backup. A failure leaves the target, the backup and the folder
// as they were, but for the temporary files of earlier saves that no process holds open: every save
// removes those first. The folder is never created.
// A target or backup that another process holds for a moment only (another run's check, a dry run's
// among them, or a virus scanner) is waited for, up to a second.
// Raises EFCreateError "Cannot create file "<path>". <system text>" when the file cannot be created or
// replaced (a read-only, hidden or system file: access denied), naming the backup instead when it is the
// backup that cannot be replaced, and EWriteError "Stream write error" when writing fails.
void SaveLines(const std::wstring& path, const std::vector<std::wstring>& lines);
void SaveLines(const std::wstring& path, const std::vector<std::wstring>& lines, const FileWriter& writer);

// Where SaveLines keeps the file that it replaces: "<path>.bak".
std::wstring BackupPath(const std::wstring& path);

// The checks that SaveLines makes before it writes, alone, for a run that writes nothing: the folder
// exists, the target and (when there is a target) its backup could be replaced, and the folder takes
// the temporary file that the save writes first (made empty and removed again at once). Raises the
// EFCreateError that SaveLines would raise for them; leaves nothing changed behind it.
void CheckSaveLines(const std::wstring& path);

} // namespace zt
