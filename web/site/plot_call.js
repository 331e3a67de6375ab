// SPDX-License-Identifier: MIT
// The one call of the drawing module (plot.js): the SVG of the last design a
// report's bytes hold, or "" when none can be drawn.  The bytes and the
// report's name go into the module's memory, the SVG comes back as text.
// The page loads this file; the tests under node require it.
'use strict';
function svgOfReport(plot, bytes, name) {
  var nameBytes = new TextEncoder().encode(name + '\0');
  var at = plot._malloc(bytes.length + 1), nameAt = plot._malloc(nameBytes.length);
  plot.HEAPU8.set(bytes, at);
  plot.HEAPU8.set(nameBytes, nameAt);
  var svg = plot.UTF8ToString(plot._svg_of_report(at, bytes.length, nameAt));
  plot._free(at);
  plot._free(nameAt);
  return svg;
}
if (typeof module !== 'undefined') module.exports = { svgOfReport: svgOfReport };
