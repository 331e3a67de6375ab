// The classes kept in the browser's storage, each locked by a passphrase
// the teacher chooses: AES-GCM (a random IV each time it is written) under
// a key drawn from the passphrase by PBKDF2-SHA-256 over a random salt.
// Outside the lock only the date it was written shows, so that a student
// at the same laptop sees that a class is kept and nothing of it.
'use strict';

var KtLocked = (function () {
  var STORE_KEY = 'river-training-locked-classes';
  var ITERATIONS = 310000;
  var encoder = new TextEncoder(), decoder = new TextDecoder();

  function base64(bytes) {
    var chars = [];
    for (var k = 0; k < bytes.length; k += 8192) chars.push(String.fromCharCode.apply(null, bytes.subarray(k, k + 8192)));
    return btoa(chars.join(''));
  }
  function unbase64(text) {
    var chars = atob(text), bytes = new Uint8Array(chars.length);
    for (var k = 0; k < chars.length; k++) bytes[k] = chars.charCodeAt(k);
    return bytes;
  }

  // [{ id, date, salt, iv, data }], the newest last; [] when none or unread.
  function entries() {
    try {
      var list = JSON.parse(localStorage.getItem(STORE_KEY) || '[]');
      return Array.isArray(list) ? list.filter(function (e) { return e && e.id && e.data; }) : [];
    } catch (e) {
      return [];
    }
  }

  // What may show of each class kept: its id and the date it was written.
  function list() {
    return entries().map(function (e) { return { id: e.id, date: String(e.date || '') }; });
  }

  // The key of a passphrase for a salt (a new random one when none).
  function keyOf(passphrase, salt) {
    salt = salt || crypto.getRandomValues(new Uint8Array(16));
    return crypto.subtle.importKey('raw', encoder.encode(passphrase), 'PBKDF2', false, ['deriveKey']).then(function (raw) {
      return crypto.subtle.deriveKey({ name: 'PBKDF2', hash: 'SHA-256', salt: salt, iterations: ITERATIONS }, raw,
                                     { name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']);
    }).then(function (key) { return { key: key, salt: salt }; });
  }

  // Writes a class (any JSON value) locked by lock ({ key, salt }) under
  // id (a new one when none); resolves to the id, or rejects when the
  // storage is full or barred (nothing of the class is then kept; an older
  // state of it neither).
  function save(id, lock, value) {
    var iv = crypto.getRandomValues(new Uint8Array(12));
    return crypto.subtle.encrypt({ name: 'AES-GCM', iv: iv }, lock.key, encoder.encode(JSON.stringify(value)))
      .then(function (sealed) {
        id = id || 'c' + Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
        var list = entries().filter(function (e) { return e.id !== id; });
        list.push({ id: id, date: new Date().toISOString(), salt: base64(lock.salt), iv: base64(iv),
                    data: base64(new Uint8Array(sealed)) });
        try {
          localStorage.setItem(STORE_KEY, JSON.stringify(list));
        } catch (e) {
          remove(id);
          throw e;
        }
        return id;
      });
  }

  // The class kept under id opened by a passphrase: { value, lock }, or
  // null when the passphrase does not open it.
  function open(id, passphrase) {
    var e = entries().filter(function (x) { return x.id === id; })[0];
    if (!e) return Promise.resolve(null);
    return keyOf(passphrase, unbase64(e.salt)).then(function (lock) {
      return crypto.subtle.decrypt({ name: 'AES-GCM', iv: unbase64(e.iv) }, lock.key, unbase64(e.data)).then(function (plain) {
        return { value: JSON.parse(decoder.decode(plain)), lock: lock };
      }, function () { return null; });
    });
  }

  function remove(id) {
    try {
      var list = entries().filter(function (e) { return e.id !== id; });
      if (list.length) localStorage.setItem(STORE_KEY, JSON.stringify(list));
      else localStorage.removeItem(STORE_KEY);
    } catch (e) { /* barred: nothing to take away */ }
  }

  return { list: list, keyOf: keyOf, save: save, open: open, remove: remove, base64: base64, unbase64: unbase64 };
})();
