// The site's service worker. It keeps one build's files in a cache of that build's own, so after
// one visit the game starts and plays with no network, and a new build replaces the old one
// whole: the page switches at its next start, before the game runs, never in the middle of play.
// The build step fills in the two values below.
const BUILD = '@BUILD_ID@';
const FILES = @BUILD_FILES@;
const CACHE = 'parcel-city-' + BUILD;

// Revalidated, not reloaded: files the page has just downloaded come back as 304s, not again.
async function fill() {
  const cache = await caches.open(CACHE);
  try {
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })));
    // A server that changed builds while we were copying would leave a mix: refuse it.
    const build = await (await cache.match('build.json')).json();
    if (build.id !== BUILD) throw new Error('the server now has build ' + build.id + ', not ' + BUILD);
  } catch (err) {
    await caches.delete(CACHE);  // a half-filled cache is never used
    throw err;
  }
}

self.addEventListener('install', (event) => event.waitUntil(fill()));

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('parcel-city-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page asks for it while it starts, when this build finished downloading on an earlier visit.
self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cached = await (await caches.open(CACHE)).match(request, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
