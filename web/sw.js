// Keeps one build of the game for playing offline. Every file but the page is named by its
// content's hash; the cache is named by the build, and a new build's worker drops the old cache
// once it holds every file of its own.
'use strict';
const VERSION = '__KESTO_VERSION__';
const FILES = __KESTO_FILES__;
const CACHE = `kesto-${VERSION}`;
const PAGE = 'index.html';

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        // The page of this very build or none: a server rebuilt meanwhile fails the install,
        // and the build already kept goes on playing.
        const page = await fetch(PAGE, { cache: 'no-store' });
        if (!page.ok || !(await page.clone().text()).includes(VERSION)) throw new Error('the server has another build');
        const cache = await caches.open(CACHE);
        await cache.addAll(FILES);
        await cache.put(PAGE, page);
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith('kesto-') && name !== CACHE) await caches.delete(name);
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        // Any visit of the page (with its ?query) opens the kept build's page.
        const kept = request.mode === 'navigate' ? await cache.match(PAGE) : await cache.match(request);
        return kept || fetch(request);
    })());
});
