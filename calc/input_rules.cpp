#include "input_rules.h"

namespace kerbolin {

char filterKey(char typed) {
    if (typed == ',') return '.';
    const auto code = static_cast<unsigned char>(typed);
    if (code < 32) return typed;
    if (std::string_view("1234567890.").find(typed) != std::string_view::npos) return typed;
    return '\0';
}

std::optional<std::string> cutToTwoDecimals(std::string_view text) {
    const auto point = text.find('.');
    if (point == std::string_view::npos) return std::nullopt;
    // Keep the point and at most two characters after it, whatever they are.
    const auto keep = point + 3;
    if (keep >= text.size()) return std::nullopt;
    return std::string(text.substr(0, keep));
}

}  // namespace kerbolin
