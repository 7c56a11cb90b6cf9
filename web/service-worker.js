// Keeps the site's files in the browser, so that the piece opens again without
// a network. Each build of the site is kept in a cache of its own, whole and
// checked file by file against the digests the build wrote here, and only
// then replaces the build kept before: two builds are never mixed.
const kVersion = "@SKETCH_SITE_VERSION@";
const kFiles = @SKETCH_SITE_FILES@;
const kCache = `sketch-${kVersion}`;
const kScope = new URL(self.registration.scope);
// How long a visit waits for the network's page before it opens the kept one.
const kNetworkWaitMs = 4000;

async function sha256(response) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", await response.arrayBuffer()));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// Keeps one file: what the browser holds already if it is this build's, else
// the server's.
async function keep(cache, file) {
  for (const mode of ["default", "reload"]) {
    const response = await fetch(file.url, { cache: mode });
    if (response.ok && (await sha256(response.clone())) === file.sha256) {
      await cache.put(file.url, response);
      return;
    }
  }
  throw new Error(`${file.url} is not the file of build ${kVersion}`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    try {
      await Promise.all(kFiles.map((file) => keep(cache, file)));
    } catch (error) {
      await caches.delete(kCache);
      throw error;
    }
    await self.skipWaiting();
  })());
});

// The new build is whole: the ones before it go.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("sketch-") && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

function within(promise, ms) {
  return Promise.race([promise, new Promise((_, reject) => setTimeout(() => reject(new Error("too slow")), ms))]);
}

// The page comes from the network when there is one, so that a new build
// shows at once; its files are named by their content, so it never takes the
// kept files of another build. Without a network the kept page opens.
async function openPage(request) {
  const network = fetch(request);
  try {
    const response = await within(network, kNetworkWaitMs);
    if (response.ok) return response;
  } catch {
    // No network, or too slow a one.
  }
  const kept = await (await caches.open(kCache)).match(kScope.href);
  return kept || network;
}

async function keptOrFetched(request) {
  const kept = await (await caches.open(kCache)).match(request);
  return kept || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== kScope.origin || !url.pathname.startsWith(kScope.pathname)) return;
  const isPage = url.pathname === kScope.pathname || url.pathname === `${kScope.pathname}index.html`;
  event.respondWith(request.mode === "navigate" && isPage ? openPage(request) : keptOrFetched(request));
});
