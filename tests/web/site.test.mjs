// The served site without a browser: what scripts/publish-web.mjs makes of a build, and what
// scripts/serve-web.mjs answers (caching, tags, packed copies, nothing outside the folder).
//   node --test tests/web/site.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// A small build: the page with its marker and script, the game's files, the music, the effects, two
// levels' packages, an icon.
function fakeBuild(root, text) {
    const build = join(root, 'build'), icons = join(root, 'icons');
    mkdirSync(build, { recursive: true });
    mkdirSync(icons, { recursive: true });
    writeFileSync(join(build, 'index.html'),
                  '<head><link rel="icon" href="favicon-32.png"><link rel="manifest" href="manifest.webmanifest">' +
                  '<!-- kesto-build --></head><body><script async src="index.js"></script></body>');
    writeFileSync(join(build, 'index.js'), `var game = "${text}"; fetch("index.wasm"); fetch('index.json');`);
    writeFileSync(join(build, 'index.wasm'), Buffer.from(`wasm ${text} `.repeat(2000)));
    writeFileSync(join(build, 'index.data'), Buffer.from(`data ${text} `.repeat(2000)));
    writeFileSync(join(build, 'music.js'), 'var music = 1;');
    writeFileSync(join(build, 'music.data'), Buffer.from('music'));
    writeFileSync(join(build, 'effects.js'), 'var effects = 1;');
    writeFileSync(join(build, 'effects.data'), Buffer.from(`effects ${text} `.repeat(100)));
    for (const level of ['L01', 'L02']) {
        writeFileSync(join(build, `level-${level}.js`), `var level = "${level}";`);
        writeFileSync(join(build, `level-${level}.data`), Buffer.from(`${level} ${text} `.repeat(100)));
    }
    writeFileSync(join(icons, 'favicon-32.png'), Buffer.from(`png ${text}`));
    for (const icon of ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png']) writeFileSync(join(icons, icon), Buffer.from(`png ${icon}`));
    return { build, icons };
}

function publish(root, text) {
    const { build, icons } = fakeBuild(join(root, text), text);
    const site = join(root, 'site');
    const r = spawnSync(process.execPath, [join(repo, 'scripts/publish-web.mjs'), build, icons, site], { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stderr);
    return site;
}

test('publishing names every file but the page and the worker by its content', () => {
    const root = mkdtempSync(join(tmpdir(), 'kesto-site-'));
    try {
        const site = publish(root, 'one');
        const files = readdirSync(site);
        const page = readFileSync(join(site, 'index.html'), 'utf8');
        const build = JSON.parse(page.match(/window\.kestoBuild = (\{.*?\});/)[1]);
        for (const f of files.filter((n) => !/\.(br|gz)$/.test(n) && n !== 'index.html' && n !== 'sw.js'))
            assert.match(f, /\.[0-9a-f]{12}\.[a-z]+$/, `${f} is named by its hash`);
        // The page names only files of its own build, and none by its plain name.
        for (const plain of ['"index.js"', '"favicon-32.png"', '"manifest.webmanifest"']) assert.ok(!page.includes(plain), plain);
        for (const name of [...page.matchAll(/(?:src|href)="([^"]+)"/g)].map((m) => m[1])) assert.ok(files.includes(name), name);
        for (const name of [...Object.values(build.files), ...Object.values(build.later)]) assert.ok(files.includes(name), name);
        // The page finds each level's loader by the level's folder, and its data by the loader's name for it.
        assert.deepEqual(Object.keys(build.later).sort(), ['L01', 'L02', 'effects', 'music']);
        assert.match(build.later.L02, /^level-L02\.[0-9a-f]{12}\.js$/);
        assert.match(build.files['level-L02.data'], /^level-L02\.[0-9a-f]{12}\.data$/);
        assert.notEqual(build.files['level-L01.data'], build.files['level-L02.data']);
        assert.equal(build.sizes['level-L02.data'], readFileSync(join(site, build.files['level-L02.data'])).length);
        // A name that only starts like a known file is left alone.
        const script = files.find((f) => /^index\.[0-9a-f]{12}\.js$/.test(f));
        assert.ok(readFileSync(join(site, script), 'utf8').includes("'index.json'"));
        // The worker keeps exactly this build's files, under this build's version.
        const worker = readFileSync(join(site, 'sw.js'), 'utf8');
        assert.ok(worker.includes(`const VERSION = '${build.version}'`));
        const kept = JSON.parse(worker.match(/const FILES = (\[.*?\]);/)[1]);
        assert.deepEqual(kept.sort(), files.filter((n) => !/\.(br|gz)$/.test(n) && n !== 'index.html' && n !== 'sw.js').sort());
        // The packed copies hold the same bytes; a file that packs badly has none.
        const wasm = files.find((f) => f.endsWith('.wasm'));
        assert.deepEqual(gunzipSync(readFileSync(join(site, `${wasm}.gz`))), readFileSync(join(site, wasm)));
        assert.ok(!files.some((f) => /^music\.[0-9a-f]{12}\.data\.(gz|br)$/.test(f)), 'five bytes are not worth packing');

        // A new build replaces the whole site: nothing of the old one stays.
        const second = publish(root, 'two');
        const next = readdirSync(second);
        const nextBuild = JSON.parse(readFileSync(join(second, 'index.html'), 'utf8').match(/window\.kestoBuild = (\{.*?\});/)[1]);
        assert.notEqual(nextBuild.version, build.version);
        assert.ok(!next.includes(wasm), 'the old build\'s files are gone');
        assert.ok(next.some((f) => f.startsWith('icon-192.') && files.includes(f)), 'an unchanged file keeps its name');
    } finally {
        rmSync(root, { recursive: true, force: true });
    }
});

function fetchFrom(port, path, headers = {}, method = 'GET') {
    return new Promise((ok, fail) => {
        const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
        });
        req.on('error', fail);
        req.end();
    });
}

test('serving: a hashed file for good, the page asked again, packed copies as the browser takes them', async () => {
    const root = mkdtempSync(join(tmpdir(), 'kesto-serve-'));
    const site = publish(root, 'one');
    const server = spawn(process.execPath, [join(repo, 'scripts/serve-web.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    try {
        const port = await new Promise((ok) => server.stdout.on('data', (d) => {
            const m = String(d).match(/^Open http:\/\/127\.0\.0\.1:(\d+)\//m);
            if (m) ok(Number(m[1]));
        }));
        const wasm = readdirSync(site).find((f) => /\.wasm$/.test(f));

        const page = await fetchFrom(port, '/');
        assert.equal(page.status, 200);
        assert.equal(page.headers['cache-control'], 'no-cache');
        assert.match(page.headers.etag, /^"[0-9a-f]{32}"$/, 'a strong tag');
        assert.equal((await fetchFrom(port, '/', { 'If-None-Match': page.headers.etag })).status, 304);
        assert.equal((await fetchFrom(port, '/', { 'If-None-Match': '"other"' })).status, 200);
        assert.equal((await fetchFrom(port, '/sw.js')).headers['cache-control'], 'no-cache');

        const plain = await fetchFrom(port, `/${wasm}`);
        assert.equal(plain.headers['cache-control'], 'public, max-age=31536000, immutable');
        assert.equal(plain.headers['content-type'], 'application/wasm');
        assert.equal(plain.headers['content-encoding'], undefined);
        assert.deepEqual(plain.body, readFileSync(join(site, wasm)));

        const cases = [
            { accept: 'gzip, deflate, br', encoding: 'br' },
            { accept: 'gzip, deflate', encoding: 'gzip' },
            { accept: 'br;q=0, gzip', encoding: 'gzip' },
            { accept: 'identity', encoding: undefined },
        ];
        for (const c of cases) {
            const r = await fetchFrom(port, `/${wasm}`, { 'Accept-Encoding': c.accept });
            assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
            assert.equal(r.headers.vary, 'Accept-Encoding');
            assert.equal(Number(r.headers['content-length']), r.body.length);
            if (c.encoding === 'gzip') assert.deepEqual(gunzipSync(r.body), plain.body);
            // Each coding has its own tag, so a cache never answers one with the other.
            if (c.encoding) assert.notEqual(r.headers.etag, plain.headers.etag);
        }

        for (const path of ['/../publish-web.mjs', '/%2e%2e/site/index.html', '/nothing.js'])
            assert.equal((await fetchFrom(port, path)).status, 404, path);
        assert.equal((await fetchFrom(port, '/', {}, 'POST')).status, 405);
    } finally {
        server.kill();
        rmSync(root, { recursive: true, force: true });
    }
});
