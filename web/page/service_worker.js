// The page's worker: keeps the files of one build (KERBOLIN_FILES) in a
// cache named by their digest (KERBOLIN_CACHE), so that every build has a
// cache of its own. A newer build's worker takes over at once and deletes
// the caches of the builds before it.
self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(KERBOLIN_CACHE)
      // From the server itself, not from the HTTP cache, which may still
      // hold files of the build before.
      .then((cache) => cache.addAll(KERBOLIN_FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith(KERBOLIN_CACHE_PREFIX) && name !== KERBOLIN_CACHE)
            .map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// The server's file whenever the server answers, so that a new build is
// what the next load shows; the kept copy only when it does not.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request.url, { cache: "no-cache", credentials: "same-origin" }).catch(() =>
      caches
        .open(KERBOLIN_CACHE)
        .then((cache) => cache.match(request, { ignoreSearch: true }))
        .then((kept) => kept || Response.error()),
    ),
  );
});
