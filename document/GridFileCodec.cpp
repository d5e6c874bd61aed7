#include "document/GridFileCodec.h"

#include <limits>
#include <vector>

#include "model/clsCell.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"

namespace GridFileCodec {

namespace {

using ErrorHandling::Raise;

std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        if (bar == text.npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

// Never a type failure: text without a leading number is 0.
std::int32_t MaskNumber(std::string_view field) {
    const double m = Conversions::RoundHalfEven(Conversions::LeadingNumber(std::string(field)));
    if (m < std::numeric_limits<std::int32_t>::min() ||
        m > std::numeric_limits<std::int32_t>::max())
        Raise(ErrorHandling::errOverflow);
    return static_cast<std::int32_t>(m);
}

// Value, locked and mask fields starting at fields[first]; `missing` is the failure for a field
// that is not there.
Square ParseSquare(const std::vector<std::string_view>& fields, std::size_t first, long missing) {
    Square square;
    if (fields.size() <= first) Raise(missing);
    square.value = Conversions::ToByte(std::string(fields[first]));
    if (fields.size() <= first + 1) Raise(missing);
    square.locked = Conversions::ToBoolean(std::string(fields[first + 1]));
    if (fields.size() <= first + 2) Raise(missing);
    square.mask = MaskNumber(fields[first + 2]);
    return square;
}

// The square number 1..81 a key names, written as the file writes it; 0 for any other key.
int SquareKey(std::string_view key) {
    if (key.empty() || key.size() > 2 || key[0] < '1' || key[0] > '9') return 0;
    int n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= SquareCount ? n : 0;
}

}  // namespace

std::string EntryText(const Square& square) {
    return std::to_string(square.value) + "|" + Conversions::BoolText(square.locked) + "|" +
           std::to_string(square.mask);
}

Square ParseEntry(std::string_view text) {
    return ParseSquare(SplitFields(text), 0, ErrorHandling::errInvalidArgument);
}

std::string FileText(const Squares& squares) {
    std::string text = "[]\r\n";
    for (int i = 1; i <= SquareCount; ++i) {
        text += std::to_string(i);
        text += '=';
        text += EntryText(squares[static_cast<std::size_t>(i - 1)]);
        text += "\r\n";
    }
    return text;
}

std::array<std::string, SquareCount> EntryTexts(std::string_view fileText) {
    std::array<std::string, SquareCount> texts;
    std::array<bool, SquareCount> found{};
    int missing = SquareCount;
    IniParamProcs::ForEachKey(fileText, "", [&](std::string_view name, std::string_view value) {
        const int key = SquareKey(name);
        if (key == 0 || found[static_cast<std::size_t>(key - 1)]) return true;
        found[static_cast<std::size_t>(key - 1)] = true;
        texts[static_cast<std::size_t>(key - 1)] = IniParamProcs::ReaderView(value);
        return --missing > 0;
    });
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!found[i]) texts[i] = std::string(MissingEntry);
    return texts;
}

Squares ParseFile(std::string_view fileText) {
    const auto texts = EntryTexts(fileText);
    Squares squares;
    for (std::size_t i = 0; i < squares.size(); ++i)
        squares[i] = ParseEntry(texts[i]);
    return squares;
}

std::int32_t MaskOf(const clsCell& cell) {
    return cell.MaskNumber();
}

Square SquareOf(const clsCell& cell) {
    return Square{cell.Value(), cell.Locked(), MaskOf(cell)};
}

std::string Snapshot(int index, const Square& square) {
    return std::to_string(index) + "|" + EntryText(square);
}

SnapshotFields ParseRecord(std::string_view record, int half) {
    const auto fields = SplitFields(record);
    const std::size_t first = half == 0 ? 0 : 4;
    if (fields.size() <= first) Raise(ErrorHandling::errIndexOutOfRange);
    SnapshotFields result;
    result.index = Conversions::ToInteger16(std::string(fields[first]));
    result.square = ParseSquare(fields, first + 1, ErrorHandling::errIndexOutOfRange);
    return result;
}

}  // namespace GridFileCodec
