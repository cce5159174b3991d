// The window's fixed places hold its texts at the window's own text
// metrics only. Where the user's settings change them (a minimum font
// size, wider lines, letters or words), the page flows as on a narrow
// screen (the class "flow" of flow.css); a larger default font size alone
// scales the whole window, as every size is in rem.
(() => {
  "use strict";
  const probes = [...document.querySelectorAll(".probe")];
  function fitToTextSettings() {
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    const changed = probes.some((probe) => {
      const style = getComputedStyle(probe);
      const pixels = (value) => parseFloat(value) || 0;
      const differs = (value, inRem) => Math.abs(pixels(value) - inRem * rem) > 0.25;
      return differs(style.fontSize, probe.dataset.fontSize) || differs(style.lineHeight, probe.dataset.lineHeight) ||
        pixels(style.letterSpacing) !== 0 || pixels(style.wordSpacing) !== 0;
    });
    document.documentElement.classList.toggle("flow", changed);
  }
  // The probes change size when the settings change.
  const observer = new ResizeObserver(fitToTextSettings);
  probes.forEach((probe) => observer.observe(probe));

  // A group box whose grid is wider than the box stacks its controls.
  const groups = [...document.querySelectorAll("#Form1 .groupbox")];
  function stackWhereCrowded() {
    for (const group of groups) {
      group.classList.remove("stacked");
      group.classList.toggle("stacked", group.scrollWidth > group.clientWidth);
    }
  }
  const crowding = new ResizeObserver(stackWhereCrowded);
  groups.forEach((group) => crowding.observe(group));

  // A print shows the open box's caption and text below the window, where
  // the box itself would lie over it.
  const printed = document.getElementById("PrintedBox");
  function copyOpenBox() {
    const box = [...document.querySelectorAll("dialog.box")].find((d) => d.open);
    if (!box) {
      printed.replaceChildren();
      return;
    }
    const caption = document.createElement("h2");
    caption.textContent = box.querySelector(".titlebar").textContent;
    const text = document.createElement("p");
    text.textContent = box.querySelector(".text").textContent;
    printed.replaceChildren(caption, text);
  }
  const boxes = new MutationObserver(copyOpenBox);
  document.querySelectorAll("dialog.box").forEach((box) =>
    boxes.observe(box, { attributes: true, attributeFilter: ["open"] }));
})();
