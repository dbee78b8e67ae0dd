// Plays the first level of the browser build on a phone-sized page, with touches only, then
// reloads the page offline and checks that the progress was kept. On the way it checks the
// manifest and the service worker, takes the graphics away mid-tuft and gives them back, and
// turns the phone on its side.
//
//   make web-test     (or, after make web and npm ci here: node --test tests/web/play.test.mjs;
//                     chromium from PATH or $CHROMIUM)
//
// Where a touch goes comes from what a player sees: places on the portrait screen, as
// fractions of the game's screen. When to touch comes from the page's read-only scene, level
// and step (the canvas's data-scene). Screenshots of each moment go to $KESTO_WEB_SHOTS
// (build-webtest/shots by default).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = resolve(repo, process.env.KESTO_WEB_BUILD || 'build-web/site');
const shotsDir = resolve(repo, process.env.KESTO_WEB_SHOTS || 'build-webtest/shots');

// A portrait phone: 390 x 844 points at one and a half pixels a point. A ratio that is not a
// whole number still checks every point-to-pixel step (touches, insets); software rendering
// draws under half the pixels of the page's own cap of two, which sets how fast the test plays.
const phone = { width: 390, height: 844, deviceScaleFactor: Number(process.env.KESTO_WEB_DPR || 1.5) };
// Its notch and home bar (CSS pixels), as the page's ?insets= stands them in.
const phoneInsets = { top: 47, bottom: 34 };
const chromiumFlags = [
    '--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// Places on the game's screen, x from the left and y from the bottom, as fractions.
const at = {
    start: [0.5, 0.184],           // the hub's big start button
    popupClose: [0.924, 0.8],      // the cross of a hub popup, top right
    frame: [0.5, 0.45],            // the middle of the frame, clear of every control
    yarn: [0.148, 0.171],          // the first yarn button, bottom left
    glueBrush: [0.22, 0.36],       // the glue brush's bristles, once it has come in
    shaver: [0.95, 0.174],         // the shaver's head, bottom right
    resultClose: [0.5, 0.098],     // the reward popup's close button
    leave: [0.5, 0.342],           // the result's way back to the hub
};
// The level's pause button, top left, and the pause screen's "Go on": the layout's 1080 units
// span the phone's width, so these follow from the page's shape (top-anchored, and centred).
const pauseButton = (box) => [95 / 1080, 1 - (95 * box.width) / (1080 * box.height)];
const pauseGoOn = (box) => [0.5, 0.5 - (50 * box.width) / (1080 * box.height)];
// What each rub step covers on screen (fractions, y from the bottom): the glue the whole
// square of cloth inside the frame, the shaver the cut-out rug.
const glueArea = { left: 0.08, right: 0.92, bottom: 0.34, top: 0.72, rows: 10 };
const rugArea = { left: 0.14, right: 0.86, bottom: 0.35, top: 0.65, rows: 9 };

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
        if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
    }
    return null;
}

// make serve's server on a free port; resolves with its address and a way to stop it.
function serve() {
    return new Promise((resolvePromise, reject) => {
        const server = spawn(process.execPath, [join(repo, 'scripts/serve-web.mjs'), buildDir, '0'], {
            stdio: ['ignore', 'pipe', 'inherit'],
        });
        let out = '';
        server.stdout.on('data', (chunk) => {
            out += chunk;
            const m = out.match(/^Open (http:\/\/127\.0\.0\.1:\d+\/\S*)$/m);
            if (m) resolvePromise({ url: m[1], stop: () => server.kill('SIGTERM') });
        });
        server.on('exit', (code) => reject(new Error(`the server stopped (${code}) before it printed its address`)));
        // The server goes with the test, also when the test is stopped.
        process.on('exit', () => server.kill('SIGTERM'));
        for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(1));
    });
}

function pageSize() {
    const sizes = {};
    for (const f of readdirSync(buildDir)) {
        const ext = f.slice(f.lastIndexOf('.') + 1);
        if (['wasm', 'data', 'js', 'html'].includes(ext)) sizes[ext] = (sizes[ext] || 0) + statSync(join(buildDir, f)).size;
    }
    return sizes;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const mib = (n) => `${(n / 1048576).toFixed(2)} MiB`;

// One finger on the page's touch screen, in the game's screen fractions.
class Finger {
    constructor(page, cdp, box) {
        this.page = page;
        this.cdp = cdp;
        this.box = box;
        this.down = false;
        this.x = 0;
        this.y = 0;
        this.frameSeconds = 1 / 60;
    }
    point(fx, fy) {
        return { x: this.box.x + fx * this.box.width, y: this.box.y + (1 - fy) * this.box.height };
    }
    async touch(type, fx, fy) {
        const p = this.point(fx, fy);
        [this.x, this.y] = [fx, fy];
        await this.cdp.send('Input.dispatchTouchEvent', {
            type,
            touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 0, radiusX: 4, radiusY: 4, force: 1 }],
        });
    }
    async press(fx, fy) {
        if (this.down) await this.release();
        await this.touch('touchStart', fx, fy);
        this.down = true;
    }
    async moveTo(fx, fy) {
        await this.touch('touchMove', fx, fy);
    }
    async release() {
        if (!this.down) return;
        await this.touch('touchEnd', this.x, this.y);
        this.down = false;
    }
    async tap(fx, fy) {
        // Down and up in different frames, as a finger is.
        const frame = await framesDrawn(this.page);
        await this.press(fx, fy);
        await sleep(60);
        await waitForFrame(this.page, frame);
        await this.release();
    }
    // Glides to (fx, fy) at a brisk hand's speed in the game's time: one move for each frame the
    // page draws, as far as the hand goes in the time that frame stands for (a slow page sees
    // the same hand, in bigger moves).
    async glide(fx, fy) {
        const handSpeed = 600;   // points per second
        for (;;) {
            const dx = (fx - this.x) * this.box.width, dy = (fy - this.y) * this.box.height;
            const left = Math.hypot(dx, dy);
            if (left < 0.5) return;
            const reach = handSpeed * Math.min(this.frameSeconds, 0.1);
            const k = Math.min(1, reach / left);
            const frame = await framesDrawn(this.page);
            const start = Date.now();
            await this.moveTo(this.x + (fx - this.x) * k, this.y + (fy - this.y) * k);
            await waitForFrame(this.page, frame);
            this.frameSeconds = 0.7 * this.frameSeconds + 0.3 * ((Date.now() - start) / 1000);
        }
    }
}

// Waits until at least `seconds` of the game's time have passed: the game steps at most 0.1 s
// a frame, so a slow page takes more than `seconds` to get there.
async function settle(page, seconds) {
    const until = Date.now() + seconds * 1000;
    const frames = (await framesDrawn(page)) + Math.ceil(seconds * 10);
    while (Date.now() < until || (await framesDrawn(page)) < frames) await sleep(100);
}

// Waits for a frame after `frame` (or gives up after a while: the page may have gone on).
async function waitForFrame(page, frame) {
    await page.waitForFunction((f) => Number(document.getElementById('canvas')?.dataset.frames ?? 0) > f, frame,
                               { timeout: 5000, polling: 'raf' }).catch(() => {});
}

async function framesDrawn(page) {
    return page.evaluate(() => Number(document.getElementById('canvas')?.dataset.frames ?? 0));
}

// What the page shows of the game: "Hub", "Level 1 · Tuft", "Level 1 · Tuft · Paused",
// "Result"... as scene, level, step and whether the level's pause is open.
async function seen(page) {
    const shown = await page.evaluate(() => document.getElementById('canvas')?.dataset.scene ?? '');
    const level = shown.match(/^Level (\d+)(?: · (\S+))?( · Paused)?$/);
    if (level) return { shown, scene: 'Level', level: level[1], step: level[2] || '', paused: !!level[3] };
    return { shown, scene: shown, level: '', step: '', paused: false };
}

async function waitFor(page, what, predicate, timeoutMs) {
    const until = Date.now() + timeoutMs;
    let last = null;
    while (Date.now() < until) {
        last = await seen(page);
        if (last.scene === 'Stopped') throw new Error(`the page stopped while waiting for ${what}: ${await stopMessage(page)}`);
        if (predicate(last)) return last;
        await sleep(100);
    }
    throw new Error(`timed out waiting for ${what}; the page shows "${last.shown}"`);
}

async function stopMessage(page) {
    return page.evaluate(() => document.getElementById('message')?.textContent ?? '');
}

// Repeats a gesture while the page shows the same step (or scene), within a time limit.
async function whileShowing(page, key, value, timeoutMs, gesture) {
    const until = Date.now() + timeoutMs;
    while ((await seen(page))[key] === value) {
        if (Date.now() > until) throw new Error(`still at ${key} "${value}" after ${timeoutMs / 1000} s`);
        await gesture();
    }
}

// Rubs an area row by row with the finger already down on the tool, while still() holds.
async function rub(finger, area, still) {
    for (let r = 0; r < area.rows && (await still()); ++r) {
        const y = area.top - ((area.top - area.bottom) * r) / (area.rows - 1);
        const [from, to] = r % 2 ? [area.right, area.left] : [area.left, area.right];
        await finger.glide(from, y);
        await finger.glide(to, y);
    }
}

// The share of pixels that differ clearly between two screenshots (PNG), inside an area of
// the screen (fractions, y from the bottom). The page decodes them, as it draws pictures.
async function differingShare(page, a, b, area) {
    return page.evaluate(async ([a, b, area]) => {
        const pixels = async (base64) => {
            const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
            const c = new OffscreenCanvas(bitmap.width, bitmap.height);
            const g = c.getContext('2d');
            g.drawImage(bitmap, 0, 0);
            return g.getImageData(0, 0, c.width, c.height);
        };
        const [pa, pb] = [await pixels(a), await pixels(b)];
        const x0 = Math.round(area.left * pa.width), x1 = Math.round(area.right * pa.width);
        const y0 = Math.round((1 - area.top) * pa.height), y1 = Math.round((1 - area.bottom) * pa.height);
        let differing = 0;
        for (let y = y0; y < y1; ++y)
            for (let x = x0; x < x1; ++x) {
                const i = (y * pa.width + x) * 4;
                const d = Math.abs(pa.data[i] - pb.data[i]) + Math.abs(pa.data[i + 1] - pb.data[i + 1]) + Math.abs(pa.data[i + 2] - pb.data[i + 2]);
                if (d > 60) ++differing;
            }
        return differing / ((x1 - x0) * (y1 - y0));
    }, [a.toString('base64'), b.toString('base64'), area]);
}

// Frames the page draws in a while of the browser's time (none while the game holds still).
async function framesIn(page, ms) {
    const before = await framesDrawn(page);
    await sleep(ms);
    return (await framesDrawn(page)) - before;
}

const shown = (page, id) => page.evaluate((id) => getComputedStyle(document.getElementById(id)).display !== 'none', id);

// Hub: a popup in front (the daily bonus greets a new day) is closed with its cross; the start
// button answers once the customer has said hello. Resolves with the first step.
async function startLevel(page, finger, lift = 0) {
    await whileShowing(page, 'scene', 'Hub', 60000, async () => {
        await finger.tap(...at.popupClose);
        await sleep(1000);
        await finger.tap(at.start[0], at.start[1] + lift);
        await sleep(1500);
    });
    return waitFor(page, 'the first step', (s) => s.scene === 'Level' && s.step !== '', 60000);
}

// A phone-sized browser with a profile of its own, closed before its profile is removed (it
// writes there until it has closed). Null when chromium cannot start: the test is skipped.
async function launchPhone(t, name, options = {}) {
    const executablePath = findChromium();
    const profile = mkdtempSync(join(tmpdir(), `kesto-web-${name}-`));
    let context;
    t.after(async () => {
        if (context) await context.close();
        rmSync(profile, { recursive: true, force: true });
    });
    try {
        if (!executablePath) throw new Error('no chromium on PATH and no $CHROMIUM');
        context = await chromium.launchPersistentContext(profile, {
            executablePath, headless: true, args: chromiumFlags, viewport: { width: phone.width, height: phone.height },
            deviceScaleFactor: phone.deviceScaleFactor, hasTouch: true, isMobile: true, timeout: 60000, ...options,
        });
    } catch (e) {
        const reason = String(e.message || e).split('\n')[0];
        console.log(`Browser test skipped: chromium cannot start (${reason})`);
        t.skip(`chromium cannot start: ${reason}`);
        return null;
    }
    return context;
}

test('plays the first level on a phone and keeps the progress over a reload', { timeout: 15 * 60 * 1000 }, async (t) => {
    const context = await launchPhone(t, 'profile');
    if (!context) return;

    statSync(buildDir);   // a missing build is a failure, not a skip
    const server = await serve();
    t.after(() => server.stop());
    rmSync(shotsDir, { recursive: true, force: true });
    mkdirSync(shotsDir, { recursive: true });
    let shot = 0;
    const page = context.pages()[0] || (await context.newPage());
    const began = Date.now();
    const snap = async (name) => {
        const frames = await page.evaluate(() => document.getElementById('canvas')?.dataset.frames ?? '?');
        console.log(`${((Date.now() - began) / 1000).toFixed(1).padStart(6)} s  ${name} (frame ${frames})`);
        await page.screenshot({ path: join(shotsDir, `${String(++shot).padStart(2, '0')}-${name}.png`) });
    };
    const problems = [];
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
        // Failed loads are told by the response below, with their address.
        if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) problems.push(`console: ${m.text()}`);
    });
    page.on('response', (r) => {
        if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) problems.push(`${r.status()} for ${r.url()}`);
    });

    // The moment the first hub frame is on show, from the start of the navigation.
    await page.addInitScript(() => {
        new MutationObserver(() => {
            const c = document.getElementById('canvas');
            if (c && c.dataset.scene === 'Hub' && !window.__kestoFirstHub) window.__kestoFirstHub = performance.now();
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-scene'] });
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await waitFor(page, 'the hub', (s) => s.scene === 'Hub', 180000);
    const firstHubMs = await page.evaluate(() => window.__kestoFirstHub);
    await settle(page, 1.5);
    await snap('hub');

    // An installable app: a manifest with its icons, and a service worker that keeps the game.
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        if (!link) return null;
        const m = await (await fetch(link.href)).json();
        const icons = await Promise.all(m.icons.map(async (i) => ({ ...i, ok: (await fetch(new URL(i.src, link.href))).ok })));
        return { ...m, icons };
    });
    assert.ok(manifest, 'the page links a manifest');
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512' && i.ok) && manifest.icons.some((i) => i.sizes === '192x192' && i.ok),
              `the manifest's icons: ${JSON.stringify(manifest.icons)}`);
    const kept = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        for (let i = 0; i < 600 && registration.active.state !== 'activated'; ++i) await new Promise((r) => setTimeout(r, 100));
        return { state: registration.active.state, caches: await caches.keys() };
    });
    assert.equal(kept.state, 'activated', 'the service worker runs');
    assert.equal(kept.caches.length, 1, `one build kept: ${kept.caches}`);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'the browser can install the game');

    const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    // The game fills the phone's screen.
    assert.ok(Math.abs(box.width - phone.width) <= 1 && Math.abs(box.height - phone.height) <= 1, `canvas ${JSON.stringify(box)}`);
    const finger = new Finger(page, cdp, box);

    // The daily bonus greets a new player, so back belongs to the game: the browser's back
    // button closes the popup, and the page stays on the hub with no history entry held.
    const holdsBack = () => page.evaluate(() => document.getElementById('canvas')?.dataset.back === '1');
    assert.ok(await holdsBack(), 'with a popup open the page holds a history entry for back');
    await page.goBack({ waitUntil: 'commit' });
    const until = Date.now() + 30000;
    while ((await holdsBack()) && Date.now() < until) await sleep(100);
    assert.ok(!(await holdsBack()), 'the back button closed the popup');
    assert.equal((await seen(page)).scene, 'Hub', 'back closed the popup and left the page where it was');
    await settle(page, 1);
    await snap('hub-after-back');

    const level = await startLevel(page, finger);
    assert.equal(level.level, '1', 'a new player starts at level 1');
    await snap('level');

    // Inside a level back belongs to the game: the browser's back button opens the pause and
    // the page stays; back again goes on. The pause button on the screen opens it too.
    const address = page.url();
    assert.ok(await holdsBack(), 'in a level the page holds a history entry for back');
    await page.goBack({ waitUntil: 'commit' });
    await waitFor(page, 'the pause', (s) => s.paused, 30000);
    assert.equal(page.url(), address, 'back did not leave the game');
    await settle(page, 0.5);
    await snap('pause-after-back');
    assert.ok(await holdsBack(), 'the pause holds back for itself');
    await page.goBack({ waitUntil: 'commit' });
    await waitFor(page, 'the level going on', (s) => s.scene === 'Level' && !s.paused, 30000);
    assert.equal(page.url(), address);
    await finger.tap(...pauseButton(box));
    await waitFor(page, 'the pause from its button', (s) => s.paused, 30000);
    await finger.tap(...pauseGoOn(box));
    await waitFor(page, 'the level going on', (s) => s.scene === 'Level' && !s.paused, 30000);
    assert.ok(await holdsBack(), 'back still pauses');

    // Draw: hold the marker down until the outline is traced.
    await finger.press(...at.frame);
    await settle(page, 1.5);
    await snap('draw');
    await whileShowing(page, 'step', 'Draw', 180000, () => sleep(250));
    await finger.release();

    // Tuft: pick the yarn, then hold the gun on the cloth.
    await waitFor(page, 'the tuft step', (s) => s.step === 'Tuft', 30000);
    await sleep(800);
    await snap('tuft-yarn');
    let tufting = 0;
    await whileShowing(page, 'step', 'Tuft', 300000, async () => {
        await finger.tap(...at.yarn);
        await sleep(500);
        await finger.press(...at.frame);
        for (let i = 0; i < 20 && (await seen(page)).step === 'Tuft'; ++i) await sleep(250);
        if (++tufting === 2) await snap('tuft');
        await finger.release();
        if (tufting === 2 && (await seen(page)).step === 'Tuft') await loseTheGraphics();
    });

    // The browser takes the graphics away mid-tuft and gives them back: the game holds still
    // meanwhile and goes on in the same step, with the yarn it laid on show again.
    async function loseTheGraphics() {
        // Long enough after the release for the whole-frame camera and the hint to have come
        // back; the hint's hand still moves, so the frame after the restore is the next one.
        await settle(page, 3);
        const before = await page.screenshot();
        const step = (await seen(page)).shown;
        await page.evaluate(() => {
            window.__kestoLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
            window.__kestoLoseContext.loseContext();
        });
        await page.waitForFunction(() => getComputedStyle(document.getElementById('graphics')).display !== 'none');
        await sleep(300);
        assert.equal(await framesIn(page, 1000), 0, 'no frames while the graphics are gone');
        await snap('graphics-lost');
        await page.evaluate(() => window.__kestoLoseContext.restoreContext());
        await page.waitForFunction(() => getComputedStyle(document.getElementById('graphics')).display === 'none');
        await waitForFrame(page, await framesDrawn(page));
        const after = await page.screenshot();
        await snap('graphics-restored');
        assert.equal((await seen(page)).shown, step, 'the game went on in the same step');
        const cloth = { left: 0.1, right: 0.9, bottom: 0.3, top: 0.7 };
        const changed = await differingShare(page, before, after, cloth);
        console.log(`after the graphics came back, ${(100 * changed).toFixed(1)} % of the cloth looks different`);
        assert.ok(changed < 0.05, `the frame after the restore shows the cloth as it was (${(100 * changed).toFixed(1)} % differs)`);
    }

    // Glue: put the finger on the brush and rub the cloth.
    await waitFor(page, 'the glue step', (s) => s.step === 'Glue', 30000);
    await settle(page, 1.5);
    await snap('glue');
    let passes = 0;
    await whileShowing(page, 'step', 'Glue', 300000, async () => {
        await finger.press(...at.glueBrush);
        await sleep(300);
        await rub(finger, glueArea, async () => (await seen(page)).step === 'Glue');
        if (++passes === 1) await snap('glue-rubbed');
        await finger.release();
        await sleep(300);
    });

    // Cut: a tap on the frame cuts the rug out.
    await waitFor(page, 'the cut step', (s) => s.step === 'Cut', 30000);
    await settle(page, 1.5);
    await snap('cut');
    await whileShowing(page, 'step', 'Cut', 120000, async () => {
        await finger.tap(...at.frame);
        await sleep(1200);
    });

    // Shave: put the finger on the shaver and rub the rug.
    await waitFor(page, 'the shave step', (s) => s.step === 'Shave', 30000);
    await settle(page, 1.5);
    await snap('shave');
    passes = 0;
    await whileShowing(page, 'step', 'Shave', 300000, async () => {
        await finger.press(...at.shaver);
        await sleep(300);
        await rub(finger, rugArea, async () => (await seen(page)).step === 'Shave');
        if (++passes === 1) await snap('shave-rubbed');
        await finger.release();
        await sleep(300);
    });

    await waitFor(page, 'the result', (s) => s.scene === 'Result', 60000);
    await settle(page, 2.5);
    await snap('result');

    // Back to the hub from the result, as a player would, then reload the page.
    await whileShowing(page, 'scene', 'Result', 60000, async () => {
        await finger.tap(...at.resultClose);
        await sleep(1200);
        if ((await seen(page)).scene !== 'Result') return;
        await finger.tap(...at.leave);
        await sleep(1200);
    });
    await waitFor(page, 'the hub again', (s) => s.scene === 'Hub', 60000);
    await sleep(1000);
    await snap('hub-after');

    // A reload with no network starts the kept game afresh from the browser's storage: the
    // start button now opens the second level.
    await context.setOffline(true);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the hub after the reload offline', (s) => s.scene === 'Hub', 180000);
    await settle(page, 1.5);
    await snap('hub-reloaded-offline');
    await context.setOffline(false);

    // Once more on a phone with a notch and a home bar: the HUD keeps clear of both (see the
    // screenshots), and the start button, which sits on the safe area's lower edge, moved up.
    await page.goto(`${server.url}?insets=${phoneInsets.top},0,${phoneInsets.bottom},0`, { waitUntil: 'load' });
    await waitFor(page, 'the hub with a notch', (s) => s.scene === 'Hub', 180000);
    await settle(page, 1.5);
    await snap('hub-notch');
    const next = await startLevel(page, finger, phoneInsets.bottom / box.height);
    await sleep(1000);
    await snap('level-2-notch');
    assert.equal(next.level, '2', 'the progress is kept over a reload');

    // The phone turned on its side: a word to turn it back over the game, which holds still.
    await page.setViewportSize({ width: phone.height, height: phone.width });
    await sleep(500);
    assert.ok(await shown(page, 'turn'), 'a turned phone shows the turn screen');
    assert.equal(await framesIn(page, 1000), 0, 'the game holds still while the phone is turned');
    await snap('landscape');
    await page.setViewportSize({ width: phone.width, height: phone.height });
    await sleep(500);
    assert.ok(!(await shown(page, 'turn')), 'upright again, the turn screen goes');
    assert.ok((await framesIn(page, 1000)) > 0, 'and the game goes on');

    const sizes = pageSize();
    console.log(`page: wasm ${mib(sizes.wasm || 0)}, data ${mib(sizes.data || 0)}, js ${mib(sizes.js || 0)}, html ${mib(sizes.html || 0)}`);
    console.log(`first hub frame: ${(firstHubMs / 1000).toFixed(2)} s after the navigation started`);
    console.log(`screenshots: ${shotsDir}`);
    assert.deepEqual(problems, [], 'the page reported errors');
});

// Two tabs of one browser: the second waits and offers "Play here"; taking over stops the first
// one, which writes the storage first and never again (its copy is older from then on); a tab
// that waits starts by itself when the playing one closes.
test('a second tab takes the game over, and a waiting tab starts when the playing one closes', { timeout: 5 * 60 * 1000 }, async (t) => {
    const context = await launchPhone(t, 'tabs', { deviceScaleFactor: 1 });
    if (!context) return;
    const server = await serve();
    t.after(() => server.stop());
    const problems = [];
    const open = async () => {
        const page = await context.newPage();
        page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
        await page.goto(server.url, { waitUntil: 'load' });
        return page;
    };
    // Counts the page's writes to the browser storage from now on.
    const countWrites = (page) => page.evaluate(() => {
        window.__kestoWrites = 0;
        const write = FS.syncfs;
        FS.syncfs = function (populate, done) {
            if (!populate) ++window.__kestoWrites;
            return write.call(this, populate, done);
        };
    });
    const writes = (page) => page.evaluate(() => window.__kestoWrites);

    const first = await open();
    await waitFor(first, 'the hub in the first tab', (s) => s.scene === 'Hub', 180000);
    const second = await open();
    await second.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
    assert.equal((await seen(second)).scene, 'Loading', 'the second tab waits');
    await countWrites(first);
    await second.click('#play-here');
    await waitFor(second, 'the hub in the second tab', (s) => s.scene === 'Hub', 180000);
    assert.ok(await shown(first, 'elsewhere'), 'the first tab says where the game went');
    const handedOver = await writes(first);
    assert.ok(handedOver >= 1, 'the first tab wrote its progress before handing over');
    // Hidden or closed later, the first tab must not write its older copy over the second's.
    await first.evaluate(() => {
        document.dispatchEvent(new Event('visibilitychange'));
        window.dispatchEvent(new Event('pagehide'));
    });
    await sleep(500);
    assert.equal(await writes(first), handedOver, 'the first tab never writes again');
    await first.close();

    const third = await open();
    await third.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
    await second.close({ runBeforeUnload: true });
    await waitFor(third, 'the waiting tab to start', (s) => s.scene === 'Hub', 180000);
    assert.deepEqual(problems, []);
});

// A first visit on a slow or broken network: the level's own files come after the hub, so a
// start tapped before they are there waits where the player sees it, says so when the fetch
// fails, tries again on the button and then plays. A reload in the level comes back straight
// into its step, waiting for the level's files first. The level's package is held back by the
// test until it lets it go, so no timing of the machine decides what is seen.
test('a first visit waits visibly for the level, tries again after a failed fetch, and a reload resumes in the step',
     { timeout: 6 * 60 * 1000 }, async (t) => {
    // No service worker: every fetch of the page goes through the test's hands.
    const context = await launchPhone(t, 'wait', { deviceScaleFactor: 1, serviceWorkers: 'block' });
    if (!context) return;
    statSync(buildDir);
    const server = await serve();
    t.after(() => server.stop());

    // The first level's package: the first fetch fails, later ones wait for release().
    let failNext = true, release = null, held = null;
    const holdBack = () => { held = new Promise((r) => { release = r; }); };
    holdBack();
    await context.route(/\/level-L01\.[0-9a-f]{12}\.data$/, async (route) => {
        if (failNext) {
            failNext = false;
            await route.abort('internetdisconnected');
            return;
        }
        await held;
        await route.continue();
    });

    const page = context.pages()[0] || (await context.newPage());
    const problems = [];
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
        if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) problems.push(`console: ${m.text()}`);
    });
    // Every scene the page shows, from the start of each navigation.
    await page.addInitScript(() => {
        window.__kestoScenes = [];
        new MutationObserver(() => {
            const scene = document.getElementById('canvas')?.dataset.scene;
            if (scene && window.__kestoScenes[window.__kestoScenes.length - 1] !== scene) window.__kestoScenes.push(scene);
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-scene'] });
    });
    let shot = 0;
    const snap = (name) => page.screenshot({ path: join(shotsDir, `wait-${String(++shot).padStart(2, '0')}-${name}.png`) });
    mkdirSync(shotsDir, { recursive: true });
    const waits = () => page.evaluate(() => document.getElementById('canvas').dataset.waits || '');
    const panel = () => page.evaluate(() => {
        const shownNow = (id) => getComputedStyle(document.getElementById(id)).display !== 'none';
        return { shown: shownNow('level-wait'), text: document.getElementById('level-wait-text').textContent,
                 progress: shownNow('level-wait-progress'), retry: shownNow('level-wait-retry') };
    });

    await page.goto(server.url, { waitUntil: 'load' });
    await waitFor(page, 'the hub', (s) => s.scene === 'Hub', 180000);
    const cdp = await context.newCDPSession(page);
    const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    const finger = new Finger(page, cdp, box);

    // Start, with the daily bonus closed first: the game waits for the level's files.
    for (const until = Date.now() + 60000; !(await waits());) {
        if (Date.now() > until) throw new Error('the start never asked for the level');
        await finger.tap(...at.popupClose);
        await sleep(1000);
        if (!(await waits())) await finger.tap(...at.start);
        await sleep(1000);
    }
    assert.equal(await waits(), 'L01');
    await page.waitForFunction(() => getComputedStyle(document.getElementById('level-wait-retry')).display !== 'none',
                               null, { timeout: 60000 });
    let seenNow = await panel();
    assert.ok(seenNow.shown && /could not be loaded/.test(seenNow.text), `the failed fetch is told: ${JSON.stringify(seenNow)}`);
    assert.equal((await seen(page)).scene, 'Hub', 'the hub stays while the level is missing');
    assert.ok((await framesIn(page, 1000)) > 0, 'the game goes on meanwhile');
    await snap('failed');

    await page.tap('#level-wait-retry');
    await page.waitForFunction(() => getComputedStyle(document.getElementById('level-wait-retry')).display === 'none');
    seenNow = await panel();
    assert.ok(seenNow.shown && seenNow.progress && /Loading/.test(seenNow.text), `the wait is shown: ${JSON.stringify(seenNow)}`);
    await sleep(500);
    assert.equal((await seen(page)).scene, 'Hub', 'still waiting for the held package');
    await snap('loading');
    release();
    const level = await waitFor(page, 'the level once its files are in', (s) => s.scene === 'Level' && s.step === 'Draw', 120000);
    assert.equal(level.level, '1');
    assert.ok(!(await panel()).shown, 'the wait is over');
    assert.equal(await waits(), '');

    // A reload in the level: straight back into the draw step, never through the hub, with the
    // wait on show until the level's files are in again.
    holdBack();
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the game to start again', (s) => s.scene !== 'Loading', 180000);
    await page.waitForFunction(() => document.getElementById('canvas').dataset.waits === 'L01', null, { timeout: 60000 });
    assert.ok((await panel()).shown, 'the resume waits visibly');
    await snap('resume-waiting');
    release();
    const resumed = await waitFor(page, 'the level again', (s) => s.scene === 'Level' && s.step !== '', 120000);
    assert.equal(resumed.shown, 'Level 1 · Draw', 'the reload resumed in the step');
    const scenes = await page.evaluate(() => window.__kestoScenes);
    assert.ok(!scenes.includes('Hub'), `the reload went straight into the level: ${scenes.join(' > ')}`);
    await snap('resumed');
    assert.deepEqual(problems, []);
});
