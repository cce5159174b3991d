// Starts what the page needs before its first layout, ahead of the page it
// serves: the fonts and the calculation core, from the bytes carried in
// #kerbolin-embedded (base64; KERBOLIN_EMBEDDED says where each part is).
// Both are ready when this script ends, so that the page is laid out once,
// in its own fonts and with the core's results; the page's handlers take
// the core from kerbolinCoreStarting.
// A start that cannot happen (no WebAssembly in this browser, a module that
// does not compile) rejects kerbolinCoreStarting, so that the page can say
// why rather than stay empty.
var kerbolinCoreStarting = new Promise((resolve, reject) => {
  const text = document.getElementById("kerbolin-embedded").textContent;
  let bytes;
  if (Uint8Array.fromBase64) {
    bytes = Uint8Array.fromBase64(text);
  } else {
    const decoded = atob(text);
    bytes = new Uint8Array(decoded.length);
    for (let i = 0; i < decoded.length; i++) bytes[i] = decoded.charCodeAt(i);
  }
  const part = ([start, end]) => bytes.subarray(start, end);
  // A font made from its bytes is loaded at once; one from a URL only later.
  for (const font of KERBOLIN_EMBEDDED.fonts) {
    document.fonts.add(new FontFace(font.family, part(font.bytes), { weight: String(font.weight) }));
  }
  createKerbolinCore({
    instantiateWasm(imports, receive) {
      const wasm = part(KERBOLIN_EMBEDDED.wasm);
      let module;
      try {
        module = new WebAssembly.Module(wasm);
      } catch (error) {
        // A browser that compiles no module this large on its main thread
        // but asynchronously; any other error ends the start (the glue
        // would only log it and wait).
        if (!(error instanceof RangeError)) {
          reject(error);
          return {};
        }
        WebAssembly.instantiate(wasm, imports).then((result) => receive(result.instance, result.module), reject);
        return {};
      }
      const instance = new WebAssembly.Instance(module, imports);
      receive(instance, module);
      return instance.exports;
    },
  }).then(resolve, reject);
});
