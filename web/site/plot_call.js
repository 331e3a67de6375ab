// The calls of the drawing module (plot.js): the SVG of the last design a
// report's bytes hold, or "" when none can be drawn; the HTML of the
// report's worked solution (of its design numbered design, or of every one
// for 0), or "" when the bytes are no report; the report's designs as the
// solution names them ({ latest, headings }, latest 0 for none).  The bytes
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
function solutionOfReport(plot, bytes, name, design) {
  return plotCall(plot, '_solution_of_report_html', bytes, name, design || 0);
}
function solutionDesigns(plot, bytes) {
  var lines = plotCall(plot, '_solution_designs_of_report', bytes).split('\n');
  return { latest: Number(lines[0]) || 0, headings: lines.slice(1) };
}
function plotCall(plot, entry, bytes, name, number) {
  var at = plot._malloc(bytes.length + 1);
  plot.HEAPU8.set(bytes, at);
  var nameAt = 0;
  if (name !== undefined) {
    var nameBytes = new TextEncoder().encode(name + '\0');
    nameAt = plot._malloc(nameBytes.length);
    plot.HEAPU8.set(nameBytes, nameAt);
  }
  var text = plot.UTF8ToString(plot[entry](at, bytes.length, nameAt, number));
  plot._free(at);
  if (nameAt) plot._free(nameAt);
  return text;
}
if (typeof module !== 'undefined') {
  module.exports = { svgOfReport: svgOfReport, solutionOfReport: solutionOfReport, solutionDesigns: solutionDesigns,
                     setPlotCatalogue: setPlotCatalogue };
}
