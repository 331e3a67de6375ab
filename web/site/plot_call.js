// The calls of the drawing module (plot.js): the SVG of the last design a
// report's bytes hold, or "" when none can be drawn; the HTML of the
// report's worked solution, or "" when the bytes are no report.  The bytes
// and the report's name go into the module's memory, the text comes back.
// The page loads this file; the tests under node require it.  The module's
// words (the headings of a drawing, the solution's texts) are those of the
// catalogue last handed to it with setPlotCatalogue (a .mo file's bytes;
// none: English).
'use strict';
function setPlotCatalogue(plot, bytes) {
  var at = plot._malloc(bytes.length + 1);
  plot.HEAPU8.set(bytes, at);
  plot._kt_set_catalogue(at, bytes.length);
  plot._free(at);
}
function svgOfReport(plot, bytes, name) {
  return plotCall(plot, '_svg_of_report', bytes, name);
}
function solutionOfReport(plot, bytes, name) {
  return plotCall(plot, '_solution_of_report_html', bytes, name);
}
function plotCall(plot, entry, bytes, name) {
  var nameBytes = new TextEncoder().encode(name + '\0');
  var at = plot._malloc(bytes.length + 1), nameAt = plot._malloc(nameBytes.length);
  plot.HEAPU8.set(bytes, at);
  plot.HEAPU8.set(nameBytes, nameAt);
  var text = plot.UTF8ToString(plot[entry](at, bytes.length, nameAt));
  plot._free(at);
  plot._free(nameAt);
  return text;
}
if (typeof module !== 'undefined') module.exports = { svgOfReport: svgOfReport, solutionOfReport: solutionOfReport, setPlotCatalogue: setPlotCatalogue };
