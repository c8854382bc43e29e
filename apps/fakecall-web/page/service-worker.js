// Keeps the app's files so that a later visit works offline: every file is fetched into the
// cache when the worker installs, and served from it (the network only for what it lacks).
// The build fills in the list and names the cache after the files' contents, so a new build
// replaces the old cache. Each file's copy in the browser's HTTP cache is checked with the host
// first (no-cache: a file unchanged costs a "not modified"), since it may be the old build's (a
// host that sends max-age): a new build's worker keeps the new files, and takes over on the next
// visit.
const CACHE = 'fakecall-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  const fresh = FILES.map((file) => new Request(file, { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('fakecall-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // A page with parameters (a fixed-step run, say) is still the app's page.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: request.mode === 'navigate' }).then((hit) => hit || fetch(request))));
});
