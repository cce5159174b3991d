// The calculation core as the web page calls it: one JavaScript module,
// createKerbolinCore(), whose promise gives an object with the functions
// below. The page holds the texts; every rule and every digit comes from
// calc/, here only passed across. The module makes no code from strings: a
// page's Content-Security-Policy needs to allow WebAssembly
// ('wasm-unsafe-eval'), not eval.
//
// The functions are JavaScript (core_bindings.js, linked into the module's
// glue) over the plain C functions at the end of this file: a binding
// library's start-up cost more of the page's start than all it saved. The
// texts cross as UTF-16 code units in buffers this file owns (three for
// what comes in, three for what goes out), so that nothing is allocated
// per call on the JavaScript side and nothing can be left to free.
//
// Texts. JavaScript strings are UTF-16 and calc/ works in Windows-1252
// bytes; they cross here by the desktop window's own conversion
// (calc/windows1252_utf16.h): every UTF-16 code unit becomes one byte, a
// character that Windows-1252 cannot hold becomes "?" (a character beyond
// U+FFFF, stored as two code units, counts once; a lone surrogate too), and
// every byte comes back as its Windows-1252 character (the five undefined
// bytes as the control characters of the same code).
//
// Directions are numbers: 0 = InKindToAllowance (Edit1, Label5 to Label7),
// 1 = AllowanceToInKind (Edit2, Label12 to Label14). Levels are 0, 1, 2 for
// care levels I, II, III. Any other number throws (a RangeError), since
// only a mistake in the page can pass it; the module goes on working
// afterwards. A text argument that is no string throws a TypeError.
//
//   resultTexts(direction, amountText) -> {overflow, texts}
//       texts: the three result labels' captions, levels I to III, as the
//       field's change handler writes them. An amount beyond the six-byte
//       range gives {overflow: true, texts: []}: the labels stay as they
//       are and the page shows the error box (overflowMessage below).
//   explanation(direction, amountText, level) -> {overflow, kind, text}
//       kind "warning" (over the level's maximum) or "information"; text
//       with two carriage returns (code 13) between paragraphs and no line
//       feed. The amount text is read up to its 255th character, as the
//       desktop hands the field's text to the explanation. Overflow gives
//       {overflow: true, kind: "", text: ""}: no dialog, the error box.
//   filterKey(typed) -> the text the field receives for a key press that
//       types `typed` (one character, or the several of one key event):
//       a comma becomes a point, control characters and "1234567890." pass,
//       anything else is swallowed. "" when all is swallowed; the typed
//       text itself, unchanged, when nothing was changed.
//   cutToTwoDecimals(fieldText) -> the text the field is to hold after a
//       change: at most two characters after the first point. The same
//       string when nothing is to be cut; otherwise the shortened text,
//       which the page assigns to the field (a change again, on which
//       nothing is cut). The desktop cuts the Windows-1252 text, so a
//       character it cannot hold is "?" in a shortened text.
//   spokenResults(texts) -> the sentence a screen reader says of the three
//       result texts of a direction (resultTexts(...).texts), as the
//       desktop's status message says it; anything but three texts throws
//       a TypeError.
//   overflowMessage() -> the message of the overflow error,
//       "Überlauf bei Gleitkomma-Operation"; the error box shows it followed
//       by a point, with the program's title as caption.
//   maxAmountTextLength -> 255, the characters of an amount text that count.
//
// No function throws for any text: an overflow is a result, not an
// exception, and every other text counts as some amount.

#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "care_level.h"
#include "conversion.h"
#include "explanation.h"
#include "input_rules.h"
#include "parse_amount.h"
#include "six_byte_real.h"
#include "spoken_results.h"
#include "windows1252_utf16.h"

namespace kerbolin {
namespace {

// What the JavaScript side writes before a call and reads after it.
std::array<std::u16string, 3> inputs;
std::array<std::u16string, 3> outputs;

// The answers of the calls below; core_bindings.js knows them by number.
enum Answer : int {
    Done = 0,
    Unchanged = 1,   // the text given is the result
    Overflow = 2,    // beyond the six-byte range: no texts
    Warning = 3,     // an explanation over the level's maximum
    BadNumber = -1,  // a direction or level the page cannot mean
};

std::string inputBytes(std::size_t index) { return windows1252FromUtf16(inputs[index]); }
void setOutput(std::size_t index, std::string_view bytes) { outputs[index] = utf16FromWindows1252(bytes); }

bool directionOf(int direction, Direction& d) {
    if (direction != 0 && direction != 1) return false;
    d = direction == 0 ? Direction::InKindToAllowance : Direction::AllowanceToInKind;
    return true;
}

}  // namespace
}  // namespace kerbolin

using namespace kerbolin;

extern "C" {

// The input buffer INDEX (0 to 2) made LENGTH code units long, for the
// caller to fill.
EMSCRIPTEN_KEEPALIVE char16_t* kerbolin_input(int index, std::uint32_t length) {
    std::u16string& input = inputs.at(static_cast<std::size_t>(index));
    input.resize(length);
    return input.data();
}

EMSCRIPTEN_KEEPALIVE const char16_t* kerbolin_output(int index) {
    return outputs.at(static_cast<std::size_t>(index)).data();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kerbolin_output_length(int index) {
    return static_cast<std::uint32_t>(outputs.at(static_cast<std::size_t>(index)).size());
}

// Input 0: the amount. Outputs 0 to 2: the texts of levels I to III.
EMSCRIPTEN_KEEPALIVE int kerbolin_result_texts(int direction) {
    Direction d{};
    if (!directionOf(direction, d)) return BadNumber;
    try {
        const auto texts = resultTexts(d, inputBytes(0));
        for (std::size_t level = 0; level < texts.size(); ++level) setOutput(level, texts[level]);
        return Done;
    } catch (const FloatingPointOverflow&) {
        return Overflow;
    }
}

// Input 0: the amount. Output 0: the text; Done for an information.
EMSCRIPTEN_KEEPALIVE int kerbolin_explanation(int direction, int level) {
    Direction d{};
    if (!directionOf(direction, d) || level < 0 || level >= static_cast<int>(careLevels.size())) return BadNumber;
    std::string text = inputBytes(0);
    if (text.size() > maxAmountTextLength) text.resize(maxAmountTextLength);
    try {
        const Explanation e = explanation(d, text, careLevels[static_cast<std::size_t>(level)]);
        setOutput(0, e.text);
        return e.kind == DialogKind::Warning ? Warning : Done;
    } catch (const FloatingPointOverflow&) {
        return Overflow;
    }
}

// As the desktop's key preview: each character of the key's text (input
// 0), as a Windows-1252 byte, through the filter; an unchanged key goes on
// as typed.
EMSCRIPTEN_KEEPALIVE int kerbolin_filter_key() {
    const std::string bytes = inputBytes(0);
    std::string passed;
    for (const char c : bytes) {
        const char filtered = filterKey(c);
        if (filtered != '\0') passed += filtered;
    }
    if (passed == bytes) return Unchanged;
    setOutput(0, passed);
    return Done;
}

EMSCRIPTEN_KEEPALIVE int kerbolin_cut_to_two_decimals() {
    const auto shortened = cutToTwoDecimals(inputBytes(0));
    if (!shortened) return Unchanged;
    setOutput(0, *shortened);
    return Done;
}

// Inputs 0 to 2: the result texts of levels I to III.
EMSCRIPTEN_KEEPALIVE int kerbolin_spoken_results() {
    setOutput(0, spokenResults({inputBytes(0), inputBytes(1), inputBytes(2)}));
    return Done;
}

EMSCRIPTEN_KEEPALIVE int kerbolin_overflow_message() {
    setOutput(0, FloatingPointOverflow().what());
    return Done;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kerbolin_max_amount_text_length() {
    return static_cast<std::uint32_t>(maxAmountTextLength);
}

}  // extern "C"
