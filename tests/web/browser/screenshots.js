// The web edition's pictures in docs/ (scripts/screenshots): the page in
// headless chromium, each program typed through its key script as in the
// browser test, photographed at one of the script's shots once the drawing
// is shown.
//
//   node screenshots.js [OUT_DIR]      (default: docs/ of the tree)
'use strict';
const path = require('path');
const { serve, launch } = require('../../../bench/web/chromium');
const { TOP, SITE } = require('../paths.js');
const { drawingShown, play } = require('./page.js');

const OUT = path.resolve(process.argv[2] || path.join(TOP, 'docs'));

// Each picture: the program, the shot of its key script, the file.
const PICTURES = [
  { program: 'channel', shot: 'results', file: 'web-channel.png' },
  { program: 'bend', shot: 'parts', file: 'web-bend.png' }
];

async function main() {
  const { server, origin } = await serve(SITE);
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1500, height: 1050 });
    for (const { program, shot, file } of PICTURES) {
      let taken = false;
      await play(page, origin, program, async (name) => {
        if (name !== shot) return;
        await drawingShown(page);
        await page.screenshot({ path: path.join(OUT, file), fullPage: true });
        taken = true;
      });
      if (!taken) throw new Error(program + '.keys has no shot ' + shot);
      console.log(path.join(OUT, file));
    }
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
