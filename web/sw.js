// The service worker: keeps the app's files, so that the game starts without a network.
//
// Every file is fetched from the network first, so an online player always gets the files served now; when the
// network fails, the copy cached at install answers. Each build has its own cache (the version is made from the
// built files), and activating a new build deletes the caches of the older ones.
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
  // 'reload': the files themselves, never a stale copy from the browser's HTTP cache.
  event.waitUntil(caches.open(kCache)
                      .then((cache) => cache.addAll(kFiles.map((f) => new Request(f, {cache: 'reload'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((n) => n.startsWith(kCachePrefix) && n !== kCache)
                                                       .map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

// The cached copy of `request`; the address's parameters (test.html's flags) do not make another file.
function cached(request) {
  return caches.open(kCache)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((response) => response || Response.error());
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(() => cached(request)));
});
