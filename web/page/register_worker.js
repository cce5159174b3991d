// Served by a web server, the page is an app: it names its manifest and
// icon and keeps a copy of itself for a start without the network (the
// worker). Opened as a file it asks for none of them: a file page asks
// for nothing beyond itself.
if (/^https?:$/.test(location.protocol)) {
  for (const [rel, href] of [["manifest", KERBOLIN_MANIFEST], ["icon", KERBOLIN_ICON]]) {
    const link = document.createElement("link");
    link.rel = rel;
    link.href = href;
    document.head.append(link);
  }
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register(KERBOLIN_WORKER).catch((error) => console.warn("Kein Offline-Betrieb:", error));
  }
}
