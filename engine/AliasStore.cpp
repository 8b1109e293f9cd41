/*
 * Reads the engine's alias configuration text into an AliasStore and looks aliases up by name
 * without regard to ASCII case. Parse walks the UTF-8 text line by line. Each
 * [DATABASES\<alias>\DB INFO] or DB OPEN header makes that alias's branch the current section, and
 * each name=value line is appended to that section as OEM bytes. Aliases sit in a vector in
 * first-seen order, with a map from the upper-cased name to the vector index, so a repeated header
 * adds to the alias already there. Any malformed line ends the parse and leaves the caller's store
 * untouched.
 */
#include "engine/AliasStore.h"

#include "engine/OemText.h"
#include "engine/StandInStatus.h"

#include <windows.h>

namespace zt::engine {
namespace {

// Limit on an alias name in OEM bytes, applied after trimming.
constexpr std::size_t kMaxNameBytes = 31;
constexpr std::string_view kSectionPrefix = "DATABASES\\";
constexpr std::string_view kInfoSuffix = "\\DB INFO";
constexpr std::string_view kOpenSuffix = "\\DB OPEN";

// Every code unit up to and including the space, control characters among them, counts as blank.
bool IsBlank(wchar_t c) {
    return c <= L' ';
}

std::wstring_view TrimWide(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first call sizes the output and the second fills it; MB_ERR_INVALID_CHARS makes a bad
// sequence fail the sizing call and yield nullopt. Empty input returns early because a zero length
// makes the conversion call fail.
std::optional<std::wstring> DecodeUtf8(std::string_view bytes) {
    if (bytes.empty())
        return std::wstring();
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, out.data(), size);
    return out;
}

// Blanks and control characters are single bytes below 0x21 in every OEM code page.
std::string TrimOem(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return std::string(text);
}

bool StartsWithAscii(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameAscii(text.substr(0, prefix.size()), prefix);
}

bool EndsWithAscii(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && SameAscii(text.substr(text.size() - suffix.size()), suffix);
}

// Each four-character mark becomes one character: text[i + 1] is 'C' for <CR> and 'L' for <LF>,
// and i skips 3 here plus 1 in the loop.
[[maybe_unused]] std::wstring WithLineBreaks(std::wstring_view text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 4) == L"<CR>" || text.substr(i, 4) == L"<LF>") {
            out += text[i + 1] == L'C' ? L'\r' : L'\n';
            i += 3;
        } else
            out += text[i];
    }
    return out;
}

// Line numbers count from 1 and include skipped blank and comment lines.
StoreFailure Malformed(std::size_t lineNumber, std::wstring_view reason) {
    return {kStoreMalformed,
            L"aliases.cfg line " + std::to_wstring(lineNumber) + L": " + std::wstring(reason)};
}

} // namespace

// Only a to z change; bytes above 0x7F stay as they are, so names that differ there stay distinct.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Accepts \DATABASES\<alias>\DB INFO or \DB OPEN, ignoring ASCII case. For example,
// \databases\Nomina\db open gives alias Nomina with Branch::Open. The strict > keeps an empty
// alias out, so \DATABASES\DB INFO gives nullopt.
std::optional<BranchPath> ParseBranchPath(std::string_view path) {
    if (path.empty() || path.front() != '\\')
        return std::nullopt;
    path.remove_prefix(1);
    if (!StartsWithAscii(path, kSectionPrefix))
        return std::nullopt;
    path.remove_prefix(kSectionPrefix.size());
    for (const auto& [suffix, branch] :
         {std::pair{kInfoSuffix, Branch::Info}, std::pair{kOpenSuffix, Branch::Open}})
        if (path.size() > suffix.size() && EndsWithAscii(path, suffix))
            return BranchPath{std::string(path.substr(0, path.size() - suffix.size())), branch};
    return std::nullopt;
}

// The name is upper-cased for the map lookup; nullptr when no alias has that name.
const StoredAlias* AliasStore::Find(std::string_view oemName) const {
    const auto found = indexByUpperName_.find(UpperAscii(oemName));
    if (found == indexByUpperName_.end())
        return nullptr;
#ifdef ZT_ENGINE_EXACT_NAMES
    // A test build: a name spelt otherwise than the store spells it names nothing.
    if (aliases_[found->second].name != oemName)
        return nullptr;
#endif
    return &aliases_[found->second];
}

// A known name returns its existing alias and keeps the spelling seen first. A new name is
// appended with empty branches under the index equal to the vector's size before the push.
StoredAlias& AliasStore::AliasNamed(const std::string& oemName) {
    const auto [position, inserted] = indexByUpperName_.try_emplace(UpperAscii(oemName), aliases_.size());
    if (inserted)
        aliases_.push_back({oemName, {}, {}});
    return aliases_[position->second];
}

// Builds into a local store and moves it into store only after the last line, so any failure
// leaves store as it was.
std::optional<StoreFailure> AliasStore::Parse(std::string_view utf8, AliasStore& store) {
    AliasStore parsed;
    // A UTF-8 byte order mark is skipped only at the very start of the text.
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    std::vector<ConfigEntry>* section = nullptr;
    std::size_t lineNumber = 0;
    while (!utf8.empty()) {
        ++lineNumber;
        const std::size_t end = utf8.find('\n');
        std::string_view raw = utf8.substr(0, end);
        // Splits on LF; a trailing CR is dropped so CRLF files read the same, and the last line
        // needs no LF.
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (raw.ends_with('\r'))
            raw.remove_suffix(1);

        // NUL is checked before decoding, since UTF-8 decoding would accept it.
        if (raw.find('\0') != std::string_view::npos)
            return Malformed(lineNumber, L"NUL character");
        std::optional<std::wstring> decoded = DecodeUtf8(raw);
        if (!decoded)
            return Malformed(lineNumber, L"not UTF-8 text");
#ifdef ZT_ENGINE_LINE_BREAK_MARKS
        // A test build: "<CR>" and "<LF>" stand for what a line of the store cannot hold, as another
        // engine's configuration can.
        decoded = WithLineBreaks(*decoded);
#endif
        const std::wstring_view line = *decoded;
        const std::wstring_view trimmed = TrimWide(line);
        // Blank lines and lines whose first non-blank is ';' are skipped but still counted.
        if (trimmed.empty() || trimmed.front() == L';')
            continue;

        if (trimmed.front() == L'[') {
            if (trimmed.back() != L']')
                return Malformed(lineNumber, L"section name without its closing ']'");
            // The header text is trimmed, converted to OEM and given a leading backslash, so
            // ParseBranchPath sees the same form as an engine path.
            const std::string name = ToOemBytes(TrimWide(trimmed.substr(1, trimmed.size() - 2)));
            const std::optional<BranchPath> branch = ParseBranchPath("\\" + name);
            if (!branch)
                return Malformed(lineNumber, L"section is not DATABASES\\<alias>\\DB INFO or DB OPEN");
            const std::string alias = TrimOem(branch->alias);
            if (alias.empty())
                return Malformed(lineNumber, L"alias without a name");
            if (alias.size() > kMaxNameBytes)
                return Malformed(lineNumber, L"alias name longer than 31 bytes");
            StoredAlias& stored = parsed.AliasNamed(alias);
            // Later entries go to this branch until the next header.
            section = branch->branch == Branch::Info ? &stored.info : &stored.open;
            continue;
        }

        // The '=' is sought in the untrimmed line and only the name is trimmed, so the value keeps
        // its blanks: "PATH = C:\x " stores " C:\x ". Duplicate names are both kept.
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring_view::npos)
            return Malformed(lineNumber, L"entry without '='");
        if (section == nullptr)
            return Malformed(lineNumber, L"entry before the first section");
        const std::wstring_view name = TrimWide(line.substr(0, equals));
        if (name.empty())
            return Malformed(lineNumber, L"entry without a name");
        section->push_back({ToOemBytes(name), ToOemBytes(line.substr(equals + 1))});
    }
    store = std::move(parsed);
    return std::nullopt;
}

} // namespace zt::engine
