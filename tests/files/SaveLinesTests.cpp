/*
 * Tests EncodeLines, SaveLines and CheckSaveLines. Lines are encoded with CRLF ends in a given
 * code page, with UTF-8 output prefixed by a byte-order mark. Saving writes a temporary file
 * beside the target, which then replaces the target while the previous file becomes the .bak. The
 * SaveLinesTest fixture owns a scratch folder, the target and backup names, their old contents,
 * and helpers that check a refused save or dry run leaves both files as they were and no extra
 * entries. FileWriter subclasses override WriteAll or Replace to simulate a full disk, failed or
 * briefly held replacements, and to inspect the folder mid-write.
 */
#include "platform/files/SaveLines.h"

#include "runtime/Exceptions.h"
#include "tests/support/Bytes.h"
#include "tests/support/FileHolder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SystemText.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace zt {
namespace {

using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

// The last, empty line still gets its own CRLF. The backslash and semicolon in Server are kept as
// they are.
const std::vector<std::wstring> kSection = {
    L"[NOMINA]", L"DriverID=MSSQL", L"Server=SRV\\PROD;x=y", L"DataBase=Nómina", L"User_Name=", L"Password=",
    L""};
// kSection in the system's code page, 1252 (as the end-to-end tests' files).
const std::string kSectionBytes =
    "[NOMINA]\r\nDriverID=MSSQL\r\nServer=SRV\\PROD;x=y\r\nDataBase=N\xF3mina\r\nUser_Name=\r\nPassword="
    "\r\n\r\n";

struct LinesCase {
    const char* name;
    std::vector<std::wstring> lines;
    std::string ansi1252;
    std::string utf8;
};

// No lines produce no bytes in 1252, yet UTF-8 output still gets its mark. Every line, even an
// empty one, ends in CRLF. A character missing from 1252 becomes '?'.
const std::vector<LinesCase> kLinesCases = {
    {"no lines", {}, "", "\xEF\xBB\xBF"},
    {"empty lines", {L"", L""}, "\r\n\r\n", "\xEF\xBB\xBF\r\n\r\n"},
    {"letters of 1252",
     {L"[Año]", L"DataBase=Ñú€"},
     "[A\xF1o]\r\nDataBase=\xD1\xFA\x80\r\n",
     "\xEF\xBB\xBF[A\xC3\xB1o]\r\nDataBase=\xC3\x91\xC3\xBA\xE2\x82\xAC\r\n"},
    {"outside 1252", {L"Server=中"}, "Server=?\r\n", "\xEF\xBB\xBFServer=\xE4\xB8\xAD\r\n"},
    {"section", kSection, kSectionBytes,
     "\xEF\xBB\xBF[NOMINA]\r\nDriverID=MSSQL\r\nServer=SRV\\PROD;x=y\r\nDataBase=N\xC3\xB3mina\r\nUser_Name="
     "\r\n"
     "Password=\r\n\r\n"},
};

TEST(EncodeLines, EndsEveryLineAndMarksOnlyUtf8) {
    for (const LinesCase& row : kLinesCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EncodeLines(row.lines, 1252), row.ansi1252);
        EXPECT_EQ(EncodeLines(row.lines, CP_UTF8), row.utf8);
    }
}

class SaveLinesTest : public testing::Test {
protected:
    // A previous file and the backup of the one before it.
    void WriteOldFiles() const {
        WriteBytes(target, oldBytes);
        WriteBytes(backup, oldBackup);
    }

    // Both files as they were, and nothing else in the folder.
    void ExpectUntouched() const {
        EXPECT_EQ(ReadBytes(target), oldBytes);
        EXPECT_EQ(ReadBytes(backup), oldBackup);
        EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"Conexiones.ini", L"Conexiones.ini.bak"}))
            << "a temporary file was left";
    }

    // The message names `named` when it is given, because the file at fault may be the backup
    // rather than the target. Any other exception type escapes and fails the test.
    void ExpectCreateError(const std::wstring& path, DWORD errorCode,
                           const FileWriter& writer = SystemFileWriter(),
                           const std::wstring& named = {}) const {
        try {
            SaveLines(path, kSection, writer);
            ADD_FAILURE() << "saving succeeded";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message(), L"Cannot create file \"" + (named.empty() ? path : named) + L"\". " +
                                           test::SystemText(errorCode));
        }
    }

    // The dry run's checks refuse the same, and write nothing.
    void ExpectCheckRefuses(const std::wstring& path, DWORD errorCode, const std::wstring& named = {}) const {
        // Comparing the folder's entries before and after proves the check created nothing, not
        // even a temporary file.
        const std::set<std::wstring> before = folder.Entries();
        try {
            CheckSaveLines(path);
            ADD_FAILURE() << "the check passed";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message(), L"Cannot create file \"" + (named.empty() ? path : named) + L"\". " +
                                           test::SystemText(errorCode));
        }
        EXPECT_EQ(folder.Entries(), before);
    }

    ScratchFolder folder;
    const std::wstring target = folder.File(L"Conexiones.ini");
    const std::wstring backup = folder.File(L"Conexiones.ini.bak");
    // Longer than any one-line save, so a replacement that left old bytes at the end would show in
    // the comparisons.
    const std::string oldBytes = "[OLD]\r\nServer=adjusted by hand, longer than nothing\r\n";
    const std::string oldBackup = "[OLDER]\r\n";
};

TEST_F(SaveLinesTest, ReplacesTheWholeFileWithTheEncodedLines) {
    for (const LinesCase& row : kLinesCases) {
        SCOPED_TRACE(row.name);
        // The target is rewritten on each pass, so every row's expected backup is the same
        // oldBytes.
        WriteBytes(target, oldBytes);
        SaveLines(target, row.lines);
        // The default save uses the system code page, so these expected bytes hold only where it
        // is 1252.
        ASSERT_EQ(GetACP(), 1252u) << "the expected bytes are those of code page 1252";
        EXPECT_EQ(ReadBytes(target), row.ansi1252);
        EXPECT_EQ(ReadBytes(backup), oldBytes);
        EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"Conexiones.ini", L"Conexiones.ini.bak"}));
    }
}

TEST_F(SaveLinesTest, KeepsOneGenerationOfTheReplacedFile) {
    // The first save has nothing to keep, and leaves alone a backup that is already there.
    WriteBytes(backup, oldBackup);
    // With no target yet there is nothing to back up, so the existing .bak must survive the first
    // save.
    SaveLines(target, {L"[UNO]"});
    EXPECT_EQ(ReadBytes(target), "[UNO]\r\n");
    EXPECT_EQ(ReadBytes(backup), oldBackup);

    SaveLines(target, {L"[DOS]"});
    EXPECT_EQ(ReadBytes(target), "[DOS]\r\n");
    EXPECT_EQ(ReadBytes(backup), "[UNO]\r\n");

    SaveLines(target, {L"[TRES]"});
    EXPECT_EQ(ReadBytes(target), "[TRES]\r\n");
    EXPECT_EQ(ReadBytes(backup), "[DOS]\r\n");
    EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"Conexiones.ini", L"Conexiones.ini.bak"}));
}

TEST_F(SaveLinesTest, FirstSaveMakesNoBackup) {
    // A dry run against a missing target must create nothing.
    CheckSaveLines(target);
    EXPECT_TRUE(folder.Entries().empty()) << "the check wrote";
    SaveLines(target, kSection);
    EXPECT_EQ(ReadBytes(target), kSectionBytes);
    EXPECT_EQ(folder.Entries(), std::set<std::wstring>{L"Conexiones.ini"});
}

TEST_F(SaveLinesTest, ReadsBackAsIni) {
    std::vector<std::wstring> lines = kSection;
    lines.insert(lines.end(),
                 {L"[Zentor7]", L"DriverID=PG", L"Server=SRV =2", L"User_Name=", L"Password=", L""});
    SaveLines(target, lines);

    wchar_t names[256] = {};
    // Section names come back separated by nulls, and the length excludes the final terminator:
    // two names of 6 and 7 characters, each with its null, make 15 units.
    const DWORD length = GetPrivateProfileSectionNamesW(names, 256, target.c_str());
    EXPECT_EQ(std::wstring(names, length), std::wstring(L"NOMINA\0Zentor7\0", 15));

    const auto value = [&](const wchar_t* section, const wchar_t* key) {
        wchar_t text[256] = {};
        GetPrivateProfileStringW(section, key, L"<none>", text, 256, target.c_str());
        return std::wstring(text);
    };
    EXPECT_EQ(value(L"NOMINA", L"Server"), L"SRV\\PROD;x=y");
    EXPECT_EQ(value(L"NOMINA", L"DataBase"), L"Nómina");
    EXPECT_EQ(value(L"NOMINA", L"Password"), L"");
    // Everything after the first '=' is the value, including its space and second '='.
    EXPECT_EQ(value(L"Zentor7", L"Server"), L"SRV =2");
    EXPECT_EQ(value(L"Zentor7", L"DataBase"), L"<none>");
}

TEST_F(SaveLinesTest, AFileThatCannotBeCreatedOrReplacedIsRefusedAndStaysAsItWas) {
    struct Case {
        std::string name;
        const std::wstring* file; // the file that is marked or held; none: its folder is missing
        DWORD marks;
        bool held; // open in another program
        DWORD errorCode;
    };
    // The case without a file: the target's folder is missing, and saving must not create it.
    std::vector<Case> cases = {{"the folder missing, and not made", nullptr, 0, false, ERROR_PATH_NOT_FOUND}};
    // A create-always open with normal attributes refuses each of these marks: access denied. ReplaceFileW
    // alone would pass over all but a read-only target.
    const std::pair<const char*, DWORD> marks[] = {
        {"read-only", FILE_ATTRIBUTE_READONLY},
        {"hidden", FILE_ATTRIBUTE_HIDDEN},
        {"system", FILE_ATTRIBUTE_SYSTEM},
        {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    // Four marks on each of two files, plus one held case per file, gives ten more cases.
    for (const std::wstring* file : {&target, &backup})
        for (const auto& [name, mark] : marks)
            cases.push_back({std::string(name) + " " + testing::PrintToString(*file), file, mark, false,
                             ERROR_ACCESS_DENIED});
    for (const std::wstring* file : {&target, &backup})
        cases.push_back({"held " + testing::PrintToString(*file), file, 0, true, ERROR_SHARING_VIOLATION});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file == nullptr) {
            const std::wstring missing = folder.File(L"version");
            ExpectCheckRefuses(missing + L"\\Conexiones.ini", c.errorCode);
            ExpectCreateError(missing + L"\\Conexiones.ini", c.errorCode);
            EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
            EXPECT_TRUE(folder.Entries().empty());
            continue;
        }
        WriteOldFiles();
        std::optional<test::FileHolder> holder;
        if (c.held) {
            holder.emplace(*c.file);
            ASSERT_TRUE(holder->WaitUntilHeld()) << "ZtFileHolder.exe did not report holding the file";
        } else {
            // The mark goes on the target or on the backup; either one must make the save fail.
            ASSERT_TRUE(SetFileAttributesW(c.file->c_str(), c.marks));
        }
        // The error names the marked or held file; a read-only backup gives a message about the
        // .bak, not the target.
        ExpectCheckRefuses(target, c.errorCode, *c.file);
        ExpectCreateError(target, c.errorCode, SystemFileWriter(), *c.file);
        // The holder is released first, so the attributes below can be reset and the old files
        // read.
        holder.reset();
        EXPECT_EQ(GetFileAttributesW(c.file->c_str()) & c.marks, c.marks) << "the file lost a mark";
        // Clearing the mark lets the next case's WriteOldFiles overwrite the file, and lets the
        // folder be cleaned up.
        ASSERT_TRUE(SetFileAttributesW(c.file->c_str(), FILE_ATTRIBUTE_NORMAL));
        ExpectUntouched();
    }
}

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null. Mapping it to null makes the bool
// test work and keeps CloseHandle off it.
Handle Owned(HANDLE handle) {
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

TEST_F(SaveLinesTest, RemovesLeftoverTemporaryFilesThatNoProcessHolds) {
    // The test expects exactly these names to be removed. The first field is hex digits of varying
    // length (4 and 8 pass, 3 and 9 do not). The second field is exactly eight upper-case hex
    // digits, followed by a lower-case .tmp.
    const std::set<std::wstring> leftovers = {L"~Conexiones.ini.0123.89ABCDEF.tmp",
                                              L"~Conexiones.ini.FFFFFFFC.00000000.tmp"};
    const std::set<std::wstring> notOurs = {
        L"~Conexiones.ini.123.89ABCDEF.tmp",      L"~Conexiones.ini.123456789.89ABCDEF.tmp",
        L"~Conexiones.ini.0123.89abcdee.tmp",     L"~Conexiones.ini.0123.89ABCDE.tmp",
        L"~Conexiones.ini.0123.89ABCDEF0.tmp",    L"~Conexiones.ini.0123.89ABCDEF.tmp.txt",
        L"~Conexiones.ini.0124.89ABCDEF.TMP",     L"~Conexiones.ini..89ABCDEF.tmp",
        L"~Conexiones.ini.bak.0123.89ABCDEF.tmp", L"Conexiones.ini.0123.89ABCDEF.tmp",
        L"~Otro.ini.0123.89ABCDEF.tmp",           L"~Conexiones.ini.0123.89ABCDEF.tmp~",
    };
    // Ours by name, but marked, held open, or not a file.
    const std::wstring readOnly = L"~Conexiones.ini.1000.00000001.tmp";
    // Names of the removable form that must stay anyway: marked files, files held open, and a
    // folder.
    const std::wstring hidden = L"~Conexiones.ini.1000.00000002.tmp";
    const std::wstring heldByAnother = L"~Conexiones.ini.1000.00000003.tmp";
    const std::wstring heldHereShared = L"~Conexiones.ini.1000.00000004.tmp";
    const std::wstring folderOfOurName = L"~Conexiones.ini.1000.00000005.tmp";

    WriteOldFiles();
    for (const std::set<std::wstring>& names : {leftovers, notOurs})
        for (const std::wstring& name : names)
            WriteBytes(folder.File(name), "x");
    for (const std::wstring& name : {readOnly, hidden, heldByAnother, heldHereShared})
        WriteBytes(folder.File(name), "x");
    ASSERT_TRUE(SetFileAttributesW(folder.File(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesW(folder.File(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(CreateDirectoryW(folder.File(folderOfOurName).c_str(), nullptr));
    // Held by this process with full sharing, delete included, yet the save must still leave it
    // and its contents alone.
    Handle shared = Owned(CreateFileW(folder.File(heldHereShared).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(shared);
    {
        const test::FileHolder holder(folder.File(heldByAnother));
        ASSERT_TRUE(holder.WaitUntilHeld()) << "ZtFileHolder.exe did not report holding the file within 30 s";
        // The save runs while one file is held by another process and one by this process.
        SaveLines(target, kSection);
    }
    // A file held with delete sharing would only go once its holder lets it go.
    shared.reset();

    std::set<std::wstring> expected = notOurs;
    expected.insert({L"Conexiones.ini", L"Conexiones.ini.bak", readOnly, hidden, heldByAnother,
                     heldHereShared, folderOfOurName});
    EXPECT_EQ(folder.Entries(), expected);
    EXPECT_EQ(ReadBytes(folder.File(heldHereShared)), "x");

    // A save that is refused removes them too (and the files no longer held), and leaves both files as they
    // were.
    expected.erase(heldByAnother);
    expected.erase(heldHereShared);
    for (const std::wstring& name : leftovers)
        WriteBytes(folder.File(name), "x");
    WriteOldFiles();
    // A read-only target is what makes this second save refuse.
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectCreateError(target, ERROR_ACCESS_DENIED);
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(folder.Entries(), expected);
    EXPECT_EQ(ReadBytes(target), oldBytes);
    EXPECT_EQ(ReadBytes(backup), oldBackup);
}

// Stands in for a disk that fills up halfway through the text.
class FailingHalfway final : public SystemFileWriter {
public:
    // Writes the first half of the text, e.g. 5 of 10 bytes, then fails with ERROR_DISK_FULL,
    // leaving a partial temporary file for SaveLines to clean up.
    bool WriteAll(HANDLE file, std::string_view bytes) const override {
        SystemFileWriter::WriteAll(file, bytes.substr(0, bytes.size() / 2));
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
};

TEST_F(SaveLinesTest, FailedWriteLeavesBothFilesAndNoTemporaryFile) {
    WriteOldFiles();
    try {
        SaveLines(target, kSection, FailingHalfway());
        ADD_FAILURE() << "saving succeeded";
    } catch (const EWriteError& error) {
        // A write failure surfaces as a write error carrying the stream write message, not as a
        // create error.
        EXPECT_EQ(error.Message(), kStreamWriteErrorMessage);
    }
    ExpectUntouched();
}

// Stands in for a replacement that fails as ReplaceFileW reports it: with ERROR_UNABLE_TO_MOVE_REPLACEMENT
// nothing has moved; with ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 the target already went to the backup's name.
class FailingReplace final : public SystemFileWriter {
public:
    explicit FailingReplace(DWORD error) : error_(error) {}
    // In the _2 case the target is moved onto the backup's name, overwriting the older backup,
    // before failing. SaveLines must then move it back.
    bool Replace(const std::wstring& target, const std::wstring&, const std::wstring& backup) const override {
        if (error_ == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileExW(target.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING);
        SetLastError(error_);
        return false;
    }

private:
    DWORD error_;
};

TEST_F(SaveLinesTest, AReplacementThatFailsLeavesTheOldFileInPlace) {
    WriteOldFiles();
    ExpectCreateError(target, ERROR_UNABLE_TO_MOVE_REPLACEMENT,
                      FailingReplace(ERROR_UNABLE_TO_MOVE_REPLACEMENT));
    ExpectUntouched();

    // Once the old file went to the backup's name it comes back; the older backup it replaced is lost.
    ExpectCreateError(target, ERROR_UNABLE_TO_MOVE_REPLACEMENT,
                      FailingReplace(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2));
    EXPECT_EQ(ReadBytes(target), oldBytes);
    // The restored target is the only entry left: the older backup was overwritten by the move.
    EXPECT_EQ(folder.Entries(), std::set<std::wstring>{L"Conexiones.ini"});
}

// Stands in for a replacement that another check (a dry run's) gets in the way of a few times before it
// lets go; `times` of -1: it never lets go.
class HeldForAWhile final : public SystemFileWriter {
public:
    // Replace fails the first `times` calls and then does the real replacement; `attempts` is
    // mutable because Replace is const.
    HeldForAWhile(DWORD error, int times) : error_(error), times_(times) {}
    bool Replace(const std::wstring& target, const std::wstring& replacement,
                 const std::wstring& backup) const override {
        ++attempts;
        if (times_ < 0 || attempts <= times_) {
            SetLastError(error_);
            return false;
        }
        return SystemFileWriter::Replace(target, replacement, backup);
    }
    mutable int attempts = 0;

private:
    DWORD error_;
    int times_;
};

TEST_F(SaveLinesTest, AReplacementHeldUpForAMomentIsTriedAgain) {
    for (const DWORD error : {DWORD{ERROR_SHARING_VIOLATION}, DWORD{ERROR_UNABLE_TO_REMOVE_REPLACED}}) {
        SCOPED_TRACE(error);
        WriteOldFiles();
        const HeldForAWhile briefly(error, 3);
        SaveLines(target, kSection, briefly);
        // Three held attempts followed by one that succeeds make four calls.
        EXPECT_EQ(briefly.attempts, 4);
        EXPECT_EQ(ReadBytes(target), kSectionBytes);
        EXPECT_EQ(ReadBytes(backup), oldBytes);

        // Held for longer than a moment: refused, both files as they were.
        WriteOldFiles();
        const HeldForAWhile forGood(error, -1);
        ExpectCreateError(target, error, forGood);
        // Refusal comes only after more than one try, even though the holder never lets go.
        EXPECT_GT(forGood.attempts, 1);
        ExpectUntouched();
    }
}

// Looks at the folder while the text is being written.
class WatchingWriter final : public SystemFileWriter {
public:
    WatchingWriter(const ScratchFolder& folder, std::wstring target)
        : folder_(folder), target_(std::move(target)) {}

    // Runs at the moment SaveLines writes. It records the target's bytes then, and tries to open
    // every other entry with full sharing, so a sharing violation shows the temporary file is held
    // exclusively.
    bool WriteAll(HANDLE file, std::string_view bytes) const override {
        targetWhileWriting = ReadBytes(target_);
        for (const std::wstring& name : folder_.Entries()) {
            if (name == L"Conexiones.ini")
                continue;
            temporaryName = name;
            const Handle other = Owned(CreateFileW(folder_.File(name).c_str(), GENERIC_READ,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                   nullptr, OPEN_EXISTING, 0, nullptr));
            // With several other entries the last one's result would win; here the only other
            // entry is the temporary file, since no backup exists yet.
            temporaryOpenError = other ? ERROR_SUCCESS : GetLastError();
        }
        return SystemFileWriter::WriteAll(file, bytes);
    }

    mutable std::string targetWhileWriting;
    mutable std::wstring temporaryName;
    mutable DWORD temporaryOpenError = ERROR_SUCCESS;

private:
    const ScratchFolder& folder_;
    std::wstring target_;
};

TEST_F(SaveLinesTest, WritesAnUnsharedTemporaryFileBesideTheTargetFirst) {
    WriteBytes(target, oldBytes);
    const WatchingWriter writer(folder, target);
    SaveLines(target, kSection, writer);

    // The target still holds its old bytes during the write, so the text goes to the temporary
    // file first.
    EXPECT_EQ(writer.targetWhileWriting, oldBytes);
    EXPECT_FALSE(writer.temporaryName.empty()) << "no second file in the folder while writing";
    EXPECT_EQ(writer.temporaryOpenError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadBytes(target), kSectionBytes);
    EXPECT_EQ(ReadBytes(backup), oldBytes);
    EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"Conexiones.ini", L"Conexiones.ini.bak"}));
}

} // namespace
} // namespace zt
