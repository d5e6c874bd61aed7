// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/ErrorHandling.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "support/ScriptedPlatform.h"

namespace {

using namespace ErrorHandling;

// The text expected for a number without a description of its own, such as 12345 or 0.
const std::string Generic = "Erreur définie par l'application ou par l'objet";

TEST(ErrorMessage, LayoutForEachFormOfWhereName) {
    // The text is compared whole, so blanks and line ends count too. The first full stop ends the
    // module; the first underscore in the rest divides it into object and event, and without one
    // the rest is a function. For example "wGrid.SaveFile" gives a Function line,
    // "wMain.Form_Load" an Object and an Event line.
    const struct {
        const char* where;
        long number;
        const char* expected;
    } cases[] = {
        {"wGrid.SaveFile", 53,
         "Error Nr 53 : Fichier introuvable\r\n\r\nModule : wGrid\r\nFunction : SaveFile"},
        {"wMain.mnuFileOpen_Click", 13,
         "Error Nr 13 : Type incompatible\r\n\r\n"
         "Module : wMain\r\nObject : mnuFileOpen\r\nEvent : Click"},
        {"ctrlCell.UserControl_KeyDown", 91,
         "Error Nr 91 : Variable objet ou variable bloc With non définie\r\n\r\n"
         "Module : ctrlCell\r\nObject : UserControl\r\nEvent : KeyDown"},
        {"wMain.MDIForm_Load", 5,
         "Error Nr 5 : Argument ou appel de procédure incorrect\r\n\r\n"
         "Module : wMain\r\nObject : MDIForm\r\nEvent : Load"},
        // Only the first underscore after the full stop splits.
        {"ctrlCell.mCell_Change", 6,
         "Error Nr 6 : Dépassement de capacité\r\n\r\n"
         "Module : ctrlCell\r\nObject : mCell\r\nEvent : Change"},
        {"wOptions.cmd_Commands_Click", 9,
         "Error Nr 9 : L'indice n'appartient pas à la sélection\r\n\r\n"
         "Module : wOptions\r\nObject : cmd\r\nEvent : Commands_Click"},
        // No full stop: the whole text and no further line.
        {"Startup_Main", 61, "Error Nr 61 : Disque plein\r\n\r\nModule : Startup_Main"},
        {"", 70, "Error Nr 70 : Permission refusée\r\n\r\nModule : "},
        // An underscore before the full stop only does not split.
        {"my_Module.DoPrint", 482,
         "Error Nr 482 : Erreur d'imprimante\r\n\r\nModule : my_Module\r\nFunction : DoPrint"},
        // A full stop at the very end: an empty function name.
        {"wGrid.", 75,
         "Error Nr 75 : Erreur d'accès chemin/fichier\r\n\r\nModule : wGrid\r\nFunction : "},
        {"wGrid._", 75,
         "Error Nr 75 : Erreur d'accès chemin/fichier\r\n\r\n"
         "Module : wGrid\r\nObject : \r\nEvent : "},
        // The first full stop splits the module off.
        {"a.b.c_d", 51,
         "Error Nr 51 : Erreur interne\r\n\r\nModule : a\r\nObject : b.c\r\nEvent : d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildErrorMessage(c.where, c.number), c.expected) << c.where;

    // A negative number keeps its sign in the message and takes the general description.
    EXPECT_EQ(BuildErrorMessage("clsGrid.Cells", -2147221503L),
              "Error Nr -2147221503 : " + Generic + "\r\n\r\nModule : clsGrid\r\nFunction : Cells");
    // Zero gets no special treatment: it is reported like another number without a description.
    EXPECT_EQ(BuildErrorMessage("x.y", 0),
              "Error Nr 0 : " + Generic + "\r\n\r\nModule : x\r\nFunction : y");
}

TEST(ErrorMessage, TheConventionalNumbersHaveTheirOwnDescriptions) {
    // Each text is compared with those before it, so two numbers that share a description fail the
    // test even if neither has the general one.
    std::vector<std::string> seen;
    for (long n : {5L, 6L, 7L, 9L, 13L, 53L, 61L, 70L, 75L, 76L, 91L, 482L}) {
        const std::string text = ErrorDescription(n);
        EXPECT_NE(text, Generic) << n;
        EXPECT_FALSE(text.empty()) << n;
        for (const std::string& other : seen)
            EXPECT_NE(text, other) << n;
        seen.push_back(text);
    }
    EXPECT_EQ(ErrorDescription(12345), Generic);
    EXPECT_EQ(ErrorDescription(-1), Generic);
}

TEST(ErrorMessage, AppErrorCarriesItsNumberAndDescription) {
    // Built from a number alone, the error takes its description from the table; a second argument
    // replaces that text. what() must agree with Description() in both cases, since a handler for
    // std::exception sees nothing else.
    const AppError standard(53);
    EXPECT_EQ(standard.Number(), 53);
    EXPECT_EQ(standard.Description(), "Fichier introuvable");
    EXPECT_STREQ(standard.what(), "Fichier introuvable");
    const AppError own(1001, "Grille invalide");
    EXPECT_EQ(own.Description(), "Grille invalide");
    EXPECT_STREQ(own.what(), "Grille invalide");
    try {
        Raise(482);
        // Reached only if Raise comes back, which would let a caller run on after an error.
        FAIL() << "Raise returned";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 482);
    }
}

TEST(ReportError, ShowsOneCriticalOkBoxAfterResettingTheBusyCursor) {
    // Set first, so that the reset by ReportError can be seen.
    Scripted().busyCursor = true;
    // Starts as true so that the check below also fails if the box is never shown and the hook
    // does not run.
    bool busyWhenShown = true;
    // The hook notes the cursor at the moment the box appears. A look after ReportError has
    // returned could not tell a reset before the box from one after it.
    Scripted().onBox = [&](const ScriptedPlatform::Box&) { busyWhenShown = Scripted().busyCursor; };
    ReportError("wGrid.SaveFile", 53);
    EXPECT_FALSE(busyWhenShown);
    EXPECT_FALSE(Scripted().busyCursor);
    // An assertion, because the next line reads the first box and must not run on an empty list.
    ASSERT_EQ(Scripted().boxes.size(), 1u);
    const auto& box = Scripted().boxes[0];
    EXPECT_EQ(box.text,
              "Error Nr 53 : Fichier introuvable\r\n\r\nModule : wGrid\r\nFunction : SaveFile");
    EXPECT_EQ(box.buttons, Platform::Buttons::OK);
    EXPECT_EQ(box.icon, Platform::Icon::Critical);
    EXPECT_EQ(box.defaultButton, 1);
    EXPECT_EQ(box.helpContext, 0);

    // Two failures in a row give two boxes, in order.
    ReportError("wMain.Form_Load", 7);
    ASSERT_EQ(Scripted().boxes.size(), 2u);
    // "Error Nr 7 :" is 12 characters long, hence the length of the substring.
    EXPECT_EQ(Scripted().boxes[1].text.substr(0, 12), "Error Nr 7 :");
}

// The number Guard reports for a body that fails with `fail`, or 0 when nothing is reported.
long GuardedNumber(const std::function<void()>& fail) {
    // Works by counting boxes: the number is read from the text of the box that Guard adds, so the
    // whole way from exception to message is tested. A result of -1 means that Guard returned
    // false without showing anything, which differs from 0 and from the numbers in the table
    // below.
    const std::size_t before = Scripted().boxes.size();
    const bool completed = Guard("wTest.Body_Run", fail);
    if (Scripted().boxes.size() == before) return completed ? 0 : -1;
    EXPECT_FALSE(completed);
    EXPECT_EQ(Scripted().boxes.size(), before + 1);
    const std::string& text = Scripted().boxes.back().text;
    // The name given to Guard must arrive in the message, split into its three parts.
    EXPECT_NE(text.find("\r\n\r\nModule : wTest\r\nObject : Body\r\nEvent : Run"),
              std::string::npos);
    // Reading starts right after "Error Nr " and stops at the blank before the colon: "Error Nr 53
    // : ..." gives 53. A minus sign is read as part of the number.
    return std::stol(text.substr(std::string("Error Nr ").size()));
}

TEST(Guard, MapsEachFailureToItsNumberAndSwallowsIt) {
    namespace fs = std::filesystem;
    // Several of these types derive from one another: filesystem_error and ios_base::failure are
    // system_errors, and system_error and overflow_error are runtime_errors. The narrower type has
    // to be recognised first, or overflow_error would give 51 instead of 6. File errors are told
    // apart by their error code, with 75 for one that has no number of its own.
    const struct {
        const char* what;
        std::function<void()> fail;
        long number;
    } cases[] = {
        {"AppError", [] { Raise(13); }, 13},
        {"AppError negative", [] { throw AppError(-2147221503L); }, -2147221503L},
        {"bad_alloc", [] { throw std::bad_alloc(); }, 7},
        {"vector::at", [] { (void)std::vector<int>{}.at(3); }, 9},
        {"string::substr", [] { (void)std::string("ab").substr(5); }, 9},
        {"missing file", [] { (void)fs::file_size("/nonexistent-corvane/x.cv3"); }, 53},
        {"permission denied",
         [] {
             // A refused permission and a read-only file system share the number 70, so the user
             // reads the same text for both.
             throw fs::filesystem_error("x", std::make_error_code(std::errc::permission_denied));
         },
         70},
        {"read-only file system",
         [] {
             throw fs::filesystem_error("x",
                                        std::make_error_code(std::errc::read_only_file_system));
         },
         70},
        {"disk full",
         [] {
             throw fs::filesystem_error("x", std::make_error_code(std::errc::no_space_on_device));
         },
         61},
        {"other file error",
         [] { throw fs::filesystem_error("x", std::make_error_code(std::errc::io_error)); }, 75},
        {"system_error",
         [] {
             // A plain system_error carries no path, but its code leads to the same 53 as a
             // missing file in a filesystem_error.
             throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
         },
         53},
        // A stream failure is a file access error, not the errno that shares its code's value.
        {"ios_base::failure",
         [] {
             std::ifstream in;
             // Set before open, so that the failed open throws; without it the stream would just
             // record the failure and the body would complete.
             in.exceptions(std::ios::failbit);
             in.open("/nonexistent-corvane/x.cv3");
         },
         75},
        {"invalid_argument", [] { (void)std::stoi("x"); }, 5},
        {"overflow_error", [] { throw std::overflow_error("o"); }, 6},
        {"runtime_error", [] { throw std::runtime_error("r"); }, 51},
        {"not an exception", [] { throw 42; }, 51},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuardedNumber(c.fail), c.number) << c.what;
}

TEST(Guard, SkipsTheRestOfTheBodyAndLetsACompletedBodyPass) {
    // Shows how far the body came: 1 before the error, 2 if the body went on after Raise, 3 from
    // the second body.
    int reached = 0;
    EXPECT_FALSE(Guard("wGrid.LoadFile", [&] {
        reached = 1;
        Raise(53);
        reached = 2;
    }));
    EXPECT_EQ(reached, 1);
    ASSERT_EQ(Scripted().boxes.size(), 1u);
    EXPECT_NE(Scripted().boxes[0].text.find("Function : LoadFile"), std::string::npos);

    // A completed body gives true and adds no box, so the count stays at the one from the failure
    // above.
    EXPECT_TRUE(Guard("wGrid.LoadFile", [&] { reached = 3; }));
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(Scripted().boxes.size(), 1u);
}

}  // namespace
