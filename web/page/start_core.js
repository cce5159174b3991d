// Starts the core at once, ahead of the page it serves, so that its
// WebAssembly compiles while the browser reads the rest of the page; the
// page's handlers take it from kerbolinCoreStarting.
// The core carries its WebAssembly as a data URL and reads it back with
// fetch(), through the browser's network stack. While it starts, fetch()
// decodes such a URL in place instead: quicker, and no request at all.
var kerbolinCoreStarting = (() => {
  const fetchOfPage = window.fetch;
  window.fetch = (resource, ...rest) => {
    const url = String(resource);
    if (!url.startsWith("data:")) return fetchOfPage.call(window, resource, ...rest);
    const text = atob(url.slice(url.indexOf(",") + 1));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return Promise.resolve(new Response(bytes, {headers: {"Content-Type": "application/wasm"}}));
  };
  const restore = () => { window.fetch = fetchOfPage; };
  const starting = createKerbolinCore();
  starting.then(restore, restore);
  return starting;
})();
