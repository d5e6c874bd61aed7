// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/IniParamProcs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "services/Conversions.h"
#include "services/FilesPaths.h"
#include "services/Platform.h"
#include "services/Text.h"

namespace IniParamProcs {

namespace fs = std::filesystem;

namespace {

using Text::HasLineBreak;
using Text::Trim;

bool SameName(std::string_view a, std::string_view b) {
    return Text::SameIgnoringCase(a, b);
}

// Cuts UTF-8 text after `count` characters, never inside a character.
std::string_view CutCharacters(std::string_view s, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if ((byte & 0xC0) != 0x80) {
            if (chars == count) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

}  // namespace

std::string ReaderView(std::string_view text) {
    return std::string(Trim(CutCharacters(Trim(text), MaxValueLength)));
}

namespace {

// The one grammar of a line, shared by the document and the key scan.
enum class LineKind { Header, Key, Other };
struct LineView {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name for headers, key name for keys (trimmed)
    std::string_view value;  // trimmed value for keys
};

LineView Classify(std::string_view text) {
    LineView line;
    const std::string_view body = Trim(text);
    if (!body.empty() && body.front() == '[') {
        const auto close = body.find(']');
        if (close != body.npos) {
            line.kind = LineKind::Header;
            line.name = Trim(body.substr(1, close - 1));
        }
        return line;
    }
    if (body.empty() || body.front() == ';') return line;
    const auto eq = body.find('=');
    if (eq == body.npos) return line;
    const std::string_view key = Trim(body.substr(0, eq));
    if (key.empty()) return line;
    line.kind = LineKind::Key;
    line.name = key;
    line.value = Trim(body.substr(eq + 1));
    return line;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Text the store can read and rewrite line by line: no NUL byte (UTF-16 and UTF-32 hold one in
// every ASCII character, binary data nearly always) and no UTF-16 byte order mark. Bytes that
// are not UTF-8 are text all the same and kept as they are.
bool ReadableAsText(std::string_view text) {
    return text.find('\0') == text.npos && !text.starts_with("\xFF\xFE") &&
           !text.starts_with("\xFE\xFF");
}

// Calls visit(line) for each line without its line end; visit returns false to stop. A UTF-8
// byte order mark is skipped, and CR LF, LF and a CR alone each end a line.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    if (text.substr(0, 3) == ByteOrderMark) text.remove_prefix(3);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find_first_of("\r\n", pos);
        const std::string_view raw = text.substr(pos, end == text.npos ? text.npos : end - pos);
        if (!visit(raw) || end == text.npos) return;
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

}  // namespace

IniDocument::Line IniDocument::ParseLine(std::string_view text) {
    const LineView view = Classify(text);
    const Kind kind = view.kind == LineKind::Header ? Kind::Header
                      : view.kind == LineKind::Key  ? Kind::Key
                                                    : Kind::Other;
    return Line{kind, std::string(text), std::string(view.name), std::string(view.value)};
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    ForEachLine(text, [&](std::string_view raw) {
        doc.lines_.push_back(ParseLine(raw));
        return true;
    });
    return doc;
}

void ForEachKey(std::string_view text, std::string_view section,
                const std::function<bool(std::string_view key, std::string_view value)>& visit) {
    section = Trim(section);
    bool inSection = section.empty();  // header-less lines belong to the empty section
    ForEachLine(text, [&](std::string_view raw) {
        const LineView line = Classify(raw);
        if (line.kind == LineKind::Header) inSection = SameName(line.name, section);
        if (!inSection || line.kind != LineKind::Key) return true;
        return visit(line.name, line.value);
    });
}

IniDocument IniDocument::Load(const std::string& file) {
    std::string text;
    if (!FilesPaths::ReadFileText(file, text) || !ReadableAsText(text)) return {};
    return Parse(text);
}

long IniDocument::FindKey(std::string_view section, std::string_view key) const {
    const std::string_view wanted = Trim(key);
    bool inSection = Trim(section).empty();  // header-less lines belong to the empty section
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Header) {
            inSection = SameName(line.name, Trim(section));
        } else if (inSection && line.kind == Kind::Key && SameName(line.name, wanted)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const long i = FindKey(section, key);
    if (i < 0) return std::nullopt;
    return lines_[static_cast<std::size_t>(i)].value;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    // Names that would read back as another key or section are refused too.
    if (key.find('=') != key.npos || key.front() == '[' || key.front() == ';' ||
        section.find(']') != section.npos)
        return false;
    const long found = FindKey(section, key);
    if (found >= 0) {
        Line& line = lines_[static_cast<std::size_t>(found)];
        // The same value keeps its line as it stands, blanks and all.
        if (line.value != value) line = ParseLine(line.name + "=" + std::string(value));
        return true;
    }
    Line entry = ParseLine(std::string(key) + "=" + std::string(value));
    // Append after the last line of the last region of this section.
    long insertAt = -1;
    bool inSection = section.empty();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Header) {
            inSection = SameName(line.name, section);
            if (inSection) insertAt = static_cast<long>(i) + 1;
        } else if (inSection && line.kind == Kind::Key) {
            insertAt = static_cast<long>(i) + 1;
        }
    }
    if (insertAt < 0) {
        lines_.push_back(ParseLine(std::string("[").append(section).append("]")));
        lines_.push_back(std::move(entry));
    } else {
        lines_.insert(lines_.begin() + insertAt, std::move(entry));
    }
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    const long found = FindKey(section, key);
    if (found < 0) return false;
    lines_.erase(lines_.begin() + found);
    return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
    section = Trim(section);
    std::vector<Line> kept;
    bool inSection = section.empty();
    bool beforeFirstHeader = true;
    bool changed = false;
    for (Line& line : lines_) {
        if (line.kind == Kind::Header) {
            inSection = SameName(line.name, section);
            beforeFirstHeader = false;
        }
        // Comments and blank lines at the head of the file are not the empty section's.
        const bool drop = inSection && !(beforeFirstHeader && line.kind == Kind::Other);
        if (drop) {
            changed = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
    return changed;
}

std::string IniDocument::Serialize() const {
    // A first line that itself starts with a byte order mark (a second one in the file read, or
    // a later line once those before it are deleted) gets one before it, since a read skips one.
    std::string out;
    if (!lines_.empty() && lines_.front().text.starts_with(ByteOrderMark)) out = ByteOrderMark;
    for (const Line& line : lines_) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

namespace {

// The rewrites collected while a WriteBatch lives: one file, read once, written once.
struct PendingRewrite {
    int depth = 0;
    std::string file;  // empty until the first rewrite
    bool refused = false;
    bool existed = false;
    std::string before;
    IniDocument doc;
};

// What a reader sees of one key of a parse: its trimmed and cut value, or nothing when absent,
// and that value as a setting (a decimal comma read as the full stop).
struct Answer {
    std::string section;
    std::string key;
    std::optional<std::string> view;
    std::string setting;
};

// The coarse clock: it costs a fraction of the precise one and ticks every few milliseconds,
// as fine as a trust of a few milliseconds needs.
using Nanoseconds = std::int64_t;
Nanoseconds CoarseNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return Nanoseconds{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// The last file read, kept while its identity, size and change times stay the same: readers
// ask for one key at a time (a new grid window reads 324 colour keys), and reparsing the whole
// file for each costs more than everything else a window does.
struct ParsedFile {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};
    timespec ctime{};
    IniDocument doc;
    // The keys asked of this parse: a generation asks the level at each of its clue choices.
    // They go with the parse, so a file that changed is never answered from here.
    std::vector<Answer> answers;
    // The last look at the file, when it was settled or as this process wrote it: until a few
    // milliseconds later, and unless this process wrote a file since, the parse is served
    // without asking the file system.
    Nanoseconds checked = 0;
    bool trusted = false;
    std::uint64_t writes = 0;
    // The file is as this process wrote it: its identity and times were taken just after the
    // write, so it is known even before its times have settled.
    bool own = false;

    void Replace(IniDocument parsed) {
        doc = std::move(parsed);
        answers.clear();
    }
    void Forget() {
        path.clear();
        answers.clear();
    }
    const Answer& AnswerFor(std::string_view section, std::string_view key);
};

// A few keys are asked again and again; a parse answers at most this many before it starts
// over, however many keys a caller walks through.
constexpr std::size_t MaxAnswers = 32;

const Answer& ParsedFile::AnswerFor(std::string_view section, std::string_view key) {
    for (const Answer& answer : answers)
        if (answer.key == key && answer.section == section) return answer;
    if (answers.size() >= MaxAnswers) answers.clear();
    Answer answer{std::string(section), std::string(key), std::nullopt, std::string()};
    if (const auto value = doc.Get(section, key)) {
        answer.view = ReaderView(*value);
        answer.setting = Conversions::WithFullStop(*answer.view);
    }
    answers.push_back(std::move(answer));
    return answers.back();
}

// The path a read burst decided at its first read.
struct Burst {
    int depth = 0;
    bool decided = false;
    std::string path;
};

// Which folder holds the settings file, as last decided, and what decided it.
struct PathChoice {
    std::string named;  // $CORVANE_INI
    std::string path;
    std::string home;
    std::string xdg;
    std::chrono::steady_clock::time_point decided{};
};

// Everything the store keeps between two calls, in one object.
struct Store {
    PendingRewrite pending;
    // Files this process has written, counted: a parse is never trusted across one.
    std::uint64_t writes = 0;
    ParsedFile parsed;
    Burst burst;
    PathChoice choice;
    std::optional<std::string> executableFolder;
    // Settings files already reported as set aside.
    std::set<std::string> told;
};

// Nothing reads settings before main starts, so the store is an object of the library rather
// than a function's: a read, made thousands of times in a run, need not test whether it exists.
Store theStore;

Store& TheStore() {
    return theStore;
}

// How long a settled file is served without a look at it. Settings reads come in bursts (a
// generation reads one at every clue choice); another program's change shows within this time.
constexpr Nanoseconds TrustFor = 4000000;

// Writes the text as the file and tells the parse what it now holds.
void WriteOwnFile(const std::string& file, const std::string& text);

// Moves the settings file that is not text aside, as "<name>.illisible", and tells the user
// once. False, with nothing moved, for any other file or when the move fails.
bool SetAsideUnreadable(const std::string& file, const std::string& text);

// The document of a file whose rewrite is pending, or null.
const IniDocument* PendingDocument(const std::string& file) {
    const PendingRewrite& p = TheStore().pending;
    return p.depth > 0 && !p.refused && p.file == file ? &p.doc : nullptr;
}

// Reads the file before its rewrite. False when it is there but cannot be read, or not as
// text: it must not be replaced by a file holding only the new keys. For a write, the settings
// file that is not text is first set aside, and then written anew.
bool ReadBefore(const std::string& file, std::string& before, bool& existed, bool forWrite) {
    existed = FilesPaths::ReadFileText(file, before);
    if (forWrite && existed && !ReadableAsText(before) && SetAsideUnreadable(file, before)) {
        // Written anew, as a file that was not there.
        existed = false;
        before.clear();
        return true;
    }
    if (existed) return ReadableAsText(before);
    struct stat st {};
    return ::stat(file.c_str(), &st) != 0 && errno == ENOENT;
}

template <class Change>
void Rewrite(const std::string& file, bool createIfMissing, Change&& change) {
    PendingRewrite& p = TheStore().pending;
    if (p.depth > 0 && (p.file.empty() || p.file == file)) {
        if (p.file.empty()) {
            p.file = file;
            p.refused = !ReadBefore(file, p.before, p.existed, true);
            p.doc = IniDocument::Parse(p.before);
        }
        if (!p.refused) change(p.doc);
        return;
    }
    std::string before;
    bool existed = false;
    if (!ReadBefore(file, before, existed, createIfMissing) || (!existed && !createIfMissing))
        return;
    IniDocument doc = IniDocument::Parse(before);
    if (!change(doc)) return;
    const std::string after = doc.Serialize();
    if (existed && after == before) return;
    WriteOwnFile(file, after);
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void Remember(ParsedFile& parsed, const std::string& file, const struct stat& st) {
    parsed.path = file;
    parsed.dev = st.st_dev;
    parsed.ino = st.st_ino;
    parsed.size = st.st_size;
    parsed.mtime = st.st_mtim;
    parsed.ctime = st.st_ctim;
}

bool SameFile(const ParsedFile& parsed, const std::string& file, const struct stat& st) {
    return parsed.path == file && parsed.dev == st.st_dev && parsed.ino == st.st_ino &&
           parsed.size == st.st_size && SameTime(parsed.mtime, st.st_mtim) &&
           SameTime(parsed.ctime, st.st_ctim);
}

void WriteOwnFile(const std::string& file, const std::string& text) {
    const bool written = FilesPaths::WriteFileAtomic(file, text);
    Store& store = TheStore();
    ++store.writes;
    // A value stored just before a burst of reads (the level, then a generation) is read back
    // from here, not from the disk at every key while the file's times settle.
    ParsedFile& parsed = store.parsed;
    parsed.trusted = false;
    parsed.own = false;
    struct stat st {};
    if (!written || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        parsed.Forget();
        return;
    }
    parsed.Replace(IniDocument::Parse(text));
    Remember(parsed, file, st);
    parsed.own = true;
}

// The parse of the file as it is now, or null when it is absent or cannot be read.
ParsedFile* CurrentParse(const std::string& file) {
    Store& store = TheStore();
    ParsedFile& parsed = store.parsed;
    const Nanoseconds now = CoarseNow();
    if (parsed.trusted && parsed.path == file && parsed.writes == store.writes &&
        now - parsed.checked < TrustFor)
        return &parsed;
    parsed.trusted = false;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        parsed.Forget();
        return nullptr;
    }
    // File times tick coarsely: a file changed in the last moments may change again unseen.
    timespec wall{};
    ::clock_gettime(CLOCK_REALTIME, &wall);
    const bool settled = wall.tv_sec - st.st_mtim.tv_sec > 2 && wall.tv_sec - st.st_ctim.tv_sec > 2;
    if ((settled || parsed.own) && SameFile(parsed, file, st)) {
        parsed.trusted = true;
        parsed.checked = now;
        parsed.writes = store.writes;
        return &parsed;
    }
    std::string text;
    if (!FilesPaths::ReadFileText(file, text)) {
        parsed.Forget();
        return nullptr;
    }
    parsed.Replace(ReadableAsText(text) ? IniDocument::Parse(text) : IniDocument{});
    parsed.own = false;
    Remember(parsed, file, st);
    return &parsed;
}

}  // namespace

void ResetStore() {
    TheStore() = Store{};
}

std::string GetIniValue(std::string_view section, std::string_view key,
                        std::string_view defaultValue, const std::string& file) {
    if (const IniDocument* pending = PendingDocument(file)) {
        const auto value = pending->Get(section, key);
        return ReaderView(value ? *value : defaultValue);
    }
    ParsedFile* parsed = CurrentParse(file);
    if (!parsed) return ReaderView(defaultValue);
    const Answer& answer = parsed->AnswerFor(section, key);
    return answer.view ? *answer.view : ReaderView(defaultValue);
}

void SetIniValue(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& file) {
    Rewrite(file, true, [&](IniDocument& doc) { return doc.Set(section, key, value); });
}

void DeleteIniKey(const std::string& section, const std::string& key, const std::string& file) {
    Rewrite(file, false, [&](IniDocument& doc) { return doc.DeleteKey(section, key); });
}

WriteBatch::WriteBatch() {
    ++TheStore().pending.depth;
}

WriteBatch::~WriteBatch() {
    PendingRewrite& p = TheStore().pending;
    if (--p.depth > 0) return;
    if (!p.file.empty() && !p.refused) {
        const std::string after = p.doc.Serialize();
        // A file that was absent is created only when something was written into it.
        if (p.existed ? after != p.before : !after.empty()) WriteOwnFile(p.file, after);
    }
    TheStore().pending = PendingRewrite{};
}

void DeleteIniSection(const std::string& section, const std::string& file) {
    Rewrite(file, false, [&](IniDocument& doc) { return doc.DeleteSection(section); });
}

namespace {

const char* const SettingsName = "corvane.ini";

// The executable does not move while it runs: its folder is read once.
const std::string& ExecutableFolder() {
    std::optional<std::string>& folder = TheStore().executableFolder;
    if (!folder) {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        folder = ec ? std::string() : exe.parent_path().string();
    }
    return *folder;
}

std::string XdgSettingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".config";
    }
    return (base / "corvane" / SettingsName).string();
}

// The system's own program folders. Root may write there, but a packaged program must not leave
// files that the package manager does not know of.
bool SystemProgramFolder(const std::string& folder) {
    const std::string path = fs::path(folder).lexically_normal().string();
    return path == "/usr" || path.rfind("/usr/", 0) == 0;
}

// A folder someone else owns is a shared installation even when its rights let us write.
bool OwnWritableFolder(const std::string& folder) {
    struct stat info {};
    return ::access(folder.c_str(), W_OK) == 0 && ::stat(folder.c_str(), &info) == 0 &&
           info.st_uid == ::getuid();
}

}  // namespace

std::string SettingsFilePathFor(const std::string& executableFolder) {
    if (const char* env = std::getenv("CORVANE_INI"); env && *env) return env;
    if (!executableFolder.empty() && !SystemProgramFolder(executableFolder)) {
        const std::string beside = (fs::path(executableFolder) / SettingsName).string();
        if (::access(beside.c_str(), F_OK) == 0 || OwnWritableFolder(executableFolder))
            return beside;
    }
    return XdgSettingsPath();
}

namespace {

const std::string& DecideSettingsPath() {
    PathChoice& choice = TheStore().choice;
    if (const char* env = std::getenv("CORVANE_INI"); env && *env) {
        if (choice.named != env) choice.named = env;
        return choice.named;
    }
    // Which folder holds the file is decided by a few file-system calls: the answer is kept as
    // briefly as a parsed file, and for as long as the environment that names the folders.
    const char* homeNow = std::getenv("HOME");
    const char* xdgNow = std::getenv("XDG_CONFIG_HOME");
    if (!homeNow) homeNow = "";
    if (!xdgNow) xdgNow = "";
    const auto at = std::chrono::steady_clock::now();
    if (!choice.path.empty() && choice.home == homeNow && choice.xdg == xdgNow &&
        at - choice.decided < std::chrono::nanoseconds(TrustFor))
        return choice.path;
    choice.path = SettingsFilePathFor(ExecutableFolder());
    choice.home = homeNow;
    choice.xdg = xdgNow;
    choice.decided = at;
    return choice.path;
}

// The path of this read: inside a burst, the one its first read decided.
const std::string& CurrentSettingsPath() {
    Burst& burst = TheStore().burst;
    if (burst.depth == 0) return DecideSettingsPath();
    if (!burst.decided) {
        burst.path = DecideSettingsPath();
        burst.decided = true;
    }
    return burst.path;
}

}  // namespace

ReadBurst::ReadBurst() {
    ++TheStore().burst.depth;
}

ReadBurst::~ReadBurst() {
    Burst& burst = TheStore().burst;
    if (--burst.depth == 0) burst = Burst{};
}

std::string SettingsFilePath() {
    return CurrentSettingsPath();
}

namespace {

bool SetAsideUnreadable(const std::string& file, const std::string& text) {
    if (file != CurrentSettingsPath()) return false;
    // A file set aside before is never replaced: the next one takes a number.
    std::string aside;
    for (int n = 1; n <= 100 && aside.empty(); ++n) {
        const std::string name = file + ".illisible" + (n == 1 ? "" : "." + std::to_string(n));
        // A second name for the file itself keeps its bytes, owner and times; where the file
        // system has no such names, a copy of the bytes read.
        if (::link(file.c_str(), name.c_str()) == 0) {
            aside = name;
        } else if (errno != EEXIST && ::access(name.c_str(), F_OK) != 0) {
            if (!FilesPaths::WriteFileAtomic(name, text)) return false;
            aside = name;
        }
    }
    if (aside.empty()) return false;
    if (TheStore().told.insert(file).second) {
        try {
            Platform::MsgBox(
                Text::FrenchSpacing("Le fichier de paramètres « " + file +
                                    " » ne peut pas être lu comme du texte.\r\nIl est gardé "
                                    "tel quel sous le nom « " +
                                    aside + " », et un nouveau fichier de paramètres le remplace."),
                Platform::Buttons::OK, Platform::Icon::Exclamation);
        } catch (...) {
            // The store never fails visibly: a notice that cannot show changes nothing.
        }
    }
    return true;
}

}  // namespace

std::string ReadSetting(std::string_view section, std::string_view key,
                        std::string_view defaultValue) {
    const std::string& file = CurrentSettingsPath();
    if (PendingDocument(file))
        return Conversions::WithFullStop(GetIniValue(section, key, defaultValue, file));
    // A key of the parse was read as a setting when first asked, not again at each read.
    if (ParsedFile* parsed = CurrentParse(file)) {
        const Answer& answer = parsed->AnswerFor(section, key);
        if (answer.view) return answer.setting;
    }
    return Conversions::WithFullStop(ReaderView(defaultValue));
}

void WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
    const std::string path = SettingsFilePath();
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::exists(parent, ec)) fs::create_directories(parent, ec);
    SetIniValue(section, key, value, path);
}

void DeleteSetting(const std::string& section, const std::string& key) {
    DeleteIniKey(section, key, SettingsFilePath());
}

void DeleteSettingSection(const std::string& section) {
    DeleteIniSection(section, SettingsFilePath());
}

}  // namespace IniParamProcs
