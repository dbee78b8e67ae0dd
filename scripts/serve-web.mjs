// Serves the browser build to this machine only: node scripts/serve-web.mjs [folder] [port].
// Port 0 picks a free one; the first line printed is always "Open http://127.0.0.1:PORT/PAGE".
import { createServer } from 'node:http';
import { createReadStream, existsSync, readdirSync, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || 'build-web');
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
    res.writeHead(200, {
        'Content-Type': types[extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': stat.size,
        // A rebuilt game is picked up by a plain reload.
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
    });
    if (req.method === 'HEAD') {
        res.end();
        return;
    }
    createReadStream(file).pipe(res);
});

server.on('error', (e) => {
    console.error(`Cannot serve on ${host}:${port}: ${e.message}`);
    process.exit(1);
});
server.listen(port, host, () => {
    console.log(`Open http://${host}:${server.address().port}/${pageName()}`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
