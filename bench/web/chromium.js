// Debian's chromium in headless mode through puppeteer-core, the site
// served on 127.0.0.1 by a small server of the test's own, and the
// browser's downloads: the pieces the browser benchmark and the browser
// tests share (the tests take them from here: tests stand above the
// benchmarks).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const TOP = path.resolve(__dirname, '../..');
process.env.PUPPETEER_SKIP_DOWNLOAD = '1';
const puppeteer = require(path.join(TOP, 'web/node_modules/puppeteer-core'));

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.svg': 'image/svg+xml'
};

// Serves the files of root on 127.0.0.1 at a free port, and those of the
// folders in mounts under their prefixes ({ '/bench/': folder }); resolves
// to { server, origin }.  headers go with every file.
function serve(root, mounts = {}, headers = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let base = root, rest = url.pathname;
    for (const [prefix, folder] of Object.entries(mounts)) {
      if (rest.startsWith(prefix)) { base = folder; rest = rest.slice(prefix.length - 1); }
    }
    let file = path.normalize(path.join(base, decodeURIComponent(rest)));
    if (!file.startsWith(base)) { res.writeHead(403); res.end(); return; }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'cache-control': 'no-store', ...headers });
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, origin: 'http://127.0.0.1:' + server.address().port });
    });
  });
}

// A headless chromium with a fresh profile; close() removes the profile.
// Its language is Polish (the students' page then speaks Polish, as for
// the class it is made for) unless lang names another.
async function launch({ lang = 'pl' } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
                '--lang=' + lang, '--accept-lang=' + lang];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // File names in UTF-8 whatever the caller's locale: under the POSIX one
  // chromium saves a download named with Polish letters as "download".
  const env = { ...process.env, LC_ALL: 'C.UTF-8', LANGUAGE: lang };
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, env });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
}

// The browser's downloads saved into a folder of the caller's own:
// download(page, selector) clicks a download link and waits for the file
// the browser saves, and gives its bytes and the name it was saved under;
// remove() takes the folder away.
async function saveDownloads(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-downloads-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  return {
    dir,
    async download(page, selector) {
      for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f), { force: true });
      await page.click(selector);
      const end = Date.now() + 30000;
      for (;;) {
        const files = fs.readdirSync(dir);
        if (files.length === 1 && !files[0].endsWith('.crdownload')) {
          await sleep(50);  // the file is renamed when complete; let its writing end
          return { name: files[0], bytes: fs.readFileSync(path.join(dir, files[0])) };
        }
        if (Date.now() > end) throw new Error('no download from ' + selector + ': ' + files.join(' '));
        await sleep(25);
      }
    },
    remove() {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  };
}

module.exports = { TOP, serve, launch, saveDownloads };
