// The least a page with a terminal does before its first prompt: load
// xterm.js and write one line.
'use strict';
var term = new Terminal({ cols: 80, rows: 25, scrollback: 0 });
term.open(document.getElementById('terminal'));
term.write('Podaj nazwe zbioru wyników: ');
