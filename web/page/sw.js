// SPDX-License-Identifier: GPL-3.0-or-later
// The site's service worker: after one visit the page opens with the network off. The build
// writes the site's files into FILES and their digest into VERSION (tools/app-files.mjs), so a
// new build installs a new cache and drops the old one. The files come from the cache first;
// the network is asked only for what the cache does not hold.
const FILES = ['./'];
const VERSION = 'source';
const CACHE = 'rgbmodel-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('rgbmodel-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
