// The glue between a program of the web edition and its page (or a test
// under node).  The page creates one module per run:
//
//   const m = await createChannel({ktOutput, ktSize, ktReportClosed, ktExit});
//   m.ktInput("350\r");
//
// ktOutput(bytes)             every byte for the terminal, in order: the
//                             console's screen and standard output (the
//                             fatal message; channel's sections without a
//                             report name); standard error too.
// ktSize() -> {cols, rows}    the page's terminal (80 x 25 when absent).
// ktReportClosed(name, bytes) the report's whole bytes (code page 852, CR LF)
//                             each time a section is closed, and empty once
//                             right after the report is created.
// ktExit(status)              the run ended: 0 after k, the fatal code, 255
//                             after the break key.
// m.ktInput(bytes | string)   keys as a terminal sends them (a string is
//                             taken as UTF-8).  Byte 3 (Ctrl-C) is the
//                             break key.
// ktWaiting(timeoutMs)        optional: called each time the program starts
//                             to wait for a key with none queued; timeoutMs
//                             is -1 for a wait without end, 50 for the wait
//                             after a lone Esc (tests feed their next keys
//                             at a wait without end).
//
// The report lives in the in-memory file system, in the program's working
// directory /student; its name is the one the student typed.

var ktKeys = [];          // key bytes not yet read
// At most as many as a terminal's input queue holds; what comes beyond them
// (a huge paste) is dropped, so that no input can take unbounded memory.
var KT_KEYS_MAX = 4096;
var ktBreak = false;      // Ctrl-C arrived
var ktWake = null;        // ends the current wait for a key or a pause
var ktEnded = false;
var ktWorkDir = '/student';

function ktCall(name) {
  var f = Module[name];
  if (typeof f === 'function') return f.apply(null, Array.prototype.slice.call(arguments, 1));
  return undefined;
}

function ktWriteOut(bytes) {
  if (bytes.length > 0) ktCall('ktOutput', bytes);
}

function ktTerminalSize() {
  var size = ktCall('ktSize');
  if (!size) return { cols: 80, rows: 25 };
  return { cols: size.cols | 0, rows: size.rows | 0 };
}

function ktBreakRaised() { return ktBreak; }

Module['ktInput'] = function (data) {
  if (ktEnded) return;
  var bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
  for (var i = 0; i < bytes.length; i++) {
    if (bytes[i] === 3) ktBreak = true;
    else if (ktKeys.length < KT_KEYS_MAX) ktKeys.push(bytes[i] & 0xFF);
  }
  if (ktWake) ktWake();
};

// The answers of a read are the terminal's own (console/terminal_web.cpp
// hands them in): breakResult once the break key came, else the oldest
// queued byte, else noneResult.
function ktTakeByte(noneResult, breakResult) {
  if (ktBreak) return breakResult;
  if (ktKeys.length > 0) return ktKeys.shift();
  return noneResult;
}

// True from the moment the program is suspended in a wait until it is woken.
var ktAsleep = false;

// Wakes a suspended program.  An end of the program during the resumed run
// (exit, _exit) comes back here as the exception that ends the run (after
// onExit): the run is over, not an error.
function ktResume(wakeUp, value) {
  ktAsleep = false;
  try {
    wakeUp(value);
  } catch (e) {
    if (!ktEnded) throw e;
  }
}

// Called with the queue empty and the break flag down: the program sleeps
// until a key, the break key or the end of timeoutMs (-1: none).
function ktWaitByte(timeoutMs, timeoutResult, breakResult) {
  return Asyncify.handleSleep(function (wakeUp) {
    var timer = null;
    ktAsleep = true;
    ktWake = function () {
      var b = ktTakeByte(timeoutResult, breakResult);
      if (b === timeoutResult) return;
      ktWake = null;
      if (timer !== null) clearTimeout(timer);
      ktResume(wakeUp, b);
    };
    if (timeoutMs > 0) {
      timer = setTimeout(function () {
        ktWake = null;
        ktResume(wakeUp, timeoutResult);
      }, timeoutMs);
    }
    ktCall('ktWaiting', timeoutMs);
  });
}

function ktWaitPause(ms) {
  return Asyncify.handleSleep(function (wakeUp) {
    ktAsleep = true;
    var timer = setTimeout(function () {
      ktWake = null;
      ktResume(wakeUp, 0);
    }, ms);
    ktWake = function () {
      if (!ktBreak) return;
      ktWake = null;
      clearTimeout(timer);
      ktResume(wakeUp, 0);
    };
  });
}

// Standard output and standard error: byte by byte to the terminal, in the
// order written (no line buffering).  Standard input is empty.
Module['stdin'] = function () { return null; };
Module['stdout'] = function (byte) { if (byte !== null) ktWriteOut(new Uint8Array([byte])); };
Module['stderr'] = Module['stdout'];

Module['onExit'] = function (status) {
  ktEnded = true;
  ktWake = null;
  ktCall('ktExit', status);
};
// The page lives on after the program: an exit ends the run, never the
// process (under node) or the page.
Module['quit'] = function (status, toThrow) { throw toThrow; };

// The report: each close of a file written in the working directory hands
// its whole bytes to the page (web/file_closed.cpp calls this with its path).
function ktReportName(path) {
  return path.indexOf(ktWorkDir + '/') === 0 ? path.substring(ktWorkDir.length + 1) : path;
}

function ktFileClosed(path) {
  ktCall('ktReportClosed', ktReportName(path), FS.readFile(path));
}

function ktMakeWorkDir() {
  FS.mkdir(ktWorkDir);
  FS.chdir(ktWorkDir);
}

// main runs in pieces: it returns to JavaScript at its first wait, where the
// runtime sees no end yet, and resumes at each key.  When a resumed main
// returns, with no new wait begun, the program has ended with its status.
//
// Emscripten offers no hook for that end: the one place that sees main's
// status is its Asyncify.doRewind, wrapped here, which then ends the run
// through the runtime's exit as a main returning at once would.  Both are
// Emscripten's inside, written for Debian's Emscripten 3.1.6;
// web/CMakeLists.txt refuses any other version.  Everything else here is
// documented: the Module hooks, Asyncify.handleSleep, FS.mkdir, FS.chdir
// and FS.readFile.
function ktWatchMain() {
  var doRewind = Asyncify.doRewind;
  Asyncify.doRewind = function (ptr) {
    var status = doRewind(ptr);
    if (!ktAsleep && !ktEnded) exit(status);
    return status;
  };
}

if (!Module['preRun']) Module['preRun'] = [];
else if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(ktMakeWorkDir, ktWatchMain);
