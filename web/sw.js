// The service worker: keeps the app's files, so that the game starts without a network and a return visit
// downloads nothing.
//
// Each file is downloaded once per build. The worker's install fills its cache from what the page has just fetched:
// its requests ask the server only whether each file changed since the browser got it, so a file the page already
// has comes from the browser's own cache. A return visit starts from the worker's cache, without asking the network.
// Each build has its own cache (the version is made from the built files): a new build's worker installs beside the
// old one and, as it activates, deletes the caches of the older builds.
'use strict';

const kCachePrefix = 'glimra-';
const kCache = kCachePrefix + '@CACHE_VERSION@';
const kFiles = [
  './',
  'index.html',
  'test.html',
  'glimra-page.js',
  'glimra-page.css',
  'glimra-access.js',
  'glimra.js',
  'glimra.wasm',
  'glimra.data',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  // 'no-cache': the server says whether the browser's copy is this build's (and then sends nothing), so no stale
  // file of an older build gets into this build's cache, and none is downloaded twice.
  event.waitUntil(caches.open(kCache)
                      .then((cache) => cache.addAll(kFiles.map((f) => new Request(f, {cache: 'no-cache'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((n) => n.startsWith(kCachePrefix) && n !== kCache)
                                                       .map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

// The build's own files, as paths on this site.
const kPaths = new Set(kFiles.map((f) => new URL(f, self.location.href).pathname));

// The cached copy of `request`, else the network's answer, which is kept when it is one of the build's files; the
// address's parameters (test.html's flags) do not make another file.
function cacheFirst(request) {
  return caches.open(kCache).then((cache) => cache.match(request, {ignoreSearch: true}).then((hit) => {
    if (hit) return hit;
    return fetch(request).then((response) => {
      const url = new URL(request.url);
      if (response.ok && url.search === '' && kPaths.has(url.pathname)) cache.put(request, response.clone());
      return response;
    });
  }));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(cacheFirst(request));
});
