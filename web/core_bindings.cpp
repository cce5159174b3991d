// The calculation core as the web page calls it: one JavaScript module,
// createKerbolinCore(), whose promise gives an object with the functions
// below. The page holds the texts; every rule and every digit comes from
// calc/, here only passed across. The module makes no code from strings: a
// page's Content-Security-Policy needs to allow WebAssembly
// ('wasm-unsafe-eval'), not eval.
//
// Texts. JavaScript strings are UTF-16 and calc/ works in Windows-1252
// bytes; they cross here by the desktop window's own conversion
// (ui/windows1252_utf16.h): every UTF-16 code unit becomes one byte, a
// character that Windows-1252 cannot hold becomes "?" (a character beyond
// U+FFFF, stored as two code units, counts once; a lone surrogate too), and
// every byte comes back as its Windows-1252 character (the five undefined
// bytes as the control characters of the same code).
//
// Directions are numbers: 0 = InKindToAllowance (Edit1, Label5 to Label7),
// 1 = AllowanceToInKind (Edit2, Label12 to Label14). Levels are 0, 1, 2 for
// care levels I, II, III. Any other number throws (a C++ exception, which
// reaches JavaScript as an error object), since only a mistake in the page
// can pass it; the module goes on working afterwards.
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
//       desktop's status message says it. Only in a build whose calc/ has
//       it (spoken_results.h).
//   overflowMessage() -> the message of the overflow error,
//       "Überlauf bei Gleitkomma-Operation"; the error box shows it followed
//       by a point, with the program's title as caption.
//   maxAmountTextLength -> 255, the characters of an amount text that count.
//
// No function throws for any text: an overflow is a result, not an
// exception, and every other text counts as some amount.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <stdexcept>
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

using emscripten::val;

std::string toWindows1252(std::u16string_view text) { return windows1252FromUtf16(text); }
std::u16string fromWindows1252(std::string_view bytes) { return utf16FromWindows1252(bytes); }

Direction directionOf(int direction) {
    if (direction != 0 && direction != 1) throw std::out_of_range("direction must be 0 or 1");
    return direction == 0 ? Direction::InKindToAllowance : Direction::AllowanceToInKind;
}

const CareLevel& levelOf(int level) {
    if (level < 0 || level >= static_cast<int>(careLevels.size())) throw std::out_of_range("level must be 0, 1 or 2");
    return careLevels[static_cast<std::size_t>(level)];
}

val resultTextsOf(int direction, const std::u16string& amountText) {
    const Direction d = directionOf(direction);
    val result = val::object();
    val texts = val::array();
    try {
        for (const std::string& text : resultTexts(d, toWindows1252(amountText)))
            texts.call<void>("push", fromWindows1252(text));
        result.set("overflow", false);
    } catch (const FloatingPointOverflow&) {
        texts = val::array();
        result.set("overflow", true);
    }
    result.set("texts", texts);
    return result;
}

val explanationOf(int direction, const std::u16string& amountText, int level) {
    const Direction d = directionOf(direction);
    const CareLevel& row = levelOf(level);
    std::string text = toWindows1252(amountText);
    if (text.size() > maxAmountTextLength) text.resize(maxAmountTextLength);
    val result = val::object();
    try {
        const Explanation e = explanation(d, text, row);
        result.set("overflow", false);
        result.set("kind", std::string(e.kind == DialogKind::Warning ? "warning" : "information"));
        result.set("text", fromWindows1252(e.text));
    } catch (const FloatingPointOverflow&) {
        result.set("overflow", true);
        result.set("kind", std::string());
        result.set("text", std::u16string());
    }
    return result;
}

// As the desktop's key preview: each character of the key's text, as a
// Windows-1252 byte, through the filter; an unchanged key goes on as typed.
std::u16string filterKeyOf(const std::u16string& typed) {
    const std::string bytes = toWindows1252(typed);
    std::string passed;
    for (const char c : bytes) {
        const char filtered = filterKey(c);
        if (filtered != '\0') passed += filtered;
    }
    return passed == bytes ? typed : fromWindows1252(passed);
}

std::u16string cutToTwoDecimalsOf(const std::u16string& fieldText) {
    const auto shortened = cutToTwoDecimals(toWindows1252(fieldText));
    return shortened ? fromWindows1252(*shortened) : fieldText;
}

std::u16string spokenResultsOf(const val& texts) {
    if (texts["length"].as<int>() != 3) throw std::invalid_argument("spokenResults takes the three result texts");
    std::array<std::string, 3> bytes;
    for (std::size_t level = 0; level < bytes.size(); ++level)
        bytes[level] = toWindows1252(texts[level].as<std::u16string>());
    return fromWindows1252(spokenResults(bytes));
}

std::u16string overflowMessage() { return fromWindows1252(FloatingPointOverflow().what()); }

}  // namespace
}  // namespace kerbolin

EMSCRIPTEN_BINDINGS(kerbolin_core) {
    emscripten::function("resultTexts", &kerbolin::resultTextsOf);
    emscripten::function("explanation", &kerbolin::explanationOf);
    emscripten::function("filterKey", &kerbolin::filterKeyOf);
    emscripten::function("cutToTwoDecimals", &kerbolin::cutToTwoDecimalsOf);
    emscripten::function("spokenResults", &kerbolin::spokenResultsOf);
    emscripten::function("overflowMessage", &kerbolin::overflowMessage);
    emscripten::constant("maxAmountTextLength", static_cast<int>(kerbolin::maxAmountTextLength));
}
