#pragma once
// The shared table of known results (known_results.tsv), for the C++ tests.

#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "care_level.h"

namespace kerbolin {

struct KnownResult {
    std::string amount;
    Direction direction;
    std::array<std::string, 3> results;  // levels I to III
};

// Calls take(cells, fail) for each row of a tab-separated table, but
// comments and empty lines; fail(what) throws, naming the file, the line and
// what a row should hold. A table that cannot be read throws too, rather
// than taking cases away unseen.
template <typename Take>
void forEachRow(const char* path, Take take) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(std::string("cannot read ") + path);
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> cells;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        take(cells, [&](const char* what) {
            throw std::runtime_error(std::string(path) + ":" + std::to_string(number) + ": not " + what + ": " + line);
        });
    }
}

// Every row of the table.
inline std::vector<KnownResult> readKnownResults(const char* path = KERBOLIN_KNOWN_RESULTS) {
    std::vector<KnownResult> rows;
    forEachRow(path, [&](const std::vector<std::string>& cells, auto fail) {
        if (cells.size() != 5 || (cells[1] != "InKindToAllowance" && cells[1] != "AllowanceToInKind"))
            fail("amount, direction and three results");
        rows.push_back({cells[0],
                        cells[1] == "InKindToAllowance" ? Direction::InKindToAllowance : Direction::AllowanceToInKind,
                        {cells[2], cells[3], cells[4]}});
    });
    return rows;
}

// The row for amount and direction, if the table has one.
inline std::optional<KnownResult> knownResult(std::string_view amount, Direction direction) {
    for (KnownResult& row : readKnownResults())
        if (row.amount == amount && row.direction == direction) return row;
    return std::nullopt;
}

// One case of tests/data/input_cases.tsv: text that reaches Edit1 without
// being typed, and what the window then shows (the last column is the web
// page's).
struct InputCase {
    std::string way;  // "paste", "drop" or "compose"
    std::u16string text;
    std::u16string shown;
    std::array<std::string, 3> results;
    std::string box;  // the text of the box that opens, or empty
};

// A text of the table with its escapes undone, as UTF-16.
inline std::u16string unescapeCase(std::string_view cell) {
    std::u32string decoded;
    for (std::size_t i = 0; i < cell.size();) {
        const auto byte = static_cast<unsigned char>(cell[i]);
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            const char kind = cell[i + 1];
            if (kind == 'n' || kind == 'r' || kind == 't' || kind == '\\') {
                decoded += kind == 'n' ? U'\n' : kind == 'r' ? U'\r' : kind == 't' ? U'\t' : U'\\';
                i += 2;
            } else if (kind == 'u') {
                decoded += static_cast<char32_t>(std::stoul(std::string(cell.substr(i + 2, 4)), nullptr, 16));
                i += 6;
            } else if (kind == 'R') {
                const std::size_t close = cell.find('}', i);
                const auto count = std::stoul(std::string(cell.substr(i + 3, close - i - 3)));
                decoded.append(count, static_cast<char32_t>(cell[close + 1]));
                i = close + 2;
            } else {
                throw std::runtime_error("unknown escape in: " + std::string(cell));
            }
        } else {
            // UTF-8: one to four bytes a character.
            const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
            for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(cell[i + k]) & 0x3F);
            decoded += c;
            i += length;
        }
    }
    std::u16string text;
    for (const char32_t c : decoded) {
        if (c > 0xFFFF) {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(c);
        }
    }
    return text;
}

// Every row of the table.
inline std::vector<InputCase> readInputCases(const char* path = KERBOLIN_INPUT_CASES) {
    std::vector<InputCase> rows;
    forEachRow(path, [&](const std::vector<std::string>& cells, auto fail) {
        if (cells.size() != 8 || (cells[0] != "paste" && cells[0] != "drop" && cells[0] != "compose"))
            fail("way, text, field, three results, box and page");
        rows.push_back(
            {cells[0], unescapeCase(cells[1]), unescapeCase(cells[2]), {cells[3], cells[4], cells[5]}, cells[6]});
    });
    return rows;
}

// One case of tests/data/leaving_the_field.tsv: what the user does after
// typing, and whether the results are said.
struct LeavingCase {
    std::string name;
    std::vector<std::string> keys;  // "Tab", "Shift+Tab", "Ctrl+Page Down", ..., "another window"
    bool said;
};

inline std::vector<LeavingCase> readLeavingTheField(const char* path = KERBOLIN_LEAVING_THE_FIELD) {
    std::vector<LeavingCase> rows;
    forEachRow(path, [&](const std::vector<std::string>& cells, auto fail) {
        if (cells.size() != 3 || (cells[2] != "said" && cells[2] != "dropped")) fail("case, keys and said or dropped");
        std::vector<std::string> keys;
        for (std::size_t start = 0; start < cells[1].size();) {
            const std::size_t comma = cells[1].find(", ", start);
            keys.push_back(cells[1].substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
        rows.push_back({cells[0], keys, cells[2] == "said"});
    });
    return rows;
}

}  // namespace kerbolin
