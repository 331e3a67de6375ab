// The classes kept in the browser's storage, each locked by a passphrase
// the teacher chooses: AES-GCM (a random IV each time it is written) under
// a key drawn from the passphrase by PBKDF2-SHA-256 over a random salt.
// Outside the lock only the date it was written shows, so that a student
// at the same laptop sees that a class is kept and nothing of it.
//
// They live in an IndexedDB database of their own (the students' page
// keeps its reports in another), which holds a class of hundreds with its
// hand-ins where localStorage's few megabytes, shared with the students'
// page, would not.  A class an earlier version of the page kept in
// localStorage is moved into it once, at the first look.
'use strict';

var KtLocked = (function () {
  var OLD_KEY = 'river-training-locked-classes';
  var DATABASE = 'river-training-teacher', STORE = 'locked-classes';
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

  // The one connection, opened (and the old localStorage classes moved)
  // at the first use; rejects when the browser bars IndexedDB.
  var dbPromise = null;
  function db() {
    if (!dbPromise) {
      dbPromise = new Promise(function (resolve, reject) {
        var r = indexedDB.open(DATABASE, 1);
        r.onupgradeneeded = function () { r.result.createObjectStore(STORE, { keyPath: 'id' }); };
        r.onsuccess = function () {
          // A connection the browser closes (its data cleared, the database
          // deleted elsewhere) is opened afresh at the next use.
          var d = r.result;
          d.onclose = function () { dbPromise = null; };
          d.onversionchange = function () { d.close(); dbPromise = null; };
          resolve(d);
        };
        r.onerror = function () { reject(r.error || new Error('IndexedDB')); };
      }).then(moveOld);
      dbPromise.catch(function () { dbPromise = null; });
    }
    return dbPromise;
  }

  // One transaction on the store; resolves to what work's request gave.
  function request(d, mode, work) {
    return new Promise(function (resolve, reject) {
      var t = d.transaction(STORE, mode);
      var r = work(t.objectStore(STORE));
      t.oncomplete = function () { resolve(r && r.result); };
      t.onerror = t.onabort = function () { reject(t.error || new Error('IndexedDB')); };
    });
  }

  // The classes an earlier page kept in localStorage ({ id, date, salt, iv,
  // data }, base64), written into the database as they are, still locked,
  // and then taken out of localStorage.  Left there when they cannot be
  // written, so that the next look tries again.
  function moveOld(d) {
    var old;
    try {
      old = JSON.parse(localStorage.getItem(OLD_KEY) || '[]');
    } catch (e) {
      return d;
    }
    if (!Array.isArray(old) || !old.length) return d;
    return request(d, 'readwrite', function (s) {
      old.forEach(function (e) {
        if (!e || !e.id || !e.data) return;
        s.put({ id: String(e.id), date: String(e.date || ''), salt: unbase64(e.salt), iv: unbase64(e.iv),
                data: unbase64(e.data) });
      });
    }).then(function () {
      try { localStorage.removeItem(OLD_KEY); } catch (e) { /* barred: moved all the same */ }
      return d;
    }, function () { return d; });
  }

  // [{ id, date, salt, iv, data }], the oldest first.
  function entries() {
    return db().then(function (d) {
      return request(d, 'readonly', function (s) { return s.getAll(); });
    }).then(function (list) {
      return (list || []).filter(function (e) { return e && e.id && e.data; })
        .sort(function (a, b) { return a.date < b.date ? -1 : a.date > b.date ? 1 : 0; });
    });
  }

  // What may show of each class kept: its id and the date it was written;
  // [] when none or the storage is barred.
  function list() {
    return entries().then(function (l) {
      return l.map(function (e) { return { id: e.id, date: String(e.date || '') }; });
    }, function () { return []; });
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
  // state of it neither, so that no reload shows it as the current one).
  function save(id, lock, value) {
    var iv = crypto.getRandomValues(new Uint8Array(12));
    id = id || 'c' + Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
    return crypto.subtle.encrypt({ name: 'AES-GCM', iv: iv }, lock.key, encoder.encode(JSON.stringify(value)))
      .then(function (sealed) {
        return db().then(function (d) {
          return request(d, 'readwrite', function (s) {
            s.put({ id: id, date: new Date().toISOString(), salt: lock.salt, iv: iv, data: new Uint8Array(sealed) });
          }).catch(function (e) {
            return remove(id).then(function () { throw e; });
          });
        });
      }).then(function () { return id; });
  }

  // The class kept under id opened by a passphrase: { value, lock }, or
  // null when the passphrase does not open it (or it is no longer kept).
  function open(id, passphrase) {
    return db().then(function (d) {
      return request(d, 'readonly', function (s) { return s.get(id); });
    }).then(function (e) {
      if (!e || !e.data) return null;
      return keyOf(passphrase, e.salt).then(function (lock) {
        return crypto.subtle.decrypt({ name: 'AES-GCM', iv: e.iv }, lock.key, e.data).then(function (plain) {
          return { value: JSON.parse(decoder.decode(plain)), lock: lock };
        }, function () { return null; });
      });
    }, function () { return null; });
  }

  // Takes the class kept under id away; resolves whether or not it could.
  function remove(id) {
    return db().then(function (d) {
      return request(d, 'readwrite', function (s) { s.delete(id); });
    }).catch(function () { /* barred: nothing to take away */ });
  }

  return { list: list, keyOf: keyOf, save: save, open: open, remove: remove, base64: base64, unbase64: unbase64 };
})();
