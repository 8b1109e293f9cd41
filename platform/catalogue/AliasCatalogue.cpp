/*
 * Reads the workstation's alias catalogue from the engine: alias names, each alias's driver type,
 * and its stored parameters. Every public call first takes the process-wide EngineLock and only
 * then gets the started session, so no two threads use the engine at once. Lists come from engine
 * cursors read by ReadRecords up to the end-of-table status. Parameters come from a configuration
 * branch chosen by the driver type. Names go to the engine as OEM text.
 */
#include "platform/catalogue/AliasCatalogue.h"

#include "platform/catalogue/EngineSession.h"
#include "platform/catalogue/EngineText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace zt::platform {
namespace {

// The byte size of an engine name field. It is used both to cut the alias names handed to the
// engine and to read the driverType field.
constexpr std::size_t kMaxNameBytes = 31;

// Hands the status back instead of raising it, so that each caller picks its own error:
// GetAliasDriverName throws EDatabaseError, while GetAliasParams raises the engine's error.
engine::DatabaseDescription DescriptionOf(const EngineSession& session, const std::string& oemAlias,
                                          engine::Status& status) {
    engine::DatabaseDescription description{};
    status = session.api.GetDatabaseDesc(oemAlias.c_str(), &description);
    return description;
}

std::wstring DriverTypeOf(const engine::DatabaseDescription& description) {
    // Reads driverType up to its first NUL, and at most 31 bytes when there is none.
    return FromEngineText(FieldText(description.driverType, kMaxNameBytes));
}

// Hands each record of the cursor to `take`, in the engine's order, until the engine says that no
// record follows. Any other failure is raised: a list cut short would pass for a whole one.
template <class Record, class Take>
void ReadRecords(const EngineSession& session, const EngineCursor& cursor, Take take) {
    for (;;) {
        Record record{};
        const engine::Status status =
            session.api.GetNextRecord(cursor.Get(), engine::kNoLock, &record, nullptr);
        if (status == engine::kEndOfTable)
            return;
        if (status != engine::kOk)
            session.RaiseError(status);
        take(record);
    }
}

// Appends every node of the persistent configuration branch at path as a "name=value" line. It
// never clears list, so the caller must clear it first.
void ReadBranch(const EngineSession& session, const std::string& path, StringList& list) {
    engine::CursorHandle opened = nullptr;
    if (const engine::Status status = session.api.OpenCfgInfoList(
            nullptr, engine::kOpenReadOnly, engine::kConfigPersistent, path.c_str(), &opened);
        status != engine::kOk)
        session.RaiseError(status);
    // The handle is wrapped before any record is read, so it is already held by EngineCursor when
    // ReadRecords raises.
    const EngineCursor cursor(session, opened);
    ReadRecords<engine::ConfigNode>(session, cursor, [&list](const engine::ConfigNode& node) {
        list.Add(FromEngineText(FieldText(node.name, sizeof node.name)) + L"=" +
                 FromEngineText(FieldText(node.value, sizeof node.value)));
    });
}

// The alias's name as GetAliasParams hands it to the engine: cut to the engine's name size.
std::string EngineAliasName(const std::wstring& alias) {
    // A name of 40 OEM bytes goes to the engine as its first 31 bytes.
    std::string name = ToEngineText(alias);
    if (name.size() > kMaxNameBytes)
        name.resize(kMaxNameBytes);
    return name;
}

} // namespace

void GetAliasNames(StringList& list) {
    // The ListUpdate is taken before the list is cleared and stays in place through the whole
    // fill.
    const ListUpdate update(list);
    list.Clear();
    const std::lock_guard lock(EngineLock());
    const EngineSession& session = StartedEngineSession();
    engine::CursorHandle opened = nullptr;
    if (const engine::Status status = session.api.OpenDatabaseList(&opened); status != engine::kOk)
        session.RaiseError(status);
    const EngineCursor cursor(session, opened);
    ReadRecords<engine::DatabaseDescription>(
        session, cursor, [&list](const engine::DatabaseDescription& record) {
            list.Add(FromEngineText(FieldText(record.name, sizeof record.name)));
        });
}

std::wstring GetAliasDriverName(const std::wstring& alias) {
    const std::lock_guard lock(EngineLock());
    const EngineSession& session = StartedEngineSession();
    engine::Status status = engine::kOk;
    const engine::DatabaseDescription description = DescriptionOf(session, ToEngineText(alias), status);
    if (status != engine::kOk)
        throw EDatabaseError(FormatS(L"Invalid alias name %s", {alias}));
    return DriverTypeOf(description);
}

void GetAliasParams(const std::wstring& alias, StringList& list) {
    const ListUpdate update(list);
    list.Clear();
    // Converted before the lock is taken, since this step needs no engine.
    const std::string oemAlias = EngineAliasName(alias);

    const std::lock_guard lock(EngineLock());
    const EngineSession& session = StartedEngineSession();
    engine::Status status = engine::kOk;
    const engine::DatabaseDescription description = DescriptionOf(session, oemAlias, status);
    if (status != engine::kOk)
        session.RaiseError(status);
    // A STANDARD alias keeps its entries under DB INFO; any other driver keeps them under DB OPEN.
    if (SameTextAscii(DriverTypeOf(description), L"STANDARD")) {
        ReadBranch(session, "\\DATABASES\\" + oemAlias + "\\DB INFO", list);
        // IndexOfName gives a negative value when no TYPE entry exists. Only the first TYPE entry
        // is deleted.
        if (const long long type = list.IndexOfName(L"TYPE"); type >= 0)
            list.Delete(static_cast<std::size_t>(type));
    } else {
        ReadBranch(session, "\\DATABASES\\" + oemAlias + "\\DB OPEN", list);
    }
}

bool EngineNamesAliasAsListed(const std::wstring& alias) {
    // Example: a 40-character name is cut to 31 bytes, so it comes back shorter and the result is
    // false. A character missing from the OEM code page also fails the check.
    return FromEngineText(EngineAliasName(alias)) == alias;
}

} // namespace zt::platform
