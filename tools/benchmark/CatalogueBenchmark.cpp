// What discovery costs over stores of growing size: the alias names, then one driver type per alias.
// Without arguments it builds a store per size in a scratch folder and runs itself there with
// "measure", since the engine session starts once per process; it prints a Markdown table.
#include "platform/catalogue/AliasCatalogue.h"
#include "runtime/Exceptions.h"
#include "runtime/ExecutableFileName.h"
#include "tests/catalogue/CatalogueTestFiles.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <windows.h>

namespace {

// Turns a span of performance-counter ticks into milliseconds by dividing by the counter's
// frequency; for example, 3,000,000 ticks at 10,000,000 per second give 300.000 ms.
double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Runs in the child process. It calls GetAliasNames twice to time a first and a repeated listing,
// then calls GetAliasDriverName once per listed name, counting "MSSQL". It prints five
// space-separated numbers in the order Compare reads them.
int Measure() {
    LARGE_INTEGER start, named, namedAgain, typed;
    zt::StringList names;
    QueryPerformanceCounter(&start);
    zt::platform::GetAliasNames(names);
    QueryPerformanceCounter(&named);
    zt::platform::GetAliasNames(names);
    QueryPerformanceCounter(&namedAgain);
    std::size_t mssql = 0;
    for (const std::wstring& name : names.Lines())
        mssql += zt::platform::GetAliasDriverName(name) == L"MSSQL" ? 1 : 0;
    QueryPerformanceCounter(&typed);
    std::printf("%zu %zu %.3f %.3f %.3f\n", names.Count(), mssql, Milliseconds(start, named),
                Milliseconds(named, namedAgain), Milliseconds(namedAgain, typed));
    return 0;
}

// Alias i gets type kTypes[i % 4], so MSSQL falls on i = 0, 4, 8 and so on. With 10 aliases that
// is 3, which matches Compare's (10 + 3) / 4.
std::string Store(std::size_t aliases) {
    static const char* const kTypes[] = {"MSSQL", "ORACLE", "POSTGRESQL ANSI", "STANDARD"};
    std::string store = "; generated for the benchmark\r\n";
    for (std::size_t i = 0; i < aliases; ++i) {
        const std::string name = "Alias_" + std::to_string(i);
        store += "[DATABASES\\" + name + "\\DB INFO]\r\nTYPE=" + kTypes[i % 4] + "\r\n[DATABASES\\" + name +
                 "\\DB OPEN]\r\nSERVER NAME=srv" + std::to_string(i % 17) + "\r\nDATABASE NAME=db" +
                 std::to_string(i) + "\r\n";
    }
    return store;
}

int Compare() {
    std::printf("| Aliases | Start + GetAliasNames (ms) | GetAliasNames again (ms) | "
                "GetAliasDriverName for every alias (ms) | per call (us) |\n|---:|---:|---:|---:|---:|\n");
    // Each size gets its own scratch folder with the engine DLL and aliases.cfg, so one size's
    // store never reaches another run.
    for (const std::size_t aliases : {std::size_t{1'000}, std::size_t{10'000}, std::size_t{32'768}}) {
        const zt::test::ScratchFolder folder;
        zt::test::CopyInto(zt::test::EngineDll(), folder.Path());
        zt::test::WriteBytes(folder.Path() / L"aliases.cfg", Store(aliases));
        const zt::test::ProgramRun run =
            zt::test::RunProgram(zt::ExecutableFileName(), {L"measure"}, folder.Path(), 600'000);
        std::wistringstream result(run.output);
        std::size_t names = 0, mssql = 0;
        double start = 0, again = 0, typed = 0;
        // A run that did not end, output that does not parse, or counts unlike the generated store
        // all print the child's output and stop the remaining sizes.
        if (!run.ended || !(result >> names >> mssql >> start >> again >> typed) || names != aliases ||
            mssql != (aliases + 3) / 4) {
            std::printf("| %zu | failed: %s |\n", aliases, zt::test::ToUtf8(run.output).c_str());
            return 1;
        }
        // Gives per-call microseconds as typed milliseconds times 1000 over the alias count; for
        // example, 50 ms over 10,000 aliases prints 5.00.
        std::printf("| %zu | %.1f | %.1f | %.1f | %.2f |\n", aliases, start, again, typed,
                    1000.0 * typed / static_cast<double>(aliases));
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        // Only "measure" as the first argument selects the child's path.
        return argc > 1 && std::wstring(argv[1]) == L"measure" ? Measure() : Compare();
    } catch (const zt::Exception& error) {
        // Failures from either path are printed as UTF-8 and exit with 1, which Compare counts as
        // a failed run.
        std::printf("%s\n", zt::test::ToUtf8(error.Message()).c_str());
        return 1;
    }
}
