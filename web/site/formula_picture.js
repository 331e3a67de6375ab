// The typeset formulas' pictures, shared by the students' solution panel
// (solution.js) and the worked solutions of the teacher's key (kit_call.js):
// formulas.js's data inflated by fflate into { glyphs, formulas }, and one
// formula's picture as SVG markup, as formula_svg_content makes it in the
// native build: the glyphs it uses (their ids begun with a prefix of its
// own), then its drawing, y upwards.
'use strict';

var KtFormulaPicture = (function () {
  function typeset() {
    return JSON.parse(fflate.strFromU8(fflate.inflateSync(fflate.strToU8(atob(KT_FORMULAS_PACKED), true))));
  }

  function em(units) { return (units / 1000).toFixed(3) + 'em'; }

  // The picture of formula f (a row of the typeset formulas): its width,
  // height and viewBox, and the markup inside the svg element.
  function picture(typeset, f, prefix) {
    var defs = '', seen = {};
    var body = f[4].replace(/@([^/]+)\//g, function (m, id) {
      if (!seen[id] && typeset.glyphs[id] !== undefined) {
        seen[id] = true;
        defs += '<path id="' + prefix + id + '" d="' + typeset.glyphs[id] + '"/>';
      }
      return 'xlink:href="#' + prefix + id + '"/';
    });
    return {
      width: em(f[2]), height: em(f[3]), viewBox: f.slice(0, 4).join(' '),
      inner: '<defs>' + defs + '</defs><g stroke="currentColor" fill="currentColor" ' +
             'stroke-width="0" transform="scale(1,-1)">' + body + '</g>'
    };
  }

  return { typeset: typeset, picture: picture };
})();
