// The module's functions, as core_bindings.cpp's top comment describes
// them, over its C functions (their answers: Done 0, Unchanged 1, Overflow
// 2, Warning 3, BadNumber -1). Linked after emscripten's glue, inside the
// module's factory: Module is the object the promise gives, HEAPU16 the
// view of the module's memory (made anew when it grows, so read after
// every call into it).
(() => {
  const Unchanged = 1;
  const Overflow = 2;
  const Warning = 3;
  const BadNumber = -1;

  // A direction or level: a number, and one of those the C function takes;
  // any other would reach it cut to a whole 32-bit number (0.5 and NaN as
  // 0, 2 ** 32 + 1 as 1) and be taken for one of them.
  const choice = (value, count) => {
    if (typeof value !== "number") throw new TypeError(`not a number: ${String(value)}`);
    if (!Number.isInteger(value) || value < 0 || value >= count) {
      throw new RangeError("direction must be 0 or 1, level 0, 1 or 2");
    }
    return value;
  };
  const directions = 2;
  const levels = 3;
  // The text's code units into input buffer INDEX, as they are: the
  // conversion to Windows-1252 is the C++ side's.
  const put = (index, text) => {
    if (typeof text !== "string") throw new TypeError("a text must be a string");
    const at = _kerbolin_input(index, text.length) >> 1;
    const heap = HEAPU16;
    for (let i = 0; i < text.length; i++) heap[at + i] = text.charCodeAt(i);
  };
  // Output buffer INDEX as a string, in pieces that fromCharCode takes.
  const take = (index) => {
    const at = _kerbolin_output(index) >> 1;
    const end = at + _kerbolin_output_length(index);
    const heap = HEAPU16;
    let text = "";
    for (let start = at; start < end; start += 4096) {
      text += String.fromCharCode.apply(null, heap.subarray(start, Math.min(start + 4096, end)));
    }
    return text;
  };
  const checked = (answer) => {
    if (answer === BadNumber) throw new RangeError("direction must be 0 or 1, level 0, 1 or 2");
    return answer;
  };

  Module.resultTexts = (direction, amountText) => {
    choice(direction, directions);
    put(0, amountText);
    if (checked(_kerbolin_result_texts(direction)) === Overflow) return { overflow: true, texts: [] };
    return { overflow: false, texts: [take(0), take(1), take(2)] };
  };
  Module.explanation = (direction, amountText, level) => {
    choice(direction, directions);
    choice(level, levels);
    put(0, amountText);
    const answer = checked(_kerbolin_explanation(direction, level));
    if (answer === Overflow) return { overflow: true, kind: "", text: "" };
    return { overflow: false, kind: answer === Warning ? "warning" : "information", text: take(0) };
  };
  Module.filterKey = (typed) => {
    put(0, typed);
    return _kerbolin_filter_key() === Unchanged ? typed : take(0);
  };
  Module.cutToTwoDecimals = (fieldText) => {
    put(0, fieldText);
    return _kerbolin_cut_to_two_decimals() === Unchanged ? fieldText : take(0);
  };
  Module.spokenResults = (texts) => {
    if (!texts || texts.length !== 3) throw new TypeError("spokenResults takes the three result texts");
    for (let level = 0; level < 3; level++) put(level, texts[level]);
    _kerbolin_spoken_results();
    return take(0);
  };
  Module.overflowMessage = () => {
    _kerbolin_overflow_message();
    return take(0);
  };
  Object.defineProperty(Module, "maxAmountTextLength", { enumerable: true, get: _kerbolin_max_amount_text_length });
})();
