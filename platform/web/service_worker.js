// The browser build's service worker (scripts/web-publish.mjs fills in the build): it keeps
// one whole build in a cache of that build's own, so that the game starts at once and
// without the network. The page is answered from that cache, so a visit runs the build
// kept; the browser meanwhile checks this file, and a new build's worker caches its whole
// build before it takes over (a worker whose build could not be cached whole never does),
// removing older builds' caches only then: that build runs from the next visit on. Every
// file but the page has the hash of its contents in its name and a page names its own
// build's files, so no page mixes the files of two builds. The settings the server hands
// out are answered from the cache too and refreshed for the next visit.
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
      await refreshSettings(cache);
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

// The served settings as the server answers now, kept for the next visit: a file it no
// longer serves is forgotten (the page then starts with its packed settings); offline, the
// copy kept stays.
async function refreshSettings(cache) {
  let answer;
  try {
    answer = await fetch('settings.json', { cache: 'no-store' });
  } catch {
    return null;
  }
  if (answer.status === 200) await cache.put('settings.json', answer.clone());
  else if (answer.status === 204 || answer.status === 404) await cache.delete('settings.json');
  return answer;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The game's page (other pages of the site, the licences say, are the network's).
  const scope = new URL(self.registration.scope).pathname;
  if (request.mode === 'navigate' && [scope, `${scope}index.html`].includes(new URL(request.url).pathname)) {
    event.respondWith((async () => {
      const kept = await (await caches.open(cacheName)).match('./');
      return kept || fetch(request);
    })());
    return;
  }
  if (new URL(request.url).pathname.endsWith('/settings.json')) {
    event.respondWith((async () => {
      const cache = await caches.open(cacheName);
      const kept = await cache.match('settings.json');
      const fresh = refreshSettings(cache);
      if (kept) {
        event.waitUntil(fresh);
        return kept;
      }
      return (await fresh) || new Response(null, { status: 204 });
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
