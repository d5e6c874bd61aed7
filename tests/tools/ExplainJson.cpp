// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplainJson.h"

#include <cctype>
#include <map>

namespace ExplainJson {
namespace {

// Turns one line of JSON into solver steps in two stages. Parser reads the whole line into a tree
// of Value, then StepOf picks the fields of each step out of that tree, with Square, Squares and
// Candidate converting the parts. Syntax errors set a flag in the parser, which ReadPath tests
// before it uses the tree; absent fields read as null values and leave empty lists, zeros or
// defaults.
struct Value {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::map<std::string, Value> fields;

    // A missing key gives a shared null value, as does a lookup in anything but an object, so
    // lookups can be chained without tests and the reference stays valid.
    const Value& operator[](const std::string& key) const {
        static const Value none;
        const auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }
};

// A recursive-descent reader with a single position. Once failed is set it stays set, and the
// loops and nested calls stop on it. It keeps a reference to the text, which must outlive it.
struct Parser {
    const std::string& in;
    std::size_t at = 0;
    bool failed = false;

    void Space() {
        while (at < in.size() && std::isspace(static_cast<unsigned char>(in[at])))
            ++at;
    }
    // Blanks are skipped even when c is not found, so a failed try can move the position up to the
    // next token but not past it.
    bool Eat(char c) {
        Space();
        if (at < in.size() && in[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Expects the opening quote to be eaten already, and eats the closing one.
    std::string Text() {
        std::string out;
        while (at < in.size() && in[at] != '"') {
            // Stepping over the backslash takes the next character as it stands, so an escaped
            // quote does not end the string.
            if (in[at] == '\\' && at + 1 < in.size()) ++at;
            out += in[at++];
        }
        failed = failed || !Eat('"');
        return out;
    }
    Value Parse() {
        Value v;
        Space();
        if (failed || at >= in.size()) {
            failed = true;
            return v;
        }
        const char c = in[at];
        if (Eat('{')) {
            v.kind = Value::Object;
            // The loop below expects at least one member, so an empty object must leave here; the
            // same goes for the empty array.
            if (Eat('}')) return v;
            do {
                failed = failed || !Eat('"');
                std::string key = Text();
                failed = failed || !Eat(':');
                v.fields[key] = Parse();
            } while (!failed && Eat(','));
            failed = failed || !Eat('}');
        } else if (Eat('[')) {
            v.kind = Value::Array;
            if (Eat(']')) return v;
            do
                v.items.push_back(Parse());
            while (!failed && Eat(','));
            failed = failed || !Eat(']');
        } else if (Eat('"')) {
            v.kind = Value::String;
            v.text = Text();
        } else if (in.compare(at, 4, "true") == 0 || in.compare(at, 5, "false") == 0) {
            v.kind = Value::Bool;
            v.flag = c == 't';
            at += v.flag ? 4 : 5;
        } else if (in.compare(at, 4, "null") == 0) {
            at += 4;
        } else {
            std::size_t used = 0;
            // stod throws when no number starts here or when it is out of range; used then stays
            // 0.
            try {
                v.number = std::stod(in.substr(at), &used);
            } catch (...) {
                failed = true;
            }
            v.kind = Value::Number;
            at += used;
        }
        return v;
    }
};

// "L4C9" for square 35; -1 for anything else.
int Square(const Value& v) {
    const std::string& t = v.text;
    if (t.size() != 4 || t[0] != 'L' || t[2] != 'C' || t[1] < '1' || t[1] > '9' || t[3] < '1' ||
        t[3] > '9')
        return -1;
    // The text counts from 1 and At from 0: L4C9 gives row 3 and column 8, and 3 * 9 + 8 = 35.
    return Squares::At(t[1] - '1', t[3] - '1');
}

// A name that Square cannot read stays in the list as -1, so the result has as many entries as the
// input.
std::vector<int> Squares(const Value& v) {
    std::vector<int> out;
    for (const Value& s : v.items)
        out.push_back(Square(s));
    return out;
}

Techniques::Removal Candidate(const Value& v) {
    return {Square(v["square"]), static_cast<int>(v["digit"].number)};
}

// Only an unknown technique makes the whole step fail.
std::optional<Techniques::Step> StepOf(const Value& v) {
    const auto t = Techniques::FromKey(v["technique"].text);
    if (!t) return std::nullopt;
    Techniques::Step s;
    s.technique = *t;
    s.cells = Squares(v["squares"]);
    for (const Value& d : v["digits"].items)
        s.digits |= Techniques::Bit(static_cast<int>(d.number));
    for (const Value& h : v["houses"].items)
        s.houses.push_back(static_cast<int>(h.number));
    // Without a placement object the step keeps its default placeCell and placeDigit.
    if (v["placement"].kind == Value::Object) {
        const auto p = Candidate(v["placement"]);
        s.placeCell = p.cell;
        s.placeDigit = p.digit;
    }
    for (const Value& r : v["removals"].items)
        s.removals.push_back(Candidate(r));
    for (const Value& n : v["nodes"].items)
        s.nodes.push_back(
            {static_cast<int>(n["digit"].number), Squares(n["squares"]), n["on"].flag});
    for (const Value& l : v["links"].items)
        s.links.push_back({static_cast<int>(l["from"].number), static_cast<int>(l["to"].number),
                           l["kind"].text == "strong" ? Techniques::LinkKind::Strong
                                                      : Techniques::LinkKind::Weak});
    const Value& colours = v["colours"];
    for (std::size_t i = 0; i < 2 && i < colours.items.size(); ++i)
        s.colours[i] = Squares(colours.items[i]);
    s.fins = Squares(v["fins"]);
    for (const Value& set : v["sets"].items)
        s.sets.push_back(Squares(set));
    // Ratings are kept in tenths, and adding 0.5 rounds to the nearest: 4.2 becomes 42.5 and is
    // cut to 42.
    s.rating = static_cast<int>(v["rating"].number * 10 + 0.5);
    return s;
}

}  // namespace

std::optional<std::vector<Techniques::Step>> ReadPath(const std::string& line) {
    Parser p{line};
    const Value v = p.Parse();
    if (p.failed || v["steps"].kind != Value::Array) return std::nullopt;
    std::vector<Techniques::Step> out;
    for (const Value& s : v["steps"].items) {
        auto step = StepOf(s);
        // One unknown step rejects the whole path, since the steps after it would be judged on the
        // wrong board. An empty steps array is still a valid, empty path.
        if (!step) return std::nullopt;
        out.push_back(std::move(*step));
    }
    return out;
}

}  // namespace ExplainJson
