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

// Every row of the table. A table that cannot be read or a row of the
// wrong form throws, naming the row, rather than taking cases away unseen.
inline std::vector<KnownResult> readKnownResults(const char* path = KERBOLIN_KNOWN_RESULTS) {
    std::vector<KnownResult> rows;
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
        if (cells.size() != 5 || (cells[1] != "InKindToAllowance" && cells[1] != "AllowanceToInKind"))
            throw std::runtime_error(std::string(path) + ":" + std::to_string(number) +
                                     ": not amount, direction and three results: " + line);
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
