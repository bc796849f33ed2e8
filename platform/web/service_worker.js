// The browser build's service worker (scripts/web-publish.mjs fills in the build): it keeps
// one whole build in a cache of that build's own, so that the game starts without the
// network. A new build is cached whole before its worker takes over (a worker whose build
// could not be cached whole never does), and only then are older builds' caches removed; its files have the hash of their contents in their names, so a
// page never mixes the files of two builds. The page itself is asked of the network first
// (a new build shows at once), the cached one serves offline; so do the settings.
const build = 'BUILD_ID';
const files = BUILD_FILES;
const cacheName = `fennigold-${build}`;

// The pictures of one size only, the size of the page that registered the worker (the
// query of its address); fonts fetched on demand are kept as they come.
const pictureSize = new URL(self.location.href).searchParams.get('pictures') || '';
const packOf = (file) => /^(?:pictures(?:-rest)?(@\dx)?|(fonts-\w+))\./.exec(file);
const precached = files.filter((file) => {
  const pack = packOf(file);
  return !pack || (!pack[2] && (pack[1] || '') === pictureSize);
});

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    try {
      // The page must be this build's: a page of another build would name other files.
      const page = await fetch('./', { cache: 'no-store' });
      if (!page.ok || !(await page.clone().text()).includes(`buildId: "${build}"`))
        throw new Error('the page served is not of this build');
      await cache.addAll(precached.filter((file) => file !== './'));
      await cache.put('./', page);
    } catch (error) {
      // A build not kept whole is not kept at all (this worker never takes over).
      await caches.delete(cacheName);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== cacheName && name.startsWith('fennigold-')) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request.url, { cache: 'no-store', credentials: 'same-origin' })
      .catch(async () => (await caches.open(cacheName)).match('./')));
    return;
  }
  // The settings the server hands out: the last ones served stand in offline.
  if (new URL(request.url).pathname.endsWith('/settings.json')) {
    event.respondWith((async () => {
      const cache = await caches.open(cacheName);
      try {
        const answer = await fetch(request);
        if (answer.ok) await cache.put('settings.json', answer.clone());
        return answer;
      } catch {
        return (await cache.match('settings.json')) || new Response(null, { status: 204 });
      }
    })());
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(request);
    if (kept) return kept;
    const answer = await fetch(request);
    const file = new URL(request.url).pathname.split('/').pop();
    if (answer.ok && files.includes(file)) await cache.put(request, answer.clone());
    return answer;
  })());
});
