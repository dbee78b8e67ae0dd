// Serves the browser build to this machine only: node scripts/serve-web.mjs [folder] [port].
// Port 0 picks a free one; the first line printed is always "Open http://127.0.0.1:PORT/PAGE".
// A file named by its content's hash (index.0123456789ab.wasm) is kept by the browser for a
// year; any other is asked again each time and answered "not modified" by its strong tag.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { createReadStream, existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] ?? process.env.PORT ?? 8080);
const host = '127.0.0.1';

if (!existsSync(root) || !statSync(root).isDirectory()) {
    console.error(`No ${root}: build it first with make web`);
    process.exit(1);
}

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.webmanifest': 'application/manifest+json',
};

// The page to open: index.html, else the one page the build made.
function pageName() {
    if (existsSync(join(root, 'index.html'))) return '';
    const pages = readdirSync(root).filter((f) => f.endsWith('.html'));
    return pages.length ? pages[0] : '';
}

// Maps a request path inside root, or null for anything that would leave it.
function fileFor(urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath);
    } catch {
        return null;
    }
    if (decoded.includes('\0')) return null;
    const file = resolve(root, '.' + (decoded.endsWith('/') ? decoded + 'index.html' : decoded));
    if (file !== root && !file.startsWith(root + sep)) return null;
    return file;
}

const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;

// The packed copy of a file to send, by what the browser accepts: [path, encoding] or null.
function packedFor(file, accepted) {
    const takes = (name) => accepted.split(',').some((part) => {
        const [coding, ...params] = part.trim().split(';');
        return coding.trim() === name && !params.some((p) => /^\s*q\s*=\s*0(\.0*)?\s*$/.test(p));
    });
    for (const [ext, coding] of [['br', 'br'], ['gz', 'gzip']]) {
        const packed = `${file}.${ext}`;
        if (takes(coding) && existsSync(packed)) return [packed, coding];
    }
    return null;
}

// A strong tag from the file's bytes, made again only when the file changed.
const tags = new Map();
function tagOf(file, stat) {
    const key = `${stat.size}:${stat.mtimeMs}`;
    const known = tags.get(file);
    if (known && known.key === key) return known.tag;
    const tag = `"${createHash('sha256').update(readFileSync(file)).digest('hex').slice(0, 32)}"`;
    tags.set(file, { key, tag });
    return tag;
}

const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
    }
    const path = new URL(req.url, `http://${host}`).pathname;
    const file = fileFor(path);
    let stat = null;
    try {
        stat = file && statSync(file);
    } catch {
        stat = null;
    }
    if (!stat || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
        return;
    }
    const type = types[extname(file).toLowerCase()] || 'application/octet-stream';
    const packed = packedFor(file, req.headers['accept-encoding'] || '');
    let sent = file;
    if (packed) {
        sent = packed[0];
        stat = statSync(sent);
    }
    const tag = tagOf(sent, stat);
    const headers = {
        'Content-Type': type,
        Vary: 'Accept-Encoding',
        ...(packed ? { 'Content-Encoding': packed[1] } : {}),
        // The page and its service worker are asked again every time, so a new build is seen.
        'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: tag,
        'X-Content-Type-Options': 'nosniff',
    };
    const asked = req.headers['if-none-match'];
    if (asked && asked.split(',').some((t) => t.trim() === tag)) {
        res.writeHead(304, headers).end();
        return;
    }
    res.writeHead(200, { ...headers, 'Content-Length': stat.size });
    if (req.method === 'HEAD') {
        res.end();
        return;
    }
    createReadStream(sent).pipe(res);
});

server.on('error', (e) => {
    console.error(`Cannot serve on ${host}:${port}: ${e.message}`);
    process.exit(1);
});
server.listen(port, host, () => {
    console.log(`Open http://${host}:${server.address().port}/${pageName()}`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
