// Makes the site that is served from the browser build: every file but the page and its
// service worker named by its content's hash, so a browser may keep it for good and a new build
// can never be mixed with an old one.
//   node scripts/publish-web.mjs BUILD ICONS SITE
// BUILD holds index.html/.js/.wasm/.data, and music.js/.data, effects.js/.data and
// level-<folder>.js/.data (fetched after the first frame),
// ICONS the page's icons; SITE is made afresh.
import { createHash } from 'node:crypto';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [build, icons, site] = process.argv.slice(2).map((p) => resolve(p));
if (!site) {
    console.error('usage: node scripts/publish-web.mjs BUILD ICONS SITE');
    process.exit(2);
}
const web = resolve(dirname(fileURLToPath(import.meta.url)), '../web');

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const hashedName = (name, bytes) => {
    const ext = extname(name);
    return `${basename(name, ext)}.${hashOf(bytes)}${ext}`;
};

// name -> {bytes, served}: what the page refers to, and what it is served as.
const files = new Map();
const add = (name, bytes) => files.set(name, { bytes, served: hashedName(name, bytes) });
// Each level's own files are a package of their own too (level-L01.js/.data).
const levelPackages = readdirSync(build).filter((f) => /^level-[A-Za-z0-9_-]+\.js$/.test(f)).sort();
for (const name of ['index.js', 'index.wasm', 'index.data', 'music.js', 'music.data', 'effects.js', 'effects.data',
                    ...levelPackages.flatMap((js) => [js, js.replace(/\.js$/, '.data')])])
    add(name, readFileSync(join(build, name)));
for (const name of readdirSync(icons).filter((f) => f.endsWith('.png')).sort()) add(name, readFileSync(join(icons, name)));

// Every quoted mention of a known file takes its served name.
function rename(text) {
    for (const [name, f] of files) {
        const escaped = name.replace(/[.]/g, '\\.');
        text = text.replace(new RegExp(`(["'/])${escaped}(["'])`, 'g'), `$1${f.served}$2`);
    }
    return text;
}

const manifest = rename(readFileSync(join(web, 'manifest.webmanifest'), 'utf8'));
const served = new Set([...files.values()].map((f) => f.served));
for (const icon of JSON.parse(manifest).icons)
    if (!served.has(icon.src)) throw new Error(`the manifest names ${icon.src}, which the build has not made`);
add('manifest.webmanifest', Buffer.from(manifest));

// The build's version names its cache: it changes with any file.
const version = hashOf([...files.values()].map((f) => f.served).join('\n'));
const located = Object.fromEntries([...files.keys()].filter((n) => n.endsWith('.wasm') || n.endsWith('.data'))
    .map((n) => [n, files.get(n).served]));
let page = rename(readFileSync(join(build, 'index.html'), 'utf8'));
const marker = '<!-- kesto-build -->';
if (!page.includes(marker)) throw new Error(`index.html has no ${marker}`);
// What the page fetches after the hub's first frame: the music, the level scene's effects,
// and each level's package by the level's folder name.
const later = { music: files.get('music.js').served, effects: files.get('effects.js').served };
for (const js of levelPackages) later[js.slice('level-'.length, -'.js'.length)] = files.get(js).served;
// Their sizes as fetched (unpacked), for the progress the page shows while the player waits.
const sizes = Object.fromEntries(Object.keys(located).filter((n) => n.endsWith('.data')).map((n) => [n, files.get(n).bytes.length]));
page = page.replace(marker, `<script>window.kestoBuild = ${JSON.stringify({ version, files: located, later, sizes })};</script>`);

const worker = readFileSync(join(web, 'sw.js'), 'utf8')
    .replace('__KESTO_VERSION__', version)
    .replace('__KESTO_FILES__', JSON.stringify([...files.values()].map((f) => f.served)));

// Made beside the old site, then put in its place.
const next = `${site}.next`;
rmSync(next, { recursive: true, force: true });
mkdirSync(next, { recursive: true });
// Each file also packed for the wire, where that saves a tenth or more: the server sends the
// smallest the browser takes.
for (const f of files.values()) {
    writeFileSync(join(next, f.served), f.bytes);
    const packed = {
        br: brotliCompressSync(f.bytes, { params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: f.bytes.length } }),
        gz: gzipSync(f.bytes, { level: 9 }),
    };
    for (const [ext, bytes] of Object.entries(packed))
        if (bytes.length < 0.9 * f.bytes.length) writeFileSync(join(next, `${f.served}.${ext}`), bytes);
}
writeFileSync(join(next, 'index.html'), page);
writeFileSync(join(next, 'sw.js'), worker);
rmSync(site, { recursive: true, force: true });
renameSync(next, site);
console.log(`site ${version}: ${files.size + 2} files in ${site}`);
