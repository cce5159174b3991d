// The window's handlers in the browser. The controls, their texts and the
// settings below come from the layout table (KERBOLIN_LAYOUT, written in
// front of this script); every rule and every digit comes from the
// calculation core. The handlers keep the desktop's names.
"use strict";

(() => {
  const L = KERBOLIN_LAYOUT;
  const $ = (id) => document.getElementById(id);
  let core = null;

  // The two directions: the field, the core's direction (the fields'
  // order in the table), the result labels and the explanation buttons of
  // levels I to III.
  const directions = L.fields.map((f, direction) => ({ field: f.field, direction, labels: f.results, buttons: f.buttons }));
  const directionOf = (field) => directions.find((d) => d.field === field.id);

  // --- The notebook ---------------------------------------------------------

  const notebook = $("TabbedNotebook1");
  const tabs = [...notebook.querySelectorAll('[role="tab"]')];
  const pages = tabs.map((tab) => $(tab.getAttribute("aria-controls")));
  const pageIndex = () => tabs.findIndex((tab) => tab.getAttribute("aria-selected") === "true");

  function showPage(index) {
    if (index < 0 || index >= pages.length || index === pageIndex()) return;
    // A focus on the old page moves to the tab row, as after every switch.
    const focusInNotebook = notebook.contains(document.activeElement);
    tabs.forEach((tab, i) => {
      tab.setAttribute("aria-selected", String(i === index));
      // Only the selected tab is in the Tab order; the arrow keys reach the
      // others.
      tab.tabIndex = i === index ? 0 : -1;
      pages[i].hidden = i !== index;
    });
    if (focusInNotebook) tabs[index].focus();
  }

  // The first page whose caption equals the text, the letters a-z without
  // regard to case.
  function setActivePage(caption) {
    const upper = (text) => text.replace(/[a-z]/g, (c) => c.toUpperCase());
    const index = L.pages.findIndex((page) => page.caption.length === caption.length && upper(page.caption) === upper(caption));
    if (index >= 0) showPage(index);
  }

  function focusTabRow() {
    tabs[pageIndex()].focus();
  }

  function stepPage(step) {
    if (notebook.contains(document.activeElement) || document.activeElement === document.body) focusTabRow();
    showPage((pageIndex() + step + pages.length) % pages.length);
    focusTabRow();
  }

  // --- Fields -----------------------------------------------------------------

  // A field that gets the focus other than by a mouse click selects its text.
  function focusByKeyboard(control) {
    control.focus();
    if (control.tagName === "INPUT") control.select();
  }

  function setFieldText(field, text) {
    if (field.value === text) return;  // no change, no change event
    field.value = text;
    inputChange(field);
  }

  // Edit1Change and Edit2Change: the two-decimals rule, then the three
  // results of the field's direction.
  function inputChange(field) {
    const d = directionOf(field);
    const shortened = core.cutToTwoDecimals(field.value);
    if (shortened !== field.value) {
      // Setting the text runs the change again, with the shortened text.
      setFieldText(field, shortened);
      return;
    }
    const results = core.resultTexts(d.direction, field.value);
    if (results.overflow) {
      showErrorBox();
      return;
    }
    d.labels.forEach((id, level) => { $(id).textContent = results.texts[level]; });
    // What the user changed is in the field with the focus; the program's
    // own changes at the start are not news.
    if (document.activeElement === field) say(core.spokenResults(results.texts), field);
  }

  // Inserts text in place of the field's selection as the field itself
  // would, within its maximum length, and reports the change.
  function insertIntoField(field, text) {
    const start = field.selectionStart;
    const end = field.selectionEnd;
    const room = Math.max(0, field.maxLength - (field.value.length - (end - start)));
    const inserted = [...text].slice(0, room).join("");
    if (!inserted && start === end) return;
    field.setRangeText(inserted, start, end, "end");
    inputChange(field);
  }

  // The key filter (FormKeyPress) sees every typed character first; what
  // comes in otherwise is decided as the desktop field decides it.
  function beforeInput(event) {
    const field = event.target;
    switch (event.inputType) {
      case "insertText": {
        const passed = core.filterKey(event.data || "");
        if (passed === event.data) return;
        event.preventDefault();
        if (passed) insertIntoField(field, passed);
        return;
      }
      case "insertFromPaste":
      case "insertFromPasteAsQuotation": {
        event.preventDefault();
        const text = event.dataTransfer ? event.dataTransfer.getData("text/plain") : event.data || "";
        insertIntoField(field, pastedText(text));
        return;
      }
      case "insertCompositionText":
      case "insertFromComposition":
        // The desktop field takes no input-method text; what composition
        // changed is undone when it ends.
        return;
      case "insertFromDrop":
      case "insertReplacementText":
      case "insertLineBreak":
      case "insertParagraph":
      case "insertFromYank":
        event.preventDefault();
        return;
      default:
        // Deleting, cutting, undo and redo are the field's own.
    }
  }

  // A pasted text as the desktop field holds it, but that an input element
  // holds no line break: a blank stands in its place, which is also how the
  // desktop field shows one.
  function pastedText(text) {
    return text.replace(/[\r\n]/g, " ");
  }

  const composing = new Map();
  function compositionStart(event) {
    const field = event.target;
    composing.set(field, { value: field.value, start: field.selectionStart, end: field.selectionEnd });
  }
  function compositionEnd(event) {
    const field = event.target;
    const before = composing.get(field);
    composing.delete(field);
    if (!before) return;
    // After the browser has put the composed text in.
    queueMicrotask(() => {
      if (field.value !== before.value) {
        field.value = before.value;
        field.setSelectionRange(before.start, before.end);
        inputChange(field);
      }
    });
  }

  // --- Status messages ----------------------------------------------------------

  const status = $("StatusMessage");
  let statusTimer = 0;
  // Said once the typing pauses: a newer text replaces one not yet said,
  // and it is dropped the moment the field that asked loses the focus
  // (bound in bindEvents), even if the user comes straight back: it would
  // talk over what the user went on to (a box, another page, another
  // window), as on the desktop.
  function say(text, asker) {
    cancelSaying();
    statusTimer = setTimeout(() => {
      if (document.activeElement === asker && document.hasFocus()) status.textContent = text;
    }, L.status.pauseMilliseconds);
  }
  function cancelSaying() {
    clearTimeout(statusTimer);
  }

  // --- Message boxes --------------------------------------------------------------

  let openBox = null;
  let afterBox = null;

  function captionWithAccelerator(element, caption) {
    element.textContent = "";
    const at = caption.indexOf("&");
    if (at < 0 || at + 1 >= caption.length) {
      element.textContent = caption.replace("&", "");
      return "";
    }
    element.append(caption.slice(0, at));
    const u = document.createElement("u");
    u.textContent = caption[at + 1];
    element.append(u, caption.slice(at + 2));
    return caption[at + 1].toLowerCase();
  }

  function showBox(id, kind, caption, text, afterClose) {
    hideHint();
    cancelSaying();
    const box = $(id);
    box.className = "box " + kind;
    box.setAttribute("role", kind === "information" ? "dialog" : "alertdialog");
    $(id + "-caption").textContent = caption;
    const shown = $(id + "-text");
    // Each CR ends a line; no line is wider than half the screen.
    shown.textContent = text.replace(/\r/g, "\n");
    shown.style.maxWidth = Math.floor(screen.width / 2) + "px";
    const ok = $(id + "-ok");
    const accelerator = captionWithAccelerator(ok.querySelector(".okcaption"), L.dialog.okCaption);
    box.dataset.accelerator = accelerator;
    openBox = box;
    afterBox = afterClose;
    box.showModal();
    ok.focus();
  }

  // Closes the open box and at once gives the focus back, before the next
  // key arrives.
  function closeOpenBox() {
    const box = openBox;
    const after = afterBox;
    if (!box) return;
    openBox = null;
    afterBox = null;
    if (box.open) box.close();
    after();
  }

  // Ctrl+C in a box: its caption, an empty line and its text line by line
  // as the box shows them, as on the desktop; the box stays open.
  function copyBox(box) {
    const caption = box.querySelector(".titlebar").textContent;
    navigator.clipboard.writeText(caption + "\n\n" + shownLines(box.querySelector(".text")).join("\n") + "\n")
      .catch(() => {});  // a browser that refuses the page its clipboard
  }

  // The lines of an element's one text as the browser broke them: a line
  // broken at a single blank ends without it, as the break stands for it;
  // one broken in a run of blanks keeps them all, so that joining the lines
  // again gives the text.
  function shownLines(element) {
    const node = element.firstChild;
    const text = node ? node.data : "";
    const range = document.createRange();
    const lines = [];
    let line = "";
    let top = null;
    for (let i = 0; i < text.length; i++) {
      if (text[i] === "\n") {
        lines.push(line);
        line = "";
        top = null;
        continue;
      }
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const rect = range.getClientRects()[0];
      if (rect && top !== null && rect.top > top + rect.height / 2) {
        lines.push(line.endsWith(" ") && !line.endsWith("  ") ? line.slice(0, -1) : line);
        line = "";
      }
      if (rect) top = rect.top;
      line += text[i];
    }
    lines.push(line);
    return lines;
  }

  // The error box for an amount beyond range; afterwards the control that
  // had the focus has it again, with its cursor where it was.
  function showErrorBox() {
    const had = document.activeElement;
    const selection = had && had.tagName === "INPUT" ? [had.selectionStart, had.selectionEnd, had.selectionDirection] : null;
    showBox("ErrorBox", "error", L.form.caption, core.overflowMessage() + ".", () => {
      if (had && had !== document.body) had.focus();
      if (selection) had.setSelectionRange(...selection);
    });
  }

  // PflegegeldInfo and SachleistungsInfo: the explanation of one level in
  // a modal box; afterwards the field has the focus and its whole text.
  function explain(d, level) {
    const field = $(d.field);
    const e = core.explanation(d.direction, field.value, level);
    if (e.overflow) {
      showErrorBox();
      return;
    }
    const caption = e.kind === "warning" ? L.dialog.warningCaption : L.dialog.informationCaption;
    showBox("MessageDialog", e.kind, caption, e.text, () => focusByKeyboard(field));
  }

  // --- Keyboard ---------------------------------------------------------------

  const isButton = (element) => element && element.classList && (element.classList.contains("button") || element.classList.contains("panel"));

  // The arrow keys on a button: the previous or next control of the same
  // group box or page, wrapping round.
  function moveWithinGroup(control, step) {
    const group = L.arrowGroups.find((names) => names.includes(control.id));
    if (!group) return;
    const reachable = group.map($).filter((c) => c.offsetParent !== null);
    const at = reachable.indexOf(control);
    if (at >= 0 && reachable.length) focusByKeyboard(reachable[(at + step + reachable.length) % reachable.length]);
  }

  function pageStep(event) {
    if (!event.ctrlKey || event.altKey || event.metaKey) return 0;
    if (event.key === "Tab") return event.shiftKey ? -1 : 1;
    if (event.key === "PageDown" && !event.shiftKey) return 1;
    if (event.key === "PageUp" && !event.shiftKey) return -1;
    return 0;
  }

  function keyDown(event) {
    if (openBox) {
      // The box holds the focus; Alt and the OK button's letter close it,
      // Ctrl+C copies it.
      if (event.key === "Tab") event.preventDefault();
      if (event.altKey && event.key.toLowerCase() === openBox.dataset.accelerator) {
        event.preventDefault();
        closeOpenBox();
      }
      if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && event.key.toLowerCase() === "c") {
        event.preventDefault();
        copyBox(openBox);
      }
      return;
    }
    const step = pageStep(event);
    if (step) {
      event.preventDefault();
      stepPage(step);
      return;
    }
    // Tab and Shift+Tab are the browser's: through the controls in the
    // document's order, which is the tab order, and on out of the page.
    const focus = document.activeElement;
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (!plain || event.shiftKey) return;
    if (focus === panel && (event.key === "Enter" || event.key === " ")) {
      // The panel is a button to the information page.
      event.preventDefault();
      Panel1Click();
      return;
    }
    if (tabs.includes(focus)) {
      // The tab row: left and right without wrapping, Home and End; each
      // shows its page at once.
      const at = pageIndex();
      const index = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: tabs.length - 1 }[event.key];
      if (index === undefined && event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
      event.preventDefault();
      if (index >= 0 && index < tabs.length) {
        showPage(index);
        focusTabRow();
      }
      return;
    }
    const arrow = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 }[event.key];
    if (!arrow) return;
    if (isButton(focus)) {
      event.preventDefault();
      moveWithinGroup(focus, arrow);
    }
  }

  // --- Hints ------------------------------------------------------------------

  const hintBox = $("HintWindow");
  let underMouse = null;
  let hintTimer = 0;
  let hintShownFor = null;
  const hintOf = (control) => (control && control.dataset.hint) || "";

  function hideHint() {
    clearTimeout(hintTimer);
    hintTimer = 0;
    hintBox.hidden = true;
    hintShownFor = null;
  }

  function showHint() {
    clearTimeout(hintTimer);
    hintTimer = 0;
    const control = underMouse;
    const hint = hintOf(control);
    // Hints belong to the page while it is the active one and takes input.
    if (!hint || openBox || !document.hasFocus()) {
      hideHint();
      return;
    }
    hintBox.textContent = hint;
    hintBox.hidden = false;
    const bounds = control.getBoundingClientRect();
    const width = hintBox.offsetWidth;
    const height = hintBox.offsetHeight;
    const clamp = (value, low, high) => Math.max(low, Math.min(value, Math.max(low, high)));
    hintBox.style.left = clamp(Math.round(bounds.left), 0, document.documentElement.clientWidth - width) + "px";
    hintBox.style.top = clamp(Math.round(bounds.bottom) + L.hints.gapBelowControl, 0,
      document.documentElement.clientHeight - height) + "px";
    hintShownFor = control;
  }

  function startHintTimer() {
    clearTimeout(hintTimer);
    hintTimer = setTimeout(showHint, L.hints.delayMilliseconds);
  }

  function mouseOnto(control) {
    if (control === underMouse) return;
    underMouse = control;
    if (!hintOf(control)) {
      hideHint();
      return;
    }
    if (!hintBox.hidden) {
      // Straight from one control's hint to another's: no new delay.
      if (control !== hintShownFor) showHint();
      return;
    }
    startHintTimer();
  }

  function hintInterrupted() {
    if (!hintBox.hidden || hintTimer) {
      hideHint();
      // With the mouse still on the control the hint comes back.
      if (hintOf(underMouse)) startHintTimer();
    }
  }

  // --- Clicks -------------------------------------------------------------------

  const panel = $("Panel1");
  function Panel1Click() {
    setActivePage(L.pageCaptions.information);
  }

  // A click counts when the button goes down and comes up on the same control.
  let pressedOn = null;
  function clickable(id, handler) {
    const control = $(id);
    control.addEventListener("mousedown", (event) => {
      if (event.button !== 0) return;
      if (event.target.closest("[data-control]") === control) pressedOn = control;
    });
    control.addEventListener("mouseup", (event) => {
      const on = event.target.closest("[data-control]");
      if (event.button === 0 && pressedOn === control && on === control) handler();
    });
  }

  // --- Start ----------------------------------------------------------------------

  // FormActivate: the calculation page, both fields changed twice so that
  // each reports a change and ends empty, the focus in Edit1.
  function FormActivate() {
    setActivePage(L.pageCaptions.calculation);
    for (const d of directions) {
      setFieldText($(d.field), "0");
      setFieldText($(d.field), "");
    }
    document.documentElement.classList.remove("starting");
    const first = $("Edit1");
    first.classList.add("start-focus");
    first.addEventListener("blur", () => first.classList.remove("start-focus"), { once: true });
    focusByKeyboard(first);
  }

  function bindEvents() {
    for (const d of directions) {
      const field = $(d.field);
      field.addEventListener("beforeinput", beforeInput);
      field.addEventListener("input", () => { if (!composing.has(field)) inputChange(field); });
      field.addEventListener("compositionstart", compositionStart);
      field.addEventListener("compositionend", compositionEnd);
      field.addEventListener("blur", cancelSaying);
      field.addEventListener("drop", (event) => event.preventDefault());
      field.addEventListener("dragover", (event) => {
        event.preventDefault();
        event.dataTransfer.dropEffect = "none";
      });
      d.buttons.forEach((id, level) => $(id).addEventListener("click", () => explain(d, level)));
    }
    // Panel1Click, Label15Click, Button1Click.
    clickable("Panel1", Panel1Click);
    // The panel is a button too, in the Tab order after the fields and
    // buttons (its name is its text), for those without a mouse.
    panel.setAttribute("role", "button");
    panel.tabIndex = 0;
    clickable("Label15", Panel1Click);
    $("Button1").addEventListener("click", () => setActivePage(L.pageCaptions.calculation));
    // A tab selects its page on the press, and the tab row takes the focus.
    tabs.forEach((tab, index) => tab.addEventListener("mousedown", (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      showPage(index);
      focusTabRow();
    }));
    // Labels, panels and group boxes take no focus from a click; but a
    // result's text can be selected (and copied) as on any web page.
    const results = directions.flatMap((d) => d.labels.map($));
    results.forEach((label) => label.classList.add("result"));
    document.addEventListener("mousedown", (event) => {
      const control = event.target.closest && event.target.closest("[data-control]");
      if (!control || !(/^(INPUT|BUTTON)$/.test(control.tagName) || results.includes(control))) event.preventDefault();
    });
    for (const id of ["MessageDialog", "ErrorBox"]) {
      $(id + "-ok").addEventListener("click", closeOpenBox);
      // Escape closes the box as its OK button does; should the browser
      // close it by itself, the focus still goes back.
      $(id).addEventListener("cancel", (event) => {
        event.preventDefault();
        closeOpenBox();
      });
      $(id).addEventListener("close", () => { if (openBox === $(id)) closeOpenBox(); });
      // Nothing behind a modal box can be clicked, nor the box be dragged.
      $(id).addEventListener("mousedown", (event) => { if (event.target === $(id)) event.preventDefault(); });
    }
    document.addEventListener("keydown", keyDown, true);
    document.addEventListener("keydown", hintInterrupted, true);
    document.addEventListener("mousedown", hintInterrupted, true);
    document.addEventListener("wheel", hintInterrupted, { capture: true, passive: true });
    document.addEventListener("mouseover", (event) => mouseOnto(event.target.closest ? event.target.closest("[data-control]") : null));
    document.documentElement.addEventListener("mouseleave", () => mouseOnto(null));
    window.addEventListener("blur", hideHint);
  }

  // A start that cannot happen says why, in place of the window.
  function startFailed(error) {
    const reason = typeof WebAssembly === "object" ? "core" : "webassembly";
    $("StartFailure").querySelector(`[data-reason="${reason}"]`).hidden = false;
    $("StartFailure").hidden = false;
    console.error("Kerbolin could not start:", error);
  }

  kerbolinCoreStarting.then((module) => {
    core = module;
    bindEvents();
    FormActivate();
  }).catch(startFailed);
})();
