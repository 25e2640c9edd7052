// The page's phone habits: the service worker that makes the game installable and playable
// offline, the screen kept awake while playing, lasting storage asked for (with a note when the
// browser refuses it), a fullscreen button and a hint to turn a phone upright.
// What it did is in window.tarvolinPhone, which the browser tests read.
(function () {
  "use strict";

  var phone = window.tarvolinPhone = {
    worker: null,          // "registered", "unsupported" or "failed: <reason>"
    wakeLock: "off",       // "held", "released", "unsupported" or "refused: <reason>"
    wakeLockRequests: 0,
    persisted: null,       // whether the browser keeps the page's storage for good
    persistAsked: 0,
    note: false            // whether the storage note was shown
  };

  // The controls' presses are the page's, never the game's: SDL listens on the document too.
  function keepFromGame(element) {
    ["mousedown", "mouseup", "touchstart", "touchend", "pointerdown", "pointerup"].forEach(function (type) {
      element.addEventListener(type, function (e) { e.stopPropagation(); });
    });
  }

  function make(tag, attributes, parent) {
    var element = document.createElement(tag);
    Object.keys(attributes).forEach(function (name) { element.setAttribute(name, attributes[name]); });
    (parent || document.body).appendChild(element);
    return element;
  }

  function line(parent, className, text) {
    make("span", { "class": className }, parent).textContent = text;
  }

  function whenPlaying(start) {
    if (window.tarvolin && window.tarvolin.ready) {
      start();
      return;
    }
    window.addEventListener("tarvolin", function heard(event) {
      if (event.detail.word !== "ready") return;
      window.removeEventListener("tarvolin", heard);
      start();
    });
  }

  // --- Offline: the worker caches the build once the game runs, so the first visit's download
  // is not shared with the worker's. ------------------------------------------------------------
  function registerWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) {
      phone.worker = "unsupported";
      return;
    }
    navigator.serviceWorker.register("service-worker.js").then(function () {
      phone.worker = "registered";
    }, function (error) {
      phone.worker = "failed: " + error;
      console.error("tarvolin page: the service worker did not register: " + error);
    });
  }

  // --- The screen stays on while the game is played, and sleeps again with the page hidden. ----
  var sentinel = null;
  var asking = false;

  function stayAwake() {
    if (!navigator.wakeLock || !navigator.wakeLock.request) {
      phone.wakeLock = "unsupported";
      return;
    }
    if (sentinel || asking || document.visibilityState !== "visible" || window.tarvolin.error) return;
    asking = true;
    phone.wakeLockRequests += 1;
    navigator.wakeLock.request("screen").then(function (lock) {
      asking = false;
      if (document.visibilityState !== "visible") {  // hidden while the browser answered
        lock.release().catch(function () {});
        return;
      }
      sentinel = lock;
      phone.wakeLock = "held";
      lock.addEventListener("release", function () {
        if (sentinel !== lock) return;
        sentinel = null;
        phone.wakeLock = "released";
      });
    }, function (error) {
      asking = false;
      phone.wakeLock = "refused: " + (error && error.name);
    });
  }

  function letSleep() {
    if (!sentinel) return;
    var lock = sentinel;
    sentinel = null;
    phone.wakeLock = "released";
    lock.release().catch(function () {});
  }

  // --- Lasting storage: asked for once a visit; a browser that keeps the page's storage only
  // while it has room (or a private window) gets a passing note. --------------------------------
  var NOTE_SEEN = "tarvolin-storage-note-seen";
  var NOTE_SECONDS = 15;

  function askForLastingStorage() {
    if (!navigator.storage || !navigator.storage.persist || !navigator.storage.persisted) return;
    navigator.storage.persisted().then(function (already) {
      if (already) return true;
      phone.persistAsked += 1;
      return navigator.storage.persist();
    }).then(function (granted) {
      phone.persisted = !!granted;
      // Without IndexedDB the page has already said that nothing is saved.
      if (!granted && window.tarvolin.storage === "indexeddb") showStorageNote();
    }, function (error) {
      console.error("tarvolin page: asking for lasting storage failed: " + error);
    });
  }

  function noteSeenBefore() {
    try {
      return localStorage.getItem(NOTE_SEEN) === "1";
    } catch (e) {
      return false;
    }
  }

  function showStorageNote() {
    if (noteSeenBefore()) return;
    var note = make("button", { id: "storage-note", type: "button", title: "닫기 · Dismiss" });
    line(note, "ko", "브라우저가 저장 공간을 비우면 진행 상황이 지워질 수 있습니다.");
    line(note, "en", "The browser may clear its storage, and your progress with it.");
    line(note, "close", "×");
    keepFromGame(note);
    phone.note = true;
    function dismiss() {
      note.hidden = true;
      try {
        localStorage.setItem(NOTE_SEEN, "1");
      } catch (e) {
        // A private window without localStorage shows the note again next time.
      }
    }
    note.addEventListener("click", dismiss);
    setTimeout(dismiss, NOTE_SECONDS * 1000);
  }

  // --- Fullscreen: a corner button, where the browser allows it and the page is not already an
  // installed app's whole screen. ----------------------------------------------------------------
  var ENTER_ICON = '<svg viewBox="0 0 20 20" fill="none" stroke="currentColor" stroke-width="2">' +
    '<path d="M2 7V2h5M13 2h5v5M18 13v5h-5M7 18H2v-5"/></svg>';
  var LEAVE_ICON = '<svg viewBox="0 0 20 20" fill="none" stroke="currentColor" stroke-width="2">' +
    '<path d="M7 2v5H2M18 7h-5V2M13 18v-5h5M2 13h5v5"/></svg>';

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  function makeFullscreenToggle() {
    var root = document.documentElement;
    var enter = root.requestFullscreen || root.webkitRequestFullscreen;
    var leave = document.exitFullscreen || document.webkitExitFullscreen;
    var allowed = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    var standalone = window.matchMedia && window.matchMedia("(display-mode: standalone), (display-mode: fullscreen)").matches;
    if (!enter || !leave || !allowed || standalone) return null;
    var toggle = make("button", { id: "fullscreen-toggle", type: "button", hidden: "", "aria-pressed": "false",
                                  title: "전체 화면 · Fullscreen", "aria-label": "전체 화면 · Fullscreen" });
    function show() {
      var on = !!fullscreenElement();
      toggle.setAttribute("aria-pressed", String(on));
      toggle.innerHTML = on ? LEAVE_ICON : ENTER_ICON;
    }
    show();
    keepFromGame(toggle);
    toggle.addEventListener("click", function () {
      toggle.blur();  // the keyboard stays the game's (Escape is its back key)
      if (fullscreenElement()) {
        Promise.resolve(leave.call(document)).catch(function () {});
        return;
      }
      Promise.resolve(enter.call(root, { navigationUI: "hide" })).then(function () {
        // Phones that allow it hold the page upright while it fills the screen.
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("portrait");
      }).catch(function () {});
    });
    document.addEventListener("fullscreenchange", show);
    document.addEventListener("webkitfullscreenchange", show);
    return toggle;
  }

  // --- The hint for a phone held sideways; CSS decides when it shows, beside the game's screen,
  // and presses pass through it. -------------------------------------------------------------------
  function makeRotateHint() {
    var hint = make("div", { id: "rotate-hint", role: "note" });
    make("div", { "class": "phone" }, hint);
    make("p", { "class": "ko" }, hint).textContent = "세로로 돌려 주세요";
    make("p", { "class": "en" }, hint).textContent = "Please rotate to portrait";
  }

  makeRotateHint();
  var fullscreenToggle = makeFullscreenToggle();

  whenPlaying(function () {
    if (fullscreenToggle) fullscreenToggle.hidden = false;
    registerWorker();
    askForLastingStorage();
    stayAwake();
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "visible") stayAwake();
      else letSleep();
    });
  });
})();
