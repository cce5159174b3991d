#include "spoken_results.h"

namespace kerbolin {

std::string spokenResults(const std::array<std::string, 3>& resultTexts) {
    std::string sentence;
    for (std::size_t level = 0; level < resultTexts.size(); ++level) {
        if (level) sentence += ' ';
        sentence += "Pflegestufe " + std::to_string(level + 1) + ": " + resultTexts[level] + '.';
    }
    return sentence;
}

}  // namespace kerbolin
