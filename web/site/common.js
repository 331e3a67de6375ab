// What the page's scripts share: elements by id, scripts loaded when first
// needed, and the names and sizes shown for files.  Holds no state of a run.
// Chromium compiles the script's functions while it loads, not each at
// its first call on the page's thread (docs/web.md, the start-up):
//# allFunctionsCalledOnLoad
'use strict';

var KtPage = (function () {
  function $(id) { return document.getElementById(id); }

  // Each script once: the promise of its loading, kept (a failed one is
  // forgotten, so that a later call tries again).
  var loading = {};
  function loadScript(src) {
    if (!loading[src]) {
      loading[src] = new Promise(function (resolve, reject) {
        var s = document.createElement('script');
        s.src = src;
        s.onload = resolve;
        s.onerror = function () { delete loading[src]; reject(new Error(window.KtLanguage ? KtLanguage.t('cannot load %1', src)
                                                                                  : 'nie można wczytać ' + src)); };
        document.body.appendChild(s);
      });
    }
    return loading[src];
  }

  // The name a report downloads under: the characters Windows file names
  // refuse become "_".
  function downloadName(name) {
    return (name || 'raport').replace(/[\\/:*?"<>|]/g, '_');
  }

  function sizeText(n) {
    return n + ' B';
  }

  return { $: $, loadScript: loadScript, downloadName: downloadName, sizeText: sizeText };
})();
