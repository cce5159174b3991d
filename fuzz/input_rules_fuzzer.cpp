// The input rules on arbitrary keystrokes and pasted texts: typing leaves
// only digits and points in the field, at most two characters follow the
// first point, and cutting a cut text changes nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "input_rules.h"

using namespace kerbolin;
using kerbolin::fuzz::require;

namespace {

constexpr char backspace = '\b';

bool atMostTwoAfterFirstPoint(std::string_view text) {
    const auto point = text.find('.');
    return point == std::string_view::npos || text.size() - point - 1 <= 2;
}

// The two-decimals rule as the field applies it: cut, then the rule runs
// again on the cut text and must find nothing to do.
void applyTwoDecimalsRule(std::string& field) {
    if (const auto cut = cutToTwoDecimals(field)) {
        require(field.starts_with(*cut), "the cut text is the start of the text");
        require(!atMostTwoAfterFirstPoint(field) && atMostTwoAfterFirstPoint(*cut),
                "only a text with more than two characters after its point is cut, to two");
        require(!cutToTwoDecimals(*cut), "cutting is idempotent");
        field = *cut;
    } else {
        require(atMostTwoAfterFirstPoint(field), "a text with more than two characters after its point is cut");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The input as keystrokes into an empty field; Backspace deletes, other
    // control characters do not change the text.
    std::string field;
    for (const char typed : input) {
        const char passed = filterKey(typed);
        const auto code = static_cast<unsigned char>(typed);
        if (typed == ',')
            require(passed == '.', "a comma becomes a point");
        else if (code < 32)
            require(passed == typed, "control characters pass unchanged");
        else if (std::string_view("1234567890.").find(typed) != std::string_view::npos)
            require(passed == typed, "digits and the point pass");
        else
            require(passed == '\0', "everything else is swallowed");

        if (passed == backspace) {
            if (!field.empty()) field.pop_back();
        } else if (static_cast<unsigned char>(passed) >= 32) {
            field += passed;
        }
        applyTwoDecimalsRule(field);
        require(field.find_first_not_of("0123456789.") == std::string::npos,
                "a typed field holds digits and points only");
    }

    // The input pasted whole: no key filter, only the two-decimals rule.
    std::string pasted(input);
    applyTwoDecimalsRule(pasted);
    return 0;
}
