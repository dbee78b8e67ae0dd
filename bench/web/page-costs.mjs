// What the browser build costs a phone player, measured side by side in one run:
//   1. the first hub frame at 9 Mbit/s and 60 ms, a first and a repeat visit, with the bytes
//      that came before it and in all;
//   2. the CPU of an idle hub and of a still level (its first step before the finger comes)
//      against tufting, 20 s each, on the page and in the window;
//   3. frames a second while tufting on the page at 4x CPU throttling, against a blank WebGL2
//      page of the same size in the same run.
//
//   make web && make build && (cd tests/web && npm ci) && node bench/web/page-costs.mjs
//
// The page plays through touches at places on the screen, as the browser test does. CPU is the
// browser's whole process tree (or the game's process) from /proc, in CPU seconds per second.
import { spawn } from 'node:child_process';
import { createServer, request } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = createRequire(join(repo, 'tests/web/package.json'))('playwright-core');
const site = resolve(repo, process.env.KESTO_WEB_BUILD || 'build-web/site');
const game = resolve(repo, process.env.KESTO_BUILD || 'build', 'kesto');
const seconds = Number(process.env.KESTO_MEASURE_SECONDS || 20);
const phone = { width: 390, height: 844, deviceScaleFactor: 3 };
const flags = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const clockTicks = 100;   // USER_HZ on Linux

// make serve's server behind a counter of the bytes it sends: the service worker's own
// fetches are no page's, so only the server sees them all.
function serve() {
    return new Promise((ok) => {
        const server = spawn(process.execPath, [join(repo, 'scripts/serve-web.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
        server.stdout.on('data', (d) => {
            const m = String(d).match(/Open http:\/\/127\.0\.0\.1:(\d+)\//);
            if (!m) return;
            const counter = { bytes: 0 };
            const proxy = createServer((req, res) => {
                const out = request({ host: '127.0.0.1', port: Number(m[1]), path: req.url, method: req.method, headers: req.headers }, (answer) => {
                    res.writeHead(answer.statusCode, answer.headers);
                    answer.on('data', (chunk) => { counter.bytes += chunk.length; res.write(chunk); });
                    answer.on('end', () => res.end());
                });
                req.pipe(out);
            });
            proxy.listen(0, '127.0.0.1', () => ok({
                url: `http://127.0.0.1:${proxy.address().port}/`, counter,
                stop: () => { proxy.close(); server.kill(); },
            }));
        });
    });
}

// CPU seconds used so far by a process and everything under it.
function treeCpu(root) {
    const parents = new Map(), cpu = new Map();
    for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
        try {
            const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            parents.set(Number(pid), Number(f[1]));
            cpu.set(Number(pid), (Number(f[11]) + Number(f[12])) / clockTicks);
        } catch { /* gone meanwhile */ }
    }
    let total = 0;
    for (const [pid, used] of cpu) {
        for (let p = pid; p > 1; p = parents.get(p) ?? 0)
            if (p === root) { total += used; break; }
    }
    return total;
}

// The browser process of a profile: the chromium whose command line names that folder.
function browserPid(profile) {
    for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
        try {
            const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
            if (cmd.includes(`--user-data-dir=${profile}`) && !cmd.includes('--type=')) return Number(pid);
        } catch { /* gone */ }
    }
    return 0;
}

async function cpuOver(pid, ms, during) {
    const before = treeCpu(pid);
    const t = Date.now();
    await Promise.all([sleep(ms), during ? during(t + ms) : null]);
    return (treeCpu(pid) - before) / ((Date.now() - t) / 1000);
}

async function launch(name) {
    const profile = mkdtempSync(join(tmpdir(), `kesto-costs-${name}-`));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: flags,
        viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.deviceScaleFactor,
        hasTouch: true, isMobile: true,
    });
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    return { context, page, cdp, pid: browserPid(profile), close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); } };
}

const scene = (page) => page.evaluate(() => document.getElementById('canvas')?.dataset.scene ?? '');
const frames = (page) => page.evaluate(() => Number(document.getElementById('canvas')?.dataset.frames ?? 0));
async function waitScene(page, test, ms = 300000) {
    const until = Date.now() + ms;
    for (;;) {
        const s = await scene(page);
        if (test(s)) return s;
        if (Date.now() > until || s === 'Stopped') throw new Error(`waiting, the page shows "${s}"`);
        await sleep(100);
    }
}

// A finger at fractions of the screen, y from the bottom.
function fingerOf(page, cdp) {
    const at = (fx, fy) => ({ x: fx * phone.width, y: (1 - fy) * phone.height, id: 0, radiusX: 4, radiusY: 4, force: 1 });
    const send = (type, fx, fy) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [at(fx, fy)] });
    return {
        down: (fx, fy) => send('touchStart', fx, fy),
        up: () => send('touchEnd'),
        tap: async (fx, fy) => { await send('touchStart', fx, fy); await sleep(120); await send('touchEnd'); },
    };
}

// From the hub into the first step, which waits for the finger, as the browser test plays it.
async function playToDraw(page, finger) {
    while ((await scene(page)) === 'Hub') {
        await finger.tap(0.924, 0.8);
        await sleep(1000);
        await finger.tap(0.5, 0.184);
        await sleep(1500);
    }
    await waitScene(page, (s) => / · Draw$/.test(s));
}

// From the hub into the tuft step.
async function playToTuft(page, finger) {
    if ((await scene(page)) === 'Hub') await playToDraw(page, finger);
    await waitScene(page, (s) => / · Draw$/.test(s));
    await finger.down(0.5, 0.45);
    await waitScene(page, (s) => !/ · Draw$/.test(s));
    await finger.up();
    await waitScene(page, (s) => / · Tuft$/.test(s));
}

// Keeps the gun going until `until`: a tap on the yarn, then the finger held on the cloth.
async function tuft(page, finger, until) {
    while (Date.now() < until && / · Tuft$/.test(await scene(page))) {
        await finger.tap(0.148, 0.171);
        await sleep(300);
        await finger.down(0.5, 0.45);
        while (Date.now() < until && / · Tuft$/.test(await scene(page))) await sleep(200);
        await finger.up();
    }
}

async function firstHub(page, url) {
    await page.goto(url, { waitUntil: 'commit' });
    await waitScene(page, (s) => s === 'Hub');
    return page.evaluate(() => window.__kestoFirstHub);
}

async function loading() {
    const server = await serve();
    const b = await launch('load');
    const { page, cdp } = b;
    await page.addInitScript(() => {
        new MutationObserver(() => {
            const c = document.getElementById('canvas');
            if (c && c.dataset.scene === 'Hub' && !window.__kestoFirstHub) window.__kestoFirstHub = performance.now();
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-scene'] });
    });
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    const visit = async (name) => {
        server.counter.bytes = 0;
        const ms = await firstHub(page, server.url);
        const before = server.counter.bytes;
        // In all: until nothing more has come for 3 s (the music comes after the hub).
        for (let last = -1; last !== server.counter.bytes;) {
            last = server.counter.bytes;
            await sleep(3000);
        }
        const bytes = server.counter.bytes;
        console.log(`${name}: first hub frame ${(ms / 1000).toFixed(2)} s, ${(before / 1e6).toFixed(2)} MB before it, ${(bytes / 1e6).toFixed(2)} MB in all`);
        return ms;
    };
    const first = await visit('first visit');
    // The worker keeps the game once it is loaded.
    await page.evaluate(async () => {
        const r = await navigator.serviceWorker.ready;
        while (r.active.state !== 'activated') await new Promise((ok) => setTimeout(ok, 100));
    });
    const repeat = await visit('repeat visit');
    console.log(`repeat / first: ${(repeat / first).toFixed(2)}`);
    await b.close();
    server.stop();
}

async function pageCpu() {
    const server = await serve();
    const b = await launch('cpu');
    const { page, cdp } = b;
    await page.goto(server.url);
    await waitScene(page, (s) => s === 'Hub');
    const finger = fingerOf(page, cdp);
    await finger.tap(0.924, 0.8);   // the daily bonus
    await sleep(3000);
    let f0 = await frames(page);
    const idle = await cpuOver(b.pid, seconds * 1000);
    const idleFrames = (await frames(page)) - f0;
    // The level's first step before the finger comes: a still picture.
    await playToDraw(page, finger);
    await sleep(3000);
    f0 = await frames(page);
    const still = await cpuOver(b.pid, seconds * 1000);
    const stillFrames = (await frames(page)) - f0;
    await playToTuft(page, finger);
    f0 = await frames(page);
    const busy = await cpuOver(b.pid, seconds * 1000, (until) => tuft(page, finger, until));
    const busyFrames = (await frames(page)) - f0;
    console.log(`page CPU: idle hub ${idle.toFixed(2)} s/s (${(idleFrames / seconds).toFixed(1)} fps), ` +
                `still level ${still.toFixed(2)} s/s (${(stillFrames / seconds).toFixed(1)} fps), tufting ${busy.toFixed(2)} s/s ` +
                `(${(busyFrames / seconds).toFixed(1)} fps): idle / tufting ${(idle / busy).toFixed(2)}, still / tufting ${(still / busy).toFixed(2)}`);
    await b.close();
    server.stop();
}

function windowCpu() {
    const run = (args, fromSecond) => new Promise((ok) => {
        const data = mkdtempSync(join(tmpdir(), 'kesto-costs-data-'));
        const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1080x1920x24', game, '--window', '540x960', '--data-dir', data, ...args],
                            { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
        setTimeout(async () => {
            const cpu = await cpuOver(child.pid, seconds * 1000);
            child.kill('SIGTERM');
            rmSync(data, { recursive: true, force: true });
            ok(cpu);
        }, fromSecond * 1000);
    });
    return (async () => {
        const idle = await run(['--scene', 'OrderScene'], 6);
        // The first step waiting for the finger: nothing moves.
        const still = await run(['--scene', 'MainGame'], 10);
        // The script holds the gun from frame 660 on (11 s at 60 frames a second).
        const busy = await run(['--scene', 'MainGame', '--input', join(repo, 'scripts/input/tuft-first-level.txt')], 13);
        console.log(`window CPU: idle hub ${idle.toFixed(2)} s/s, still level ${still.toFixed(2)} s/s, tufting ${busy.toFixed(2)} s/s: ` +
                    `idle / tufting ${(idle / busy).toFixed(2)}, still / tufting ${(still / busy).toFixed(2)}`);
    })();
}

async function throttledFps() {
    const server = await serve();
    const b = await launch('fps');
    const { page, cdp } = b;
    await page.goto(server.url);
    await waitScene(page, (s) => s === 'Hub');
    const finger = fingerOf(page, cdp);
    await playToTuft(page, finger);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const f0 = await frames(page);
    const t0 = Date.now();
    await tuft(page, finger, Date.now() + 10000);
    const gameFps = ((await frames(page)) - f0) / ((Date.now() - t0) / 1000);
    // The same page size with WebGL2 clearing every frame and nothing else.
    const blank = await b.context.newPage();
    const blankCdp = await b.context.newCDPSession(blank);
    await blankCdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.close();
    await blank.setContent(`<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
        const c = document.getElementById('c'); c.width = innerWidth * Math.min(devicePixelRatio, 2); c.height = innerHeight * Math.min(devicePixelRatio, 2);
        const gl = c.getContext('webgl2'); window.frames_ = 0;
        (function f(t) { gl.clearColor(t % 1000 / 1000, 0.5, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT); ++window.frames_; requestAnimationFrame(f); })(0);
    </script>`);
    await sleep(1000);
    const b0 = await blank.evaluate(() => window.frames_);
    await sleep(10000);
    const blankFps = ((await blank.evaluate(() => window.frames_)) - b0) / 10;
    console.log(`tufting at 4x CPU throttling: ${gameFps.toFixed(1)} fps; a blank WebGL2 page ${blankFps.toFixed(1)} fps: ` +
                `${(gameFps / blankFps).toFixed(2)} of it`);
    await b.close();
    server.stop();
}

const only = process.argv[2];
if (!only || only === 'load') await loading();
if (!only || only === 'cpu') await pageCpu();
if (!only || only === 'window') await windowCpu();
if (!only || only === 'fps') await throttledFps();
