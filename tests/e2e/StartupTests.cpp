// What the window shows after start-up on different catalogues and failures, and the checks that
// guard a generation, each with its message and the focus it leaves.
#include "Input.h"
#include "MainWindow.h"
#include "Workstation.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace zt::e2e {
namespace {

// The order gives EngineIndex its meaning: 0 is SQL Server, 1 ORACLE and 2 PostgreSQL.
const wchar_t* const kEngineItems[] = {L"&SQL Server", L"&ORACLE", L"&PostgreSQL"};

// Returns the index of the first checked engine button, or -1 when none is checked.
int EngineIndex(HWND top) {
    for (int i = 0; i < 3; ++i)
        if (SendMessageW(FindDescendant(top, L"Button", kEngineItems[i]), BM_GETCHECK, 0, 0) == BST_CHECKED)
            return i;
    return -1;
}

HWND OverrideBox(HWND top) {
    // The caption is matched as written, its trailing blank included.
    return FindDescendant(top, L"Button", L"Asignar nuevos parámetros ");
}

// Returns the list's texts in order and sets allTicked to whether every item's data is 1; an empty
// list leaves it true.
std::vector<std::wstring> Listed(HWND top, bool& allTicked) {
    std::vector<std::wstring> names;
    allTicked = true;
    for (const ListItem& item : ListBoxItems(AliasList(top))) {
        names.push_back(item.text);
        allTicked = allTicked && item.data == 1;
    }
    return names;
}

// engineIndex uses EngineIndex's numbering, -1 meaning that no engine button is checked.
struct DiscoveryCase {
    const char* name;
    std::string catalogue;
    WorkstationSetup setup;
    std::vector<std::wstring> listed;
    int engineIndex;
    bool overrideTicked;
    const char* report; // the message reported at start-up, if any
};

TEST(Startup, DiscoveryListsTheAliasesOfZentor7sDriverType) {
    // In the unreadable-description case, Primero and Zentor7 are listed, the listing stops at
    // SinTipo so Despues never appears, and index 1 shows ORACLE selected.
    const DiscoveryCase cases[] = {
        {"STANDARD: no engine, every standard alias in any letter case",
         Alias("Datos", "standard", {}) + Alias("Zentor7", "STANDARD", {}) + Alias("Nomina", "MSSQL", {}),
         {},
         {L"Datos", L"Zentor7"},
         -1,
         false,
         nullptr},
        {"POSTGRESQL without ANSI selects no engine",
         Alias("Zentor7", "POSTGRESQL", {}) + Alias("Ventas", "postgresql", {}),
         {},
         {L"Zentor7", L"Ventas"},
         -1,
         false,
         nullptr},
        {"Zentor7 in another letter case; names with Spanish letters arrive unchanged",
         Alias("ZENTOR7", "MSSQL", {}) + Alias("Conta", "Mssql", {}) +
             Alias("Pe\xC3\xB1"
                   "alara_A\xC3\xB1o",
                   "MSSQL", {}),
         {},
         {L"ZENTOR7", L"Conta", L"Peñalara_Año"},
         0,
         false,
         nullptr},
        {"an unreadable description stops the listing there",
         Alias("Primero", "ORACLE", {}) + Alias("Zentor7", "ORACLE", {}) + Alias("SinTipo", nullptr, {}) +
             Alias("Despues", "ORACLE", {}),
         {},
         {L"Primero", L"Zentor7"},
         1,
         false,
         "Invalid alias name SinTipo"},
        {"an empty catalogue",
         "",
         {},
         {},
         -1,
         false,
         "Alias Zentor7 no encontrado. Valide por favor y vuelva a ejecutar la aplicaci\xC3\xB3n."},
        {"no engine library anywhere",
         Alias("Zentor7", "MSSQL", {}),
         {.engineFolder = L""},
         {},
         -1,
         false,
         "An error occurred while attempting to initialize the Borland Database Engine (error $2108)"},
    };
    for (const DiscoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Workstation station(c.catalogue, c.setup);
        RunningApp app(station.Exe(), station.Folder());
        bool allTicked = false;
        EXPECT_EQ(Listed(app.Window(), allTicked), c.listed);
        // Every listed alias starts ticked; this also holds for the cases that list nothing.
        EXPECT_TRUE(allTicked);
        EXPECT_EQ(EngineIndex(app.Window()), c.engineIndex);
        EXPECT_EQ(SendMessageW(OverrideBox(app.Window()), BM_GETCHECK, 0, 0) == BST_CHECKED,
                  c.overrideTicked);
        // In every discovery case both override edits start disabled.
        const std::vector<HWND> edits = OverrideEdits(app.Window());
        ASSERT_EQ(edits.size(), 2u);
        for (HWND edit : edits)
            EXPECT_FALSE(IsWindowEnabled(edit));
        // Waits for the report only when one is expected; otherwise it reads the reports at once.
        const std::vector<std::string> reports =
            c.report != nullptr ? station.WaitForReports(1) : station.Reports();
        if (c.report == nullptr) {
            // The streamed front() is evaluated only when the expectation fails, that is, when
            // there is at least one report.
            EXPECT_TRUE(reports.empty()) << reports.front();
        } else {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_TRUE(HasText(reports[0], "message", c.report)) << reports[0];
            EXPECT_TRUE(HasText(reports[0], "kind", "X")) << reports[0];
        }
        EXPECT_EQ(app.Close(), 0u);
    }
}

TEST(Startup, EveryClickOnTheOverrideBoxEmptiesTheEditsAndEnablesWhatTheEngineNeeds) {
    struct Case {
        const char* zentor7Type;
        bool serverNeeded; // the server's label and edit follow the box
        bool pinned;       // PostgreSQL: the box cannot be unticked
    };
    // Only ORACLE needs no server, and only PostgreSQL pins the box.
    const Case cases[] = {
        {"MSSQL", true, false},
        {"TABLAS", true, false}, // no engine behaves like SQL Server
        {"ORACLE", false, false},
        {"POSTGRESQL ANSI", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zentor7Type);
        Workstation station(Alias("Zentor7", c.zentor7Type, {"SERVER NAME=SRV"}));
        RunningApp app(station.Exe(), station.Folder());
        const HWND top = app.Window();
        const HWND box = OverrideBox(top);
        const std::vector<HWND> edits = OverrideEdits(top);
        ASSERT_EQ(edits.size(), 2u);
        // Server label and edit, database label and edit.
        const HWND block[] = {FindDescendant(top, L"Static", L"Servidor"), edits[0],
                              FindDescendant(top, L"Static", L"Base de Datos"), edits[1]};
        const auto ticked = [&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; };
        const auto enabled = [&] {
            std::vector<bool> states;
            for (HWND control : block)
                states.push_back(IsWindowEnabled(control) != FALSE);
            return states;
        };
        const std::vector<bool> none(4, false);
        const std::vector<bool> onTicked = {c.serverNeeded, c.serverNeeded, true, true};
        // Text in both edits (set directly, also into a disabled one), then a click; it is handled
        // once the box shows the expected state and both edits are empty.
        const auto fillAndClick = [&](bool tickedAfter) {
            for (HWND edit : edits)
                SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"escrito antes"));
            ClickButton(box);
            WaitFor(
                [&] { return ticked() == tickedAfter && Text(edits[0]).empty() && Text(edits[1]).empty(); },
                "the click on the override box handled");
        };
        // For PostgreSQL the box starts ticked and one click must leave it ticked, with both edits
        // emptied.
        if (c.pinned) {
            ASSERT_TRUE(ticked());
            EXPECT_EQ(enabled(), onTicked);
            fillAndClick(true); // unticked for a moment, ticked again at once, typing lost
            EXPECT_EQ(enabled(), onTicked);
        } else {
            ASSERT_FALSE(ticked());
            EXPECT_EQ(enabled(), none);
            fillAndClick(true);
            EXPECT_EQ(enabled(), onTicked);
            fillAndClick(false);
            EXPECT_EQ(enabled(), none);
            // A second tick must empty the edits again, not bring back the earlier text.
            fillAndClick(true); // ticking again empties what was there before
            EXPECT_EQ(enabled(), onTicked);
        }
        EXPECT_TRUE(station.Reports().empty());
        EXPECT_EQ(app.Close(), 0u);
    }
}

// Server and Database stand for the first and second override edit, List for the alias list.
enum class Focus { Server, Database, List };

struct CheckCase {
    const char* name;
    const char* zentor7Type;
    bool tickOverride; // the user ticks the override box
    const wchar_t* server;
    const wchar_t* database;
    bool untickAliases;
    const char* message;
    Focus focus;
    bool serverEnabled; // the server's edit, once the box is as the case sets it
};

TEST(Startup, ChecksRefuseARunWithOneMessageAndMoveTheFocus) {
    const char* const kServer = "Debe ingresar un nombre de servidor v\xC3\xA1lido.";
    const char* const kDatabase = "Debe ingresar un nombre de Base de Datos v\xC3\xA1lido.";
    const char* const kAlias = "Debe seleccionar al menos un alias para importar.";
    // The server is checked before the database, and only when the engine needs one. E.g. "\tSRV 1
    // " has non-blank letters and passes, while the database " " counts as empty, so the database
    // message comes and the focus moves to the database edit.
    const CheckCase cases[] = {
        {"SQL Server, both empty: the server first", "MSSQL", true, L"", L"", true, kServer, Focus::Server,
         true},
        {"blanks and tabs count as empty", "MSSQL", true, L" \t  ", L"BASE", false, kServer, Focus::Server,
         true},
        {"a server with inner blanks passes, the database is missing", "MSSQL", true, L"\tSRV 1 ", L" ",
         false, kDatabase, Focus::Database, true},
        {"ORACLE needs no server", "ORACLE", true, L"", L"", true, kDatabase, Focus::Database, false},
        {"no engine behaves like SQL Server", "TABLAS", true, L"", L"", false, kServer, Focus::Server, true},
        {"PostgreSQL ticks the box by itself", "POSTGRESQL ANSI", false, L"", L"", false, kServer,
         Focus::Server, true},
        {"box not ticked: only the alias selection counts", "MSSQL", false, L"", L"", true, kAlias,
         Focus::List, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Workstation station(Alias("Zentor7", c.zentor7Type, {"SERVER NAME=SRV"}));
        RunningApp app(station.Exe(), station.Folder());
        const HWND top = app.Window();
        // Ticks the box through a click and waits until it shows as checked before the edits are
        // filled.
        if (c.tickOverride) {
            ClickButton(OverrideBox(top));
            WaitFor([&] { return SendMessageW(OverrideBox(top), BM_GETCHECK, 0, 0) == BST_CHECKED; },
                    "the override box ticked");
        }
        const std::vector<HWND> edits = OverrideEdits(top);
        ASSERT_EQ(edits.size(), 2u);
        // In the PostgreSQL case the server edit is enabled without a click; with the box unticked
        // it stays disabled.
        EXPECT_EQ(IsWindowEnabled(edits[0]) != FALSE, c.serverEnabled);
        // Text goes only into enabled edits, so e.g. ORACLE's server edit stays empty.
        for (int i = 0; i < 2; ++i)
            if (IsWindowEnabled(edits[i]))
                SendMessageW(edits[i], WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(i == 0 ? c.server : c.database));
        if (c.untickAliases) {
            const HWND list = AliasList(top);
            RECT item{};
            SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            // Clicks near the left edge of item 0, halfway down its height, then waits until that
            // item's data turns to 0.
            MouseClick(list, POINT{item.left + 6, (item.top + item.bottom) / 2});
            WaitFor([&] { return ListBoxItems(list)[0].data == 0; }, "Zentor7 unticked");
        }
        ClickButton(FindDescendant(top, L"Button", L"&Importar"));
        const std::vector<std::string> reports = station.WaitForReports(1);
        // The click's handling is over: its focus move, any further report or box has happened.
        WaitAnswering(top, "the end of the click's handling after its report");
        const HWND expected = c.focus == Focus::Server     ? edits[0]
                              : c.focus == Focus::Database ? edits[1]
                                                           : AliasList(top);
        const HWND focused = FocusedWindow(top);
        EXPECT_EQ(focused, expected) << "the focus is on a window of class "
                                     << testing::PrintToString(ClassName(focused));
        // Reads the reports again after the wait, so a second message from the same click would
        // show up here.
        ASSERT_EQ(station.Reports().size(), 1u) << "one message per click";
        EXPECT_TRUE(HasText(reports[0], "message", c.message)) << reports[0];
        // No message box means the generation never started.
        EXPECT_TRUE(MessageBoxes(app.GetProcess().Id()).empty()) << "the run did not start";
        EXPECT_EQ(app.Close(), 0u);
    }
}

TEST(Startup, WithoutAVersionResourceTheWindowOpensWithTheLayoutsCaption) {
    Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV"}),
                        {.program = L"ZtGnImcon_noversion.exe"});
    RunningApp app(station.Exe(), station.Folder());
    // Without a version resource one EOSError is reported before the window is shown, the caption
    // stays the one from the layout, and discovery does not run.
    const std::vector<std::string> reports = station.WaitForReports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(HasText(reports[0], "class", "EOSError")) << reports[0];
    EXPECT_TRUE(HasText(reports[0], "kind", "X")) << reports[0];
    EXPECT_TRUE(Has(reports[0], "ownerVisible", "false")) << reports[0];
    EXPECT_EQ(Text(app.Window()), L"GESTIÓN Y ADMÓN. DE REC. HUMANOS - Importar Conexiones BDE a Alvenor");
    EXPECT_TRUE(ListBoxItems(AliasList(app.Window())).empty()) << "discovery did not run";
    EXPECT_EQ(EngineIndex(app.Window()), -1);

    ClickButton(FindDescendant(app.Window(), L"Button", L"&Importar"));
    // With nothing listed, Importar can only fail the alias check, which gives the second report.
    const std::vector<std::string> after = station.WaitForReports(2);
    EXPECT_TRUE(HasText(after[1], "message", "Debe seleccionar al menos un alias para importar."))
        << after[1];
    EXPECT_EQ(app.Close(), 0u);
}

TEST(Startup, WithoutAFileVersionTheCaptionEndsInEmptyParentheses) {
    Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV"}),
                        {.program = L"ZtGnImcon_nofileversion.exe"});
    RunningApp app(station.Exe(), station.Folder());
    // Without a file version the caption still ends in a pair of empty parentheses, while
    // discovery runs and nothing is reported.
    EXPECT_EQ(Text(app.Window()), L"GESTIÓN GENERAL - Importar Conexiones BDE a Alvenor ()");
    EXPECT_EQ(ListBoxItems(AliasList(app.Window())).size(), 1u) << "discovery ran";
    EXPECT_TRUE(station.Reports().empty());
    EXPECT_EQ(app.Close(), 0u);
}

} // namespace
} // namespace zt::e2e
