// The least a page does from a key to its echo: onData writes the key back.
// window.ktTiming (set by the benchmark) hears of the key and the write.
'use strict';
var term = new Terminal({ cols: 80, rows: 25, scrollback: 0 });
term.open(document.getElementById('terminal'));
term.write('Nazwisko studenta:   ');
term.focus();
term.onData(function (data) {
  window.ktTiming.key(performance.now());
  term.write(data, function () { window.ktTiming.written(performance.now()); });
});
