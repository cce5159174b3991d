#pragma once
// The shared table of known results (known_results.tsv), for the C++ tests.

#include <array>
#include <fstream>
#include <optional>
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

// Every row of the table; empty if it cannot be read, which a test must
// then report rather than pass over.
inline std::vector<KnownResult> readKnownResults(const char* path = KERBOLIN_KNOWN_RESULTS) {
    std::vector<KnownResult> rows;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> cells;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (cells.size() != 5 || (cells[1] != "InKindToAllowance" && cells[1] != "AllowanceToInKind")) return {};
        rows.push_back({cells[0],
                        cells[1] == "InKindToAllowance" ? Direction::InKindToAllowance : Direction::AllowanceToInKind,
                        {cells[2], cells[3], cells[4]}});
    }
    return rows;
}

// The row for amount and direction, if the table has one.
inline std::optional<KnownResult> knownResult(std::string_view amount, Direction direction) {
    for (KnownResult& row : readKnownResults())
        if (row.amount == amount && row.direction == direction) return row;
    return std::nullopt;
}

}  // namespace kerbolin
