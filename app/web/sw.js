// The page's service worker. It keeps this build's files in a cache named after the build's
// version, so the game starts without a network; a new build (another version here) fills
// its own cache and then drops the older ones. The game saves in local storage, which no
// cache touches, so an update keeps the player's progress.
const VERSION = "@PAGE_VERSION@";
const CACHE = "shopfloor-" + VERSION;
const FILES = [@PAGE_FILES@];
// Files with a content hash in their names never change: the copy the page has just loaded
// into the HTTP cache is the right one. The others are asked again (a 304 when unchanged).
const hashed = (name) => /\.[0-9a-f]{10}\.[a-z]+$/.test(name);

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((f) => new Request(f, { cache: hashed(f) ? "default" : "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith("shopfloor-") && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const root = new URL("./", self.registration.scope).pathname;
  const page = request.mode === "navigate" && (url.pathname === root || url.pathname === root + "index.html");
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(page ? "index.html" : request, { ignoreSearch: page, ignoreVary: true });
    return hit || fetch(request);
  })());
});
