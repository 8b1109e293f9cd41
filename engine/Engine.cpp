/*
 * Serves alias descriptions and configuration branches from the store loaded beside the module,
 * through one engine object per process. Start loads the store once. The listing and lookup calls
 * then go through CheckStarted, which refuses them until Start has run and while the store has
 * failed to load. Listing uses cursors: the two open calls create a Cursor owned by cursors_ and
 * keyed by its own address, GetNextRecord fills one record per call until kEndOfTable, and
 * CloseCursor frees the cursor. Fail replaces lastError_ with a single entry, which GetErrorEntry
 * reads back.
 */
#include "engine/Engine.h"

#include "engine/OemText.h"
#include "engine/StoreFile.h"

#include <cstdint>
#include <cstring>
#include <windows.h>

namespace zt::engine {
namespace {

// Linear search that ignores ASCII case; among duplicate names the first entry wins.
const ConfigEntry* FindEntry(const std::vector<ConfigEntry>& entries, std::string_view name) {
    for (const ConfigEntry& entry : entries)
        if (SameAscii(entry.name, name))
            return &entry;
    return nullptr;
}

std::string AliasContext(std::string_view alias) {
    return "Alias: " + std::string(alias);
}

// A test build refuses the records so named (aliases of the list, entries of a branch), in the
// middle of a list, keeping its cursor open.
[[maybe_unused]] bool UnreadableRecord([[maybe_unused]] std::string_view name) {
#ifdef ZT_ENGINE_UNREADABLE_RECORD_PREFIX
    return name.starts_with(ZT_ENGINE_UNREADABLE_RECORD_PREFIX);
#else
    return false;
#endif
}

// The three origin bits SetProperty accepts, in any non-empty combination.
constexpr std::uint32_t kAllOrigins =
    api::kConfigModeVirtual | api::kConfigModePersistent | api::kConfigModeSession;

} // namespace

// Copies at most size - 1 bytes and zero-fills the rest, so the field always ends in a zero; size
// must be at least 1. For example, "ABCDEF" into a field of size 4 gives "ABC" and one zero.
void CopyField(std::string_view text, char* field, std::size_t size) {
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, size - length);
}

// A function-local static, built on first use.
Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

// Leaves exactly one entry, with native code 0, and returns status so that callers can write
// return Fail(...).
api::Status Engine::Fail(api::Status status, std::string context) {
    lastError_.clear();
    lastError_.push_back({status, 0, std::move(context)});
    return status;
}

// The version is checked before started_, so a wrong version fails even after a successful Start.
// A store that fails to load still marks the engine started; the failure is kept in storeFailure_
// and returned by each later call that goes through CheckStarted. A second Start neither reloads
// nor changes the error.
api::Status Engine::Start(std::uint16_t version, const api::Environment* /*environment*/) {
    ClearError();
    if (version != api::kInterfaceVersion)
        return Fail(api::kInvalidParameter, "Version " + std::to_string(version));
    if (started_)
        return api::kAlreadyInitialised;
    storeFailure_ = LoadStoreBesideModule(store_);
    started_ = true;
    return api::kOk;
}

api::Status Engine::CheckStarted() {
    if (!started_)
        return Fail(api::kNotInitialised);
    // The failure context is wide text and is converted to OEM bytes for the error entry.
    if (storeFailure_)
        return Fail(storeFailure_->status, ToOemBytes(storeFailure_->context));
    return api::kOk;
}

// Needs only Start, not a loaded store; the handle is the address of the single session_.
api::Status Engine::GetCurrSession(api::SessionHandle* session) {
    ClearError();
    if (session == nullptr)
        return Fail(api::kInvalidParameter, "Session");
    if (!started_)
        return Fail(api::kNotInitialised);
    *session = &session_;
    return api::kOk;
}

api::Status Engine::SetProperty(api::ObjectHandle object, std::uint32_t property, std::uint32_t value) {
    ClearError();
    if (!started_)
        return Fail(api::kNotInitialised);
    if (object != &session_)
        return Fail(api::kInvalidHandle, "Object");
    if (property != api::kPropConfigMode)
        return Fail(api::kInvalidParameter, "Property " + std::to_string(property));
    // value must be non-zero and use only kAllOrigins bits: the persistent bit alone passes, while
    // 0 or any other bit fails.
    if (value == 0 || (value & ~kAllOrigins) != 0)
        return Fail(api::kInvalidParameter, "Configuration mode " + std::to_string(value));
    session_.configMode = value;
    return api::kOk;
}

// The owned copy's address doubles as its handle, so each handle stays unique while its cursor
// lives.
api::Status Engine::NewCursor(Cursor cursor, api::CursorHandle* handle) {
    auto owned = std::make_unique<Cursor>(cursor);
    api::CursorHandle const key = owned.get();
    cursors_.emplace(key, std::move(owned));
    *handle = key;
    return api::kOk;
}

Cursor* Engine::FindCursor(api::CursorHandle cursor) {
    const auto found = cursors_.find(cursor);
    return found == cursors_.end() ? nullptr : found->second.get();
}

api::Status Engine::OpenDatabaseList(api::CursorHandle* cursor) {
    ClearError();
    if (cursor == nullptr)
        return Fail(api::kInvalidParameter, "Cursor");
    if (const api::Status status = CheckStarted(); status != api::kOk)
        return status;
    // This engine defines no virtual or session aliases.
    static const std::vector<StoredAlias> kNone;
    // Without the persistent bit the cursor walks kNone and lists nothing.
    const bool persistent = (session_.configMode & api::kConfigModePersistent) != 0;
    return NewCursor({persistent ? &store_.Aliases() : &kNone, nullptr, 0}, cursor);
}

// TYPE and PATH are optional here: a missing one becomes an empty field, and text is always empty.
void Engine::Describe(const StoredAlias& alias, api::DatabaseDescription& description) const {
    const ConfigEntry* const type = FindEntry(alias.info, "TYPE");
    const ConfigEntry* const path = FindEntry(alias.info, "PATH");
    CopyField(alias.name, description.name, sizeof description.name);
    CopyField("", description.text, sizeof description.text);
    CopyField(path ? path->value : "", description.physicalName, sizeof description.physicalName);
    CopyField(type ? type->value : "", description.driverType, sizeof description.driverType);
}

api::Status Engine::GetNextRecord(api::CursorHandle cursor, std::int32_t /*lock*/, void* record) {
    ClearError();
    Cursor* const open = FindCursor(cursor);
    if (open == nullptr)
        return Fail(api::kInvalidHandle, "Cursor");
    if (record == nullptr)
        return Fail(api::kInvalidParameter, "Record");
    // A cursor with aliases lists aliases; otherwise it lists the entries of one branch.
    if (open->aliases != nullptr) {
        // next advances only when a record is filled, so a refused record stays current and each
        // later call refuses it again.
        if (open->next >= open->aliases->size())
            return Fail(api::kEndOfTable);
        if (const std::string& name = (*open->aliases)[open->next].name; UnreadableRecord(name))
            return Fail(kRecordUnreadable, AliasContext(name));
        // record must point to a DatabaseDescription for an alias cursor and to a ConfigNode for a
        // branch cursor; the cursor's kind alone decides the cast.
        Describe((*open->aliases)[open->next++], *static_cast<api::DatabaseDescription*>(record));
        return api::kOk;
    }
    if (open->next >= open->entries->size())
        return Fail(api::kEndOfTable);
    if (const std::string& name = (*open->entries)[open->next].name; UnreadableRecord(name))
        return Fail(kRecordUnreadable, "Entry: " + name);
    const ConfigEntry& stored = (*open->entries)[open->next++];
    auto& node = *static_cast<api::ConfigNode*>(record);
    CopyField(stored.name, node.name, sizeof node.name);
    CopyField("", node.description, sizeof node.description);
    node.dataType = 0;
    CopyField(stored.value, node.value, sizeof node.value);
    node.hasSubNodes = 0;
    return api::kOk;
}

api::Status Engine::CloseCursor(api::CursorHandle* cursor) {
    ClearError();
    if (cursor == nullptr)
        return Fail(api::kInvalidParameter, "Cursor");
    // Erasing frees the Cursor, and *cursor then becomes nullptr, so closing through the same
    // variable again fails with kInvalidHandle.
    if (cursors_.erase(*cursor) == 0)
        return Fail(api::kInvalidHandle, "Cursor");
    *cursor = nullptr;
    return api::kOk;
}

api::Status Engine::GetDatabaseDesc(const char* alias, api::DatabaseDescription* description) {
    ClearError();
    if (alias == nullptr || description == nullptr)
        return Fail(api::kInvalidParameter, "Alias");
    if (const api::Status status = CheckStarted(); status != api::kOk)
        return status;
    const StoredAlias* const stored = store_.Find(alias);
    if (stored == nullptr)
        return Fail(api::kUnknownDatabase, AliasContext(alias));
    // Unlike the list, which describes such an alias with an empty driver type, a direct
    // description needs a TYPE entry.
    if (FindEntry(stored->info, "TYPE") == nullptr)
        return Fail(kNoDriverType, AliasContext(stored->name));
    Describe(*stored, *description);
    return api::kOk;
}

api::Status Engine::OpenCfgInfoList(api::ConfigHandle config, std::int32_t openMode, std::int32_t configMode,
                                    const char* path, api::CursorHandle* cursor) {
    ClearError();
    if (path == nullptr || cursor == nullptr)
        return Fail(api::kInvalidParameter, "Path");
    // Only a null configuration handle is accepted.
    if (config != nullptr)
        return Fail(api::kInvalidHandle, "Configuration");
    if (openMode != api::kOpenReadWrite && openMode != api::kOpenReadOnly)
        return Fail(api::kInvalidParameter, "Open mode " + std::to_string(openMode));
    // configMode must lie within kConfigPersistent to kConfigAll; of these values only
    // kConfigSession changes the result.
    if (configMode < api::kConfigPersistent || configMode > api::kConfigAll)
        return Fail(api::kInvalidParameter, "Configuration mode " + std::to_string(configMode));
    if (const api::Status status = CheckStarted(); status != api::kOk)
        return status;
    const std::optional<BranchPath> branch = ParseBranchPath(path);
    if (!branch)
        return Fail(api::kObjectNotFound, "Path: " + std::string(path));
    const StoredAlias* const stored = store_.Find(branch->alias);
    // The store's aliases are persistent: a session-only view has none.
    if (stored == nullptr || configMode == api::kConfigSession)
        return Fail(api::kObjectNotFound, "Path: " + std::string(path));
#ifdef ZT_ENGINE_FAULTING_BRANCH_PREFIX
    // A test build: reading the branches of the aliases so named faults, as a faulty engine does (an
    // access violation in the engine's own code).
    if (stored->name.starts_with(ZT_ENGINE_FAULTING_BRANCH_PREFIX)) {
        volatile std::uintptr_t nowhere = 0x10;
        *reinterpret_cast<volatile std::uint32_t*>(nowhere) = 0;
    }
#endif
#ifdef ZT_ENGINE_UNREADABLE_BRANCH_PREFIX
    // A test build: the branches of the aliases so named cannot be read, though their descriptions can.
    if (stored->name.starts_with(ZT_ENGINE_UNREADABLE_BRANCH_PREFIX))
        return Fail(api::kObjectNotFound, "Path: " + std::string(path));
#endif
    // The cursor points into the store's own vectors rather than holding a copy of them.
    return NewCursor({nullptr, branch->branch == Branch::Info ? &stored->info : &stored->open, 0}, cursor);
}

// Entries count from 1; 0 or a number past the end returns kOk and leaves the outputs untouched.
// Because Fail keeps one entry, only entry 1 can report an error, and context must hold
// kMessageField bytes.
api::Status Engine::GetErrorEntry(std::uint16_t entry, std::int32_t* nativeCode, char* context) const {
    if (entry == 0 || entry > lastError_.size())
        return api::kOk;
    const ErrorEntry& stored = lastError_[entry - 1u];
    if (nativeCode != nullptr)
        *nativeCode = stored.nativeCode;
    if (context != nullptr)
        CopyField(stored.context, context, api::kMessageField);
    return stored.status;
}

} // namespace zt::engine
