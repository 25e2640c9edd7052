// The page's service worker: it keeps every file of one build in a cache named after that build,
// so that the game starts without a network, and a new build's worker replaces the old cache
// whole. web/stamp_worker.py fills in the build's version and file list when the page is built.
"use strict";

const VERSION = "@TARVOLIN_VERSION@";
const FILES = "@TARVOLIN_FILES@";
const PREFIX = "tarvolin-";
const CACHE = PREFIX + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Each file is checked with the server ("no-cache"), so a file the browser's HTTP cache kept
    // from an earlier build never lands in this build's cache; an unchanged file costs a 304.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" })));
    // A build is one set of files: the new worker takes over at once rather than waiting for
    // every tab of the old build to close.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
                           .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    try {
      return await fetch(request);
    } catch (error) {
      // Offline, any address of the folder opens the game.
      if (request.mode === "navigate") {
        const page = await cache.match("tarvolin.html");
        if (page) return page;
      }
      throw error;
    }
  })());
});

// The page (and its test) may ask which build this worker serves.
self.addEventListener("message", (event) => {
  if (event.data === "version" && event.source) event.source.postMessage({ version: VERSION, cache: CACHE });
});
