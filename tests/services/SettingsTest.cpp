// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Settings.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "services/Text.h"
#include "support/TempEnv.h"

namespace {

using Row = std::vector<std::string>;

// Compares the settings table with the French help page and with the settings file. Unescaped and
// PageRows turn the page's HTML into sets of rows, which the first test holds against rows built
// from Settings::All and Settings::AllNumbered; Show prints a row that has no match. The other
// tests check the table itself, the wording of its ranges, and reads and writes through the file
// that CORVANE_INI names, so they need the environment set up before each test.
std::string Unescaped(std::string text) {
    for (const auto& [entity, plain] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}}) {
        for (auto at = text.find(entity); at != text.npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    }
    return text;
}

// The data rows (cells of <td>) of the page's tables that have `columns` cells.
std::set<Row> PageRows(std::size_t columns) {
    const std::string page =
        ReadWholeFile(std::string(CORVANE_SOURCE_DIR) + "/resources/help/reglages.html");
    EXPECT_FALSE(page.empty());
    std::set<Row> rows;
    // A dot would not match a line end, so [\s\S] lets a row or cell span several lines, and the
    // lazy *? stops at the first closing tag instead of the last.
    const std::regex row("<tr>([\\s\\S]*?)</tr>"), cell("<td>([\\s\\S]*?)</td>");
    for (std::sregex_iterator r(page.begin(), page.end(), row), end; r != end; ++r) {
        // The cell iterators point into this string, so it needs a name that outlives the inner
        // loop.
        const std::string body = (*r)[1];
        Row cells;
        for (std::sregex_iterator c(body.begin(), body.end(), cell); c != end; ++c)
            cells.push_back(Unescaped((*c)[1]));
        // The cell count picks the table: five for the plain settings, three for the numbered
        // sections. A row without td cells counts zero and drops out.
        if (cells.size() == columns) rows.insert(cells);
    }
    return rows;
}

template <class T>
std::string Show(const T& row) {
    std::string text;
    for (const auto& cell : row)
        text += "| " + std::string(cell) + " ";
    return text;
}

// The help page of the settings lists the table, no more and no less.
TEST(SettingsTable, TheHelpPageListsEveryKeyWithItsDefaultRangeAndMeaning) {
    std::set<Row> expected;
    for (const Settings::Setting& s : Settings::All)
        expected.insert({std::string(s.section), std::string(s.key), std::string(s.fallback),
                         Settings::RangeText(s.range), std::string(s.meaning)});
    const std::set<Row> page = PageRows(5);
    for (const Row& row : expected)
        EXPECT_TRUE(page.count(row)) << "missing from the page: " << Show(row);
    for (const Row& row : page)
        EXPECT_TRUE(expected.count(row)) << "on the page, not in the table: " << Show(row);

    std::set<Row> numbered;
    for (const Settings::NumberedSection& s : Settings::AllNumbered)
        numbered.insert({std::string(s.section),
                         "de " + std::to_string(s.first) + " à " + std::to_string(s.last),
                         std::string(s.meaning)});
    EXPECT_EQ(PageRows(3), numbered);
}

TEST(SettingsTable, KeysAreUniqueAndDefaultsLieInTheirRange) {
    for (std::size_t i = 0; i < std::size(Settings::All); ++i) {
        const Settings::Setting& s = Settings::All[i];
        EXPECT_FALSE(s.meaning.empty()) << s.key;
        // Looking only at earlier entries compares each pair once; names that differ just in case
        // count as the same key.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Text::SameIgnoringCase(Settings::All[j].section, s.section) &&
                         Text::SameIgnoringCase(Settings::All[j].key, s.key))
                << s.key;
        if (s.range.Any()) continue;
        const double value = std::strtod(std::string(s.fallback).c_str(), nullptr);
        EXPECT_TRUE(value >= s.range.min && value <= s.range.max) << s.key << " " << s.fallback;
    }
}

TEST(SettingsTable, RangesReadAsTheyAreShown) {
    EXPECT_EQ(Settings::RangeText(Settings::GridSize.range), "de 20 à 200");
    EXPECT_EQ(Settings::RangeText(Settings::NoSplash.range), "0 ou 1");
    EXPECT_EQ(Settings::RangeText(Settings::LastOpened.range), "texte");
    EXPECT_EQ(Settings::RangeText(Settings::Between(0.5, 12.25)), "de 0.5 à 12.25");
}

// Each read goes to the file: a value changed there is what the next read gets.
TEST(SettingsTable, ReadsTheFileAtEachUseWithTheDefaultWhenAbsent) {
    const std::string ini = std::getenv("CORVANE_INI");
    EXPECT_EQ(Settings::Read(Settings::LevelValue), "5");
    // The second argument is what the read returns while the file has no value.
    EXPECT_EQ(Settings::Read(Settings::Printer, "PDF"), "PDF");
    // Written without going through Settings, with blanks around the 6, to show that the next read
    // goes to the file and trims the value.
    WriteWholeFile(ini, "[options]\r\nlevelvalue= 6 \r\n[Impression]\r\nNoir&Blanc=1\r\n");
    EXPECT_EQ(Settings::Read(Settings::LevelValue), "6");
    EXPECT_EQ(Settings::Read(Settings::BlackAndWhite), "1");
    Settings::Write(Settings::LevelValue, "4");
    EXPECT_EQ(Settings::Read(Settings::LevelValue), "4");
    EXPECT_NE(ReadWholeFile(ini).find("levelvalue=4\r\n"), std::string::npos);
    Settings::Write(Settings::CustomColors, 3, "255");
    EXPECT_EQ(Settings::Read(Settings::CustomColors, 3, "0"), "255");
    // With entry 3 gone, the read falls back on the caller's "0".
    Settings::Delete(Settings::CustomColors, 3);
    EXPECT_EQ(Settings::Read(Settings::CustomColors, 3, "0"), "0");
}

}  // namespace
