// Where the web edition's tests find what they run, in one place:
//   KT_NATIVE     the native build folder (default build/, the folder
//                 scripts/test and scripts/test-web build): channel, bend,
//                 plot-report, class-kit, and the recorders of native runs
//                 and screens
//   KT_SITE       the built site (default build-web/site, scripts/build-web)
//   KT_WEB_BUILD  the em++ build folder (default build-web/programs)
//   KT_WEB_BENCH  the em++ build of the computations' timing (default
//                 build-web/bench, bench/web/CMakeLists.txt)
'use strict';
const path = require('node:path');

const TOP = path.resolve(__dirname, '../..');
const NATIVE = path.resolve(process.env.KT_NATIVE || path.join(TOP, 'build'));
const SITE = path.resolve(process.env.KT_SITE || path.join(TOP, 'build-web/site'));
const WEB_BUILD = path.resolve(process.env.KT_WEB_BUILD || path.join(TOP, 'build-web/programs'));
const WEB_BENCH = path.resolve(process.env.KT_WEB_BENCH || path.join(TOP, 'build-web/bench'));

// Each native program the tests run, where the native build puts it.
const IN_NATIVE = {
  channel: 'channel',
  bend: 'bend',
  'plot-report': 'plot-report',
  'class-kit': 'class-kit',
  pty_record: 'tests/web/pty_record',
  native_screen: 'tests/web/native_screen',
  compute_twin: 'bench/compute_twin'
};

function nativeProgram(name) {
  if (!IN_NATIVE[name]) throw new Error('no native program ' + name);
  return path.join(NATIVE, IN_NATIVE[name]);
}

// The environment of a native program (plot-report, class-kit) speaking
// lang, 'pl' or 'en', as the page it is compared with speaks it: the
// language of the messages named by LC_MESSAGES alone.
function nativeEnv(lang) {
  const env = { ...process.env };
  for (const name of ['LC_ALL', 'LC_MESSAGES', 'LANG', 'LANGUAGE']) delete env[name];
  env.LC_MESSAGES = lang === 'pl' ? 'pl_PL.UTF-8' : 'C.UTF-8';
  return env;
}

module.exports = { TOP, NATIVE, SITE, WEB_BUILD, WEB_BENCH, nativeProgram, nativeEnv };
