// The calls of the drawing module (plot.js): the SVG of the last design a
// report's bytes hold, or "" when none can be drawn; the HTML of the
// report's worked solution, or "" when the bytes are no report.  The bytes
// and the report's name go into the module's memory, the text comes back.
// The drawing's words are in the page's language: its catalogue goes to
// the module before each call (kt_set_catalogue keeps a copy).
// The page loads this file; the tests under node require it.
'use strict';
function svgOfReport(plot, bytes, name) {
  return plotCall(plot, '_svg_of_report', bytes, name);
}
function solutionOfReport(plot, bytes, name) {
  return plotCall(plot, '_solution_of_report_html', bytes, name);
}
function plotCall(plot, entry, bytes, name) {
  if (typeof KtLanguage !== 'undefined' && plot._kt_set_catalogue) {
    var catalogue = KtLanguage.catalogue(), catalogueAt = plot._malloc(catalogue.length + 1);
    plot.HEAPU8.set(catalogue, catalogueAt);
    plot._kt_set_catalogue(catalogueAt, catalogue.length);
    plot._free(catalogueAt);
  }
  var nameBytes = new TextEncoder().encode(name + '\0');
  var at = plot._malloc(bytes.length + 1), nameAt = plot._malloc(nameBytes.length);
  plot.HEAPU8.set(bytes, at);
  plot.HEAPU8.set(nameBytes, nameAt);
  var text = plot.UTF8ToString(plot[entry](at, bytes.length, nameAt));
  plot._free(at);
  plot._free(nameAt);
  return text;
}
if (typeof module !== 'undefined') module.exports = { svgOfReport: svgOfReport, solutionOfReport: solutionOfReport };
