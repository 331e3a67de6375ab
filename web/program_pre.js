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
// ktReportClosed(name, bytes, from)
//                             each time a section of the report is closed:
//                             the bytes (code page 852, CR LF) new since the
//                             close before, from their place in the file.
//                             Once right after the report is created with
//                             none; from is 0 for a new or emptied file, and
//                             otherwise where the bytes handed before end.
//                             name is the report's name as typed, as text.
// ktReportUnkept(name, onScreen)
//                             optional: the report is no file of the page
//                             (an empty name in channel, a device such as
//                             /dev/tty); onScreen when its bytes go to the
//                             terminal, as natively.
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
// directory /student; its name is the one the student typed (the programs'
// code page 852 made text, web/file_closed.cpp).
//
// A long stretch of the program without a wait for a key (a pasted session)
// gives the page a turn every KT_SLICE_MS at the next closed section, so
// that it draws and takes the break key meanwhile.

var ktKeys = [];          // key bytes not yet read
// At most as many as a terminal's input queue holds; what comes beyond them
// (a huge paste) is dropped, so that no input can take unbounded memory.
var KT_KEYS_MAX = 4096;
var ktBreak = false;      // Ctrl-C arrived
var ktWake = null;        // ends the current wait for a key or a pause
var ktEnded = false;
var ktWorkDir = '/student';
var KT_SLICE_MS = 25;
var ktRunningSince = 0;   // when the program last started or woke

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
  ktRunningSince = performance.now();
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

// The page's turn in a long stretch of work: the program sleeps until the
// page's tasks waiting now have run.  A message to itself rather than a
// timer, which a hidden page would hold back for a second.
function ktPageDue() {
  return performance.now() - ktRunningSince >= KT_SLICE_MS;
}

var ktSoon = null;
function ktAfterPageTasks(f) {
  if (!ktSoon) {
    if (typeof setImmediate === 'function') {
      ktSoon = setImmediate;
    } else {
      var queue = [], channel = new MessageChannel();
      channel.port1.onmessage = function () { queue.shift()(); };
      ktSoon = function (g) { queue.push(g); channel.port2.postMessage(0); };
    }
  }
  ktSoon(f);
}

function ktLetPageRun() {
  return Asyncify.handleSleep(function (wakeUp) {
    ktAsleep = true;
    ktAfterPageTasks(function () { ktResume(wakeUp, 0); });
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

// The report: each close of a file written hands the page the bytes new
// since its close before (web/file_closed.cpp calls this with its path), so
// that the work of a close is that of its section alone.  Within a run the
// report only grows; a file that is new, another one under the name, or one
// emptied or shorter than before is handed from its start.
function ktReportName(path) {
  return path.indexOf(ktWorkDir + '/') === 0 ? path.substring(ktWorkDir.length + 1) : path;
}

var ktHanded = {};  // by file (inode): the bytes handed so far

function ktFileClosed(path) {
  var st = FS.stat(path);
  var from = ktHanded[st.ino] || 0;
  if (from > st.size) from = 0;
  var bytes = new Uint8Array(st.size - from);
  if (bytes.length > 0) {
    var stream = FS.open(path, 'r');
    try {
      FS.read(stream, bytes, 0, bytes.length, from);
    } finally {
      FS.close(stream);
    }
  }
  ktHanded[st.ino] = st.size;
  ktCall('ktReportClosed', ktReportName(path), bytes, from);
}

function ktFileEmptied(path) {
  delete ktHanded[FS.stat(path).ino];
}

function ktReportUnkept(name, onScreen) {
  ktCall('ktReportUnkept', name, onScreen);
}

// /dev/tty is the terminal, as natively: its bytes go to the page's
// terminal in the order written, among the screen's (Emscripten's own
// /dev/tty writes lines to the developer console).
function ktTerminalDevice() {
  var dev = FS.makedev(64, 0);
  FS.registerDevice(dev, {
    open: function (stream) { stream.seekable = false; },  // written at its end, O_APPEND or not
    read: function () { return 0; },
    write: function (stream, buffer, offset, length) {
      ktWriteOut(buffer.slice(offset, offset + length));
      return length;
    }
  });
  FS.unlink('/dev/tty');
  FS.mkdev('/dev/tty', dev);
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
// documented: the Module hooks, Asyncify.handleSleep and the FS calls
// (mkdir, chdir, stat, open, read, close, makedev, registerDevice, unlink,
// mkdev).
function ktWatchMain() {
  ktRunningSince = performance.now();
  var doRewind = Asyncify.doRewind;
  Asyncify.doRewind = function (ptr) {
    var status = doRewind(ptr);
    if (!ktAsleep && !ktEnded) exit(status);
    return status;
  };
}

if (!Module['preRun']) Module['preRun'] = [];
else if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(ktMakeWorkDir, ktTerminalDevice, ktWatchMain);
