// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/PuzzleReader.h"
#include "document/GridFileCodec.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "services/RegBase.h"

namespace FuzzTargets {

namespace {

// A broken invariant must stop both the fuzzer and the replay test, in every build type.
#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

bool HasBreak(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// UTF-8 characters: every byte that does not continue a character starts one.
std::size_t Characters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Pieces of the input used as section, key and value: the text cut at its first two 0x01 bytes.
struct Pieces {
    std::string_view section, key, value;
};

Pieces Split(std::string_view text) {
    Pieces p;
    const auto a = text.find('\x01');
    if (a == text.npos) {
        p.key = text.substr(0, 32);
        return p;
    }
    p.section = text.substr(0, a);
    const auto b = text.find('\x01', a + 1);
    p.key = text.substr(a + 1, b == text.npos ? text.npos : b - a - 1);
    if (b != text.npos) p.value = text.substr(b + 1);
    return p;
}

// Malformed grid text may only fail with the program's own error; anything else escapes the
// window's error boxes as an internal error.
template <class F>
bool OnlyAppErrors(F&& f) {
    try {
        f();
        return true;
    } catch (const ErrorHandling::AppError&) {
        return false;
    }
}

}  // namespace

int IniDocument(const std::uint8_t* data, std::size_t size) {
    using IniParamProcs::IniDocument;
    const std::string_view text = Text(data, size);
    IniDocument doc = IniDocument::Parse(text);

    // Serialising keeps every line: a second parse serialises to the same text.
    const std::string once = doc.Serialize();
    FUZZ_CHECK(IniDocument::Parse(once).Serialize() == once);

    const Pieces p = Split(text);
    const std::optional<std::string> before = doc.Get(p.section, p.key);
    if (before) {
        // What a reader sees: the stored value, cut between characters after 1023 of them.
        const std::string view = IniParamProcs::ReaderView(*before);
        FUZZ_CHECK(before->compare(0, view.size(), view) == 0);
        FUZZ_CHECK(Characters(view) <= IniParamProcs::MaxValueLength);
        if (view.size() < before->size()) {
            FUZZ_CHECK(Characters(*before) > IniParamProcs::MaxValueLength);
            FUZZ_CHECK((static_cast<unsigned char>((*before)[view.size()]) & 0xC0) != 0x80);
        }
    }

    // Set refuses what could not come back: breaks in any name or the value, an empty key, a
    // key holding '=' or starting with '[' or ';' (it would read as another kind of line), and
    // a section holding ']'.
    const std::string_view key = Trim(p.key);
    const bool refused = key.empty() || HasBreak(p.section) || HasBreak(p.key) ||
                         HasBreak(p.value) || key.find('=') != key.npos || key.front() == '[' ||
                         key.front() == ';' || p.section.find(']') != p.section.npos;
    const bool stored = doc.Set(p.section, p.key, p.value);
    FUZZ_CHECK(stored == !refused);
    if (!stored) {
        FUZZ_CHECK(doc.Serialize() == once);
        return 0;
    }
    // What was written reads back, also after the file is written out and read again.
    const std::string trimmed(Trim(p.value));
    FUZZ_CHECK(doc.Get(p.section, p.key) == trimmed);
    const IniDocument reread = IniDocument::Parse(doc.Serialize());
    FUZZ_CHECK(reread.Get(p.section, p.key) == trimmed);
    FUZZ_CHECK(doc.DeleteKey(p.section, p.key));
    if (!before) FUZZ_CHECK(!doc.Get(p.section, p.key).has_value());
    doc.DeleteSection(p.section);
    FUZZ_CHECK(!doc.Get(p.section, p.key).has_value());
    FUZZ_CHECK(IniDocument::Parse(doc.Serialize()).Serialize() == doc.Serialize());
    return 0;
}

int GridFile(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    const auto texts = GridFileCodec::EntryTexts(text);

    // The one-pass reader sees what the settings store's lookup sees.
    const auto doc = IniParamProcs::IniDocument::Parse(text);
    for (int k = 1; k <= GridFileCodec::SquareCount; ++k) {
        const auto stored = doc.Get("", std::to_string(k));
        const std::string expected =
            stored ? IniParamProcs::ReaderView(*stored) : std::string(GridFileCodec::MissingEntry);
        FUZZ_CHECK(texts[static_cast<std::size_t>(k - 1)] == expected);
    }

    // Any text is judged without failing; what is taken for a grid is small and holds no NUL.
    const auto refusal = GridFileCodec::NotAGridReason(text);
    if (!refusal)
        FUZZ_CHECK(text.size() <= GridFileCodec::MaxFileSize && text.find('\0') == text.npos);

    GridFileCodec::Squares squares{};
    if (OnlyAppErrors([&] { squares = GridFileCodec::ParseFile(text); })) {
        // What loads saves to a file that loads the same, and that is taken for a grid.
        const std::string saved = GridFileCodec::FileText(squares);
        FUZZ_CHECK(GridFileCodec::ParseFile(saved) == squares);
        FUZZ_CHECK(!GridFileCodec::NotAGridReason(saved).has_value());
        for (const auto& square : squares)
            FUZZ_CHECK(GridFileCodec::ParseEntry(GridFileCodec::EntryText(square)) == square);
    }

    // The input as one entry and as one journal record.
    if (size <= 4096) {
        GridFileCodec::Square square;
        if (OnlyAppErrors([&] { square = GridFileCodec::ParseEntry(text); }))
            FUZZ_CHECK(GridFileCodec::ParseEntry(GridFileCodec::EntryText(square)) == square);
        for (int half = 0; half < 2; ++half) {
            GridFileCodec::SnapshotFields fields;
            if (OnlyAppErrors([&] { fields = GridFileCodec::ParseRecord(text, half); })) {
                const std::string snap = GridFileCodec::Snapshot(fields.index, fields.square);
                const auto again = GridFileCodec::ParseRecord(snap, 0);
                FUZZ_CHECK(again.index == fields.index && again.square == fields.square);
            }
        }
    }
    return 0;
}

int PuzzleLines(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    std::vector<PuzzleReader::Puzzle> puzzles;
    std::string error;
    bool ok = false;
    // The reader reports malformed input in its message, never by throwing.
    FUZZ_CHECK(OnlyAppErrors([&] { ok = PuzzleReader::ReadPuzzles(text, puzzles, error); }));
    FUZZ_CHECK(ok == error.empty());
    for (const auto& puzzle : puzzles) {
        for (auto d : puzzle)
            FUZZ_CHECK(d <= 9);
        const auto line = PuzzleReader::ParsePuzzleLine(PuzzleReader::PuzzleLine(puzzle));
        FUZZ_CHECK(line.kind == PuzzleReader::LineKind::Puzzle && line.puzzle == puzzle);
    }
    if (PuzzleReader::LooksLikeGridFile(text)) {
        // A grid file reads as the program loads it: its locked digits are the givens.
        GridFileCodec::Squares squares{};
        const bool loads = OnlyAppErrors([&] { squares = GridFileCodec::ParseFile(text); });
        FUZZ_CHECK(ok == loads);
        if (loads) {
            FUZZ_CHECK(puzzles.size() == 1);
            for (std::size_t i = 0; i < squares.size(); ++i) {
                const auto& s = squares[i];
                FUZZ_CHECK(puzzles[0][i] ==
                           (s.locked && s.value >= 1 && s.value <= 9 ? s.value : 0));
            }
        }
    }
    return 0;
}

int DesktopFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);

    // The input as a MIME package: every glob found belongs to a named type.
    RegBase::ForEachGlob(
        text, [](const std::string& type, const std::string&) { FUZZ_CHECK(!type.empty()); });

    // The input as a desktop entry: the program its Exec line starts.
    const auto entry = IniParamProcs::IniDocument::Parse(text);
    if (const auto exec = entry.Get("Desktop Entry", "Exec")) {
        // Undoing escapes and quotes never lengthens the text.
        FUZZ_CHECK(RegBase::ExecProgram(*exec).size() <= exec->size());
    }

    if (size > 4096) return 0;
    const Pieces p = Split(text);
    // The input as a program path: the Exec value written for it starts that very path, also
    // after it went through a desktop entry's key line.
    const std::string program(p.key.data(), p.key.size());
    if (const auto exec = RegBase::ExecValue(program, "\"%1\"")) {
        FUZZ_CHECK(exec->find_first_of("\r\n") == exec->npos);
        FUZZ_CHECK(RegBase::ExecProgram(*exec) == program);
        IniParamProcs::IniDocument written;
        FUZZ_CHECK(written.Set("Desktop Entry", "Exec", *exec));
        const auto read = IniParamProcs::IniDocument::Parse(written.Serialize());
        FUZZ_CHECK(read.Get("Desktop Entry", "Exec") == *exec);
    }
    // The input as the description and the extension of the package written: its one glob
    // reads back, whatever the description holds.
    std::string extension(p.section);
    const bool plainExtension = !extension.empty() && extension.find_first_not_of(
                                                          "abcdefghijklmnopqrstuvwxyz"
                                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                          "0123456789_-+.") == extension.npos;
    if (!plainExtension) extension = "cv3";
    int globs = 0;
    RegBase::ForEachGlob(RegBase::MimePackageText(extension, std::string(p.value)),
                         [&](const std::string& type, const std::string& pattern) {
                             ++globs;
                             FUZZ_CHECK(type == RegBase::GridMimeType);
                             FUZZ_CHECK(pattern == "*." + extension);
                         });
    FUZZ_CHECK(globs == 1);
    return 0;
}

}  // namespace FuzzTargets
