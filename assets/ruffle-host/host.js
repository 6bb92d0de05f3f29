// The page that plays the movies of one window: one absolutely placed slot per movie control, each holding a
// Ruffle player. The program drives it through window.station.
"use strict";

// Which movie's player runs. A player runs on callbacks it registers itself (animation frames, timers) and on the
// work those queue; a callback registered while a player runs, or while it is being made, is bound to its movie. So
// what a player does (asks for an address, holds the page, reports that a script ran too long) is its own movie's.
// A movie's record: { id, load, folder, gone }.
const stationOwner = (function () {
  let current = null;
  let making = null;   // the record of the movie whose player is being made (players are made one at a time)
  const realRaf = window.requestAnimationFrame.bind(window);
  const realSetTimeout = window.setTimeout.bind(window);
  const realSetInterval = window.setInterval.bind(window);
  let brokeDown = null;
  function run(owner, cb, self, args) {
    const before = current;
    current = owner;
    try {
      return cb.apply(self, args);
    } catch (e) {
      // The player code itself failed (it ran out of the memory it may have, or hit a fault): it has broken down
      // without saying so, as it does when it panics.
      if (e instanceof WebAssembly.RuntimeError && owner && brokeDown) brokeDown(owner, e);
      throw e;
    } finally {
      // The work the callback queued runs right after it, still its owner's.
      Promise.resolve().then(() => { if (current === owner) current = before; });
    }
  }
  function bound(cb) {
    const owner = current || making;
    if (!owner || typeof cb !== "function") return cb;
    return function () { return run(owner, cb, this, arguments); };
  }
  window.requestAnimationFrame = function (cb) { return realRaf(bound(cb)); };
  window.setTimeout = function (cb, ...rest) { return realSetTimeout(bound(cb), ...rest); };
  window.setInterval = function (cb, ...rest) { return realSetInterval(bound(cb), ...rest); };
  return {
    current() { return current || making; },
    // Runs fn as owner's (a load the owner asked for has come).
    runAs(owner, fn) { return owner ? run(owner, fn, null, []) : fn(); },
    setMaking(record) { making = record; },
    // fn(record, error) hears of a player whose code broke down while it ran a callback of its movie.
    onBreakdown(fn) { brokeDown = fn; },
  };
})();

// The memory of this page's player code, which every player of the page shares. The program asks how much it holds,
// to tell which window's movies made the process grow. And it is bounded: a movie that would take more than
// kPlayerMemoryMaxPages (64 KiB each) breaks its page's player down, and is named for it, long before it has taken
// the machine's memory (the player code sets no bound of its own): the bound is set in its code as it is read.
const stationMemory = (function () {
  const kPlayerMemoryMaxPages = 8192;   // 512 MB
  const memories = [];
  function note(made) {
    const instance = made && made.instance ? made.instance : made;
    const memory = instance && instance.exports ? instance.exports.memory : null;
    if (memory instanceof WebAssembly.Memory && !memories.includes(memory)) memories.push(memory);
    return made;
  }
  function leb(value) {
    const out = [];
    do {
      let b = value & 0x7f;
      value = Math.floor(value / 128);
      if (value) b |= 0x80;
      out.push(b);
    } while (value);
    return out;
  }
  // The module with its one memory bounded; as it was when it is not a module of one plain memory.
  function bounded(bytes) {
    let at = 8;
    const read = () => {
      let value = 0, shift = 0, b;
      do {
        if (at >= bytes.length) throw new Error("cut short");
        b = bytes[at++];
        value += (b & 0x7f) * Math.pow(2, shift);
        shift += 7;
      } while (b & 0x80);
      return value;
    };
    try {
      while (at < bytes.length) {
        const start = at, id = bytes[at++], size = read(), content = at;
        if (id === 5) {
          const count = read(), flags = bytes[at++], min = read();
          const max = flags === 1 ? read() : Infinity;
          if (count !== 1 || (flags !== 0 && flags !== 1) || at !== content + size) return bytes;
          const entry = [...leb(1), 1, ...leb(min), ...leb(Math.max(min, Math.min(max, kPlayerMemoryMaxPages)))];
          const section = [5, ...leb(entry.length), ...entry];
          const out = new Uint8Array(bytes.length - (at - start) + section.length);
          out.set(bytes.subarray(0, start), 0);
          out.set(section, start);
          out.set(bytes.subarray(at), start + section.length);
          return out;
        }
        at = content + size;
      }
    } catch (e) { }
    return bytes;
  }
  // The program hears once whether the player code is ready: until then no movie of the page can start, however
  // long it takes to compile (seconds on a busy machine).
  let told = false;
  function tell(ready) {
    if (told) return;
    told = true;
    console.info("station:" + JSON.stringify({ code: ready }));
  }
  for (const name of ["instantiate", "instantiateStreaming"]) {
    const real = WebAssembly[name];
    if (typeof real !== "function") continue;
    WebAssembly[name] = function (...args) {
      return real.apply(WebAssembly, args).then((made) => { tell(true); return note(made); });
    };
  }
  return {
    // A player's load has ended or has taken too long: if the code is not ready by then, it could not be read or
    // compiled, or it is held up for good.
    loadEnded() { tell(false); },
    kb() { return Math.round(memories.reduce((sum, m) => sum + m.buffer.byteLength, 0) / 1024); },
    bounded: bounded,
  };
})();

// What a movie may have: files in its own folder and the folders below it (and data it holds itself). The player's
// own code lies beside this page. Anything else (the network, other files) is refused, and the movie that asked is
// named (see station.refused).
const stationPlayerFolder = new URL(".", document.baseURI).href;
function stationAllowed(url, owner) {
  if (url.protocol === "data:" || url.protocol === "blob:") return true;
  if (url.protocol !== "file:") return false;
  if (url.href.startsWith(stationPlayerFolder) && url.pathname.endsWith(".wasm")) return true;
  return !!(owner && owner.folder && url.href.startsWith(owner.folder));
}

// Chromium's fetch() refuses file: addresses. Ruffle fetches its code and the movies with fetch(), so file:
// addresses are read with XMLHttpRequest instead, which the page may use on local files.
(function () {
  const realFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    let url;
    try {
      url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
    } catch (e) {
      return Promise.reject(new TypeError("not an address"));
    }
    const owner = stationOwner.current() || station.onlyMovie();
    if (!stationAllowed(url, owner)) {
      station.refused(owner, url.href);
      return Promise.reject(new TypeError("refused: " + url.href));
    }
    if (url.protocol !== "file:") return realFetch(input, init);
    return new Promise((resolve, reject) => {
      const x = new XMLHttpRequest();
      x.open("GET", url.href);
      x.responseType = "arraybuffer";
      // What the player does with what it loaded (a movie's first frame runs at once) is the asker's.
      x.onload = () => stationOwner.runAs(owner, () => {
        if (!x.response) { reject(new TypeError("cannot read " + url.href)); return; }
        const type = url.pathname.endsWith(".wasm") ? "application/wasm" : "application/octet-stream";
        const player = url.pathname.endsWith(".wasm") && url.href.startsWith(stationPlayerFolder);
        const body = player ? stationMemory.bounded(new Uint8Array(x.response)) : x.response;
        const r = new Response(body, { status: 200, headers: { "Content-Type": type } });
        Object.defineProperty(r, "url", { value: url.href });
        resolve(r);
      });
      x.onerror = () => stationOwner.runAs(owner, () => reject(new TypeError("cannot read " + url.href)));
      x.send();
    });
  };
})();

// Ruffle asks the page for the machine's gamepads while it plays, and the first ask starts the engine polling every
// game controller device many times a second, in the program's own process, for as long as the page lives. Nobody
// plays a movie on air with a gamepad: the page offers none and the engine never starts looking.
Navigator.prototype.getGamepads = function () { return []; };

// A movie asks to open an address in a window (the player asks the page first: openUrlMode "confirm"), or opens one
// itself: refused, and no box, window or page is ever opened. javascript: addresses in the page itself are stopped
// by the page's Content-Security-Policy, which tells of them only later (station.unclaimed).
(function () {
  const asking = "The SWF file wants to open the website ";
  window.confirm = function (message) {
    const text = String(message);
    if (text.startsWith(asking)) station.refused(stationOwner.current(), text.slice(asking.length));
    return false;
  };
  window.alert = function () {};
  window.prompt = function () { return null; };
  window.open = function (url) {
    station.refused(stationOwner.current(), String(url));
    return null;
  };
  // The policy tells late: a movie that has just left the page may be the asker, not the one left playing, so the
  // one movie of the page is taken for it only when no other has left lately (the program then looks in the files).
  document.addEventListener("securitypolicyviolation", (e) => {
    const what = e.sample || e.blockedURI;
    if (what && what !== "inline" && what !== "eval")
      station.unclaimed(stationOwner.current() || (station.leftLately() ? null : station.onlyMovie()), what);
  });
  // A movie's ExternalInterface.call has the player build a function from the name the movie gives: script of the
  // movie's making, which the page's policy refuses. It is refused here, as the movie asks, so that the movie
  // that asked is known at once (the policy tells of it only later, when nobody knows whose it was).
  const RealFunction = window.Function;
  const Refusing = function (...args) {
    const body = args.length ? String(args[args.length - 1]) : "";
    const name = /^return \((.*)\)\(\.\.\.arguments\);$/s.exec(body);
    station.refused(stationOwner.current() || station.onlyMovie(), "script " + (name ? name[1] : body).slice(0, 80));
    throw new EvalError("refused");
  };
  Refusing.prototype = RealFunction.prototype;
  window.Function = Refusing;
})();

// A movie may play a video that its player cannot play itself (whatever is no Flash video: an mp4, a sound). The
// player then hands the address to the page, to be played in a video element beside the movie: heard outside the
// movie's own sound (a movie has the sound the program gives it, or none), from a file the movie chose. The page
// plays no media of any kind: a media element gets no address and does not play, one put anywhere is refused as it
// is put there (the movie that put it is named, once for the element), and one that reaches a player some other way
// is silenced and taken away.
const stationMedia = (function () {
  const realLoad = HTMLMediaElement.prototype.load;
  const realPause = HTMLMediaElement.prototype.pause;
  const realRemoveAttribute = Element.prototype.removeAttribute;
  const named = new WeakSet();
  const sources = ["src", "srcset", "srcobject"];
  function isMedia(node) {
    return node instanceof HTMLMediaElement || node instanceof HTMLSourceElement || node instanceof HTMLTrackElement;
  }
  // The media element itself, or the one a <source> or <track> lies in.
  function mediaOf(node) {
    return node instanceof HTMLMediaElement ? node
      : node.parentNode instanceof HTMLMediaElement ? node.parentNode : node;
  }
  function refuse(node) {
    const el = mediaOf(node);
    if (named.has(el)) return;
    named.add(el);
    station.refused(stationOwner.current() || station.onlyMovie(),
                    el instanceof HTMLAudioElement ? "a sound outside its player" : "a video outside its player");
  }
  // The element stops and lets go of whatever it loaded.
  function silence(node) {
    const el = mediaOf(node);
    if (!(el instanceof HTMLMediaElement)) return;
    try {
      realPause.call(el);
      for (const name of ["src", "autoplay"]) realRemoveAttribute.call(el, name);
      realLoad.call(el);
    } catch (e) { }
  }
  // The media elements in a node (it, or those below it).
  function within(node) {
    if (!(node instanceof Node)) return [];
    const found = isMedia(node) ? [node] : [];
    if (node.querySelectorAll) found.push(...node.querySelectorAll("video, audio, source, track"));
    return found;
  }
  for (const name of ["setAttribute", "setAttributeNS"]) {
    const real = Element.prototype[name];
    Element.prototype[name] = function (...args) {
      const attr = String(name === "setAttributeNS" ? args[1] : args[0]).toLowerCase().replace(/^.*:/, "");
      if (isMedia(this) && sources.includes(attr)) { refuse(this); return undefined; }
      return real.apply(this, args);
    };
  }
  for (const name of ["setAttributeNode", "setAttributeNodeNS"]) {
    const real = Element.prototype[name];
    Element.prototype[name] = function (attr) {
      if (isMedia(this) && attr instanceof Attr && sources.includes(attr.localName.toLowerCase())) {
        refuse(this);
        return null;
      }
      return real.call(this, attr);
    };
  }
  for (const [type, names] of [[HTMLMediaElement, ["src", "srcObject"]], [HTMLSourceElement, ["src", "srcset"]],
                               [HTMLTrackElement, ["src"]]]) {
    for (const name of names) {
      const real = Object.getOwnPropertyDescriptor(type.prototype, name);
      if (!real || !real.set) continue;
      Object.defineProperty(type.prototype, name, {
        configurable: true, enumerable: real.enumerable, get: real.get,
        set(value) { refuse(this); },
      });
    }
  }
  HTMLMediaElement.prototype.play = function () {
    refuse(this);
    silence(this);
    return Promise.reject(new DOMException("refused", "NotAllowedError"));
  };
  const RealAudio = window.Audio;
  window.Audio = function Audio(src) {
    const el = new RealAudio();
    if (src !== undefined) refuse(el);
    return el;
  };
  window.Audio.prototype = RealAudio.prototype;
  return {
    // Refuses and silences the media elements of `nodes` that are about to be put into the page; true when there
    // were any (none of the nodes is put there then).
    refusedInsert(nodes) {
      let any = false;
      for (const node of nodes)
        for (const el of within(node)) { refuse(el); silence(el); any = true; }
      return any;
    },
    // Takes away the media elements that are in `root` (a player's own part of the page), naming who put them.
    sweep(root) {
      for (const el of root.querySelectorAll("video, audio, source, track")) {
        refuse(el);
        silence(el);
        el.remove();
      }
    },
  };
})();

// Whatever a movie puts into the page outside its own player (the player's file dialog: a card asking a person
// for a file) is refused as it is put there, and the movie that put it is named; anything else that reaches the
// page's body or a slot beside the players is taken away at once. Only the page itself places slots and players.
const stationDom = (function () {
  let placing = 0;   // the page itself is placing a slot or a player
  function foreign(parent) {
    return parent === document.body || parent === document.documentElement || parent === document.head ||
      (parent instanceof Element && parent.classList.contains("slot") && parent.parentNode === document.body);
  }
  function guarded(real, many) {
    return function (...args) {
      const owner = stationOwner.current() || station.onlyMovie();
      const node = args[0];
      // A media element goes nowhere, in a player or beside it (see stationMedia). The player's own panel that was to
      // show it stays as it was: hidden.
      if (stationMedia.refusedInsert(many ? args : [node])) {
        const panel = this instanceof Element ? this.closest("#video-modal") : null;
        if (panel) queueMicrotask(() => panel.classList.add("hidden"));
        return node;
      }
      // The player loads the rest of its own code as scripts of the page.
      const playerCode = node instanceof HTMLScriptElement && this === document.head &&
        String(node.src).startsWith(stationPlayerFolder);
      if (!placing && owner && foreign(this) && !playerCode) {
        const what = node instanceof HTMLFormElement ? "a form sent to " + node.action
          : node instanceof Element && (node.matches("input[type=file]") || node.querySelector("input[type=file]"))
          ? "a file dialog" : "a place on the page";
        station.refused(owner, what);
        return node;
      }
      return real.apply(this, args);
    };
  }
  for (const name of ["appendChild", "insertBefore", "replaceChild"])
    Node.prototype[name] = guarded(Node.prototype[name], false);
  for (const name of ["append", "prepend"])
    Element.prototype[name] = guarded(Element.prototype[name], true);
  function sweep(records) {
    for (const r of records)
      for (const node of r.addedNodes) {
        if (node.parentNode !== r.target) continue;
        const ours = r.target === document.body ? node instanceof Element && node.classList.contains("slot") &&
                                                  node.dataset.station === "1"
                                                : node instanceof Element && node.dataset.station === "1";
        if (!ours) node.remove();
      }
  }
  const watcher = new MutationObserver(sweep);
  function watch(target) { watcher.observe(target, { childList: true }); }
  if (document.body) watch(document.body);
  else document.addEventListener("DOMContentLoaded", () => watch(document.body));
  return {
    // Runs fn, which places the page's own elements (each marked as the page's).
    place(fn) {
      ++placing;
      try { return fn(); } finally { --placing; }
    },
    mark(element) { element.dataset.station = "1"; return element; },
    watch: watch,
  };
})();

// The player reports a script that ran longer than it allows on the console (its log goes through console.log and
// console.error), in the middle of the movie's own work.
(function () {
  const tooLong = "A script in this movie has taken too long to execute";
  for (const level of ["log", "error", "warn"]) {
    const real = console[level].bind(console);
    console[level] = function (...args) {
      const owner = stationOwner.current();
      if (owner && args.some((a) => String(a).includes(tooLong))) station.tooLong(owner);
      return real(...args);
    };
  }
})();

// Every movie's player opens an audio output of its own, and the engine allows a page only a few: outputs are given
// only to the player of a movie with sound, recorded with it, and closed when it goes. Players are made one at a
// time (see station.load), so an output asked for belongs to the movie being loaded; a player asking for one when it
// may not have it gets none and plays silently.
const stationAudio = (function () {
  const Real = window.AudioContext;
  const open = new Set();
  let owner = null;   // the record of the movie being loaded: { sound, audio: [], gone }
  function Wrapped(options) {
    if (!owner || !owner.sound || owner.gone) throw new Error("this movie has no sound");
    const ctx = new Real(options);
    owner.audio.push(ctx);
    open.add(ctx);
    return ctx;
  }
  Wrapped.prototype = Real.prototype;
  window.AudioContext = Wrapped;
  window.webkitAudioContext = undefined;
  return {
    setOwner(record) { owner = record; },
    release(record) {
      for (const ctx of record.audio) {
        open.delete(ctx);
        try { ctx.close().catch(() => {}); } catch (e) { }
      }
      record.audio = [];
    },
    openCount() { return open.size; },
  };
})();

// The player's own panels (errors, crash reports, messages, menus) never show: on air only movies may be seen.
const stationPanelStyle = "#panic, #message-overlay, #splash-screen, #unmute-overlay, #context-menu-overlay, " +
  "#context-menu, #play-button, #virtual-keyboard, #save-manager, #volume-controls-modal, #video-modal, " +
  "#clipboard-modal, #hardware-acceleration-modal, #panic-details-modal, .modal { display: none !important; }";

// A page that takes over from another starts hidden and is shown once all its movies play (station.reveal).
if (location.hash === "#hidden") document.documentElement.style.visibility = "hidden";

window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = { polyfills: false, publicPath: new URL(".", document.baseURI).href };

window.station = (function () {
  const slots = new Map();   // id -> { div, player, hosted, record }
  let loading = Promise.resolve();   // players are made one after the other
  const kLoadTimeoutMs = 15000;
  // How long a movie's scripts may hold the page: every movie of the page stands still meanwhile, and the player
  // stops a script that runs longer. Honest frames take milliseconds, a few times that on a busy machine.
  const kScriptLimitS = 0.4;
  // What a movie may ask for that it may not have before it is taken off, and how many of those are named.
  const kAsksAllowed = 20, kAsksWithinMs = 2000, kAsksNamed = 1;
  // Addresses refused without knowing the asker that the program is told of, over the page's life.
  const kUnclaimedTold = 32;
  const unclaimedTold = new Set();
  const kLeftLatelyMs = 3000;
  let lastLeftAt = -Infinity;

  // Tells the program at once what it would otherwise learn only when it asks (MoviePage reads these lines).
  function notify(what) { console.info("station:" + JSON.stringify(what)); }

  // The movie of `record` in slot `id` cannot play: off the page at once, and the program hears why. `panicked`:
  // the player itself broke down, and with it the player code that every movie of this page shares.
  function failed(id, record, why, panicked) {
    if (record.gone) return;
    const s = slots.get(id);
    if (s && s.record === record) station.unload(id);
    record.gone = true;
    notify({ failed: id, load: record.load, why: why, panicked: !!panicked });
  }

  stationOwner.onBreakdown((record) => failed(record.id, record, "the player gave up on it", true));

  // Hides the player's panels and takes a player that gave up off the page at once.
  function guard(id, player, record) {
    const root = player.shadowRoot;
    if (!root) return;
    const style = document.createElement("style");
    style.textContent = stationPanelStyle;
    root.appendChild(style);
    const check = () => {
      stationMedia.sweep(root);
      // The panel's own words speak to a web page's visitor, not of the movie.
      if (root.querySelector("#panic")) {
        failed(id, record, "the player gave up on it", true);
      } else if (root.querySelector("#message-overlay")) {
        failed(id, record, "the player cannot show it");
      }
    };
    record.observer = new MutationObserver(check);
    record.observer.observe(root, { childList: true, subtree: true });
  }

  function slot(id) {
    let s = slots.get(id);
    if (!s) {
      const div = stationDom.mark(document.createElement("div"));
      div.className = "slot";
      stationDom.place(() => document.body.appendChild(div));
      stationDom.watch(div);
      s = { div: div, player: null, hosted: false };
      slots.set(id, s);
    }
    return s;
  }

  function api(s) {
    try { return s.player ? s.player.ruffle() : null; } catch (e) { return null; }
  }

  function call(s, name, args) {
    const a = api(s);
    if (!a || !s.hosted) return undefined;
    try { return a.callExternalInterface(name, ...args); } catch (e) { return undefined; }
  }

  function base64Bytes(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  return {
    // The movie of `record` asked for `address`, which it may not have: the program names it once for each of the
    // first few things it asks for, and hears of no more. A movie that keeps asking (more than kAsksAllowed times
    // within kAsksWithinMs) is taken off: each refusal costs the page, and a movie asking every frame holds every
    // movie of its page back.
    refused(record, address) {
      if (!record || record.gone) return;
      const now = performance.now();
      if (now - record.askedFrom > kAsksWithinMs) { record.askedFrom = now; record.asks = 0; }
      if (++record.asks > kAsksAllowed) {
        // Not from inside its player, which is still running.
        if (record.asks === kAsksAllowed + 1) queueMicrotask(() => failed(record.id, record, "it kept asking for " +
          "what it may not have (more than " + kAsksAllowed + " times in " + kAsksWithinMs / 1000 + " s)"));
        return;
      }
      if (record.asked.has(address) || record.asked.size >= kAsksNamed) return;
      record.asked.add(address);
      notify({ refused: record.id, load: record.load, address: address });
    },
    // The page refused an address it cannot tell the asker of: the program looks for the movie that holds it. Each
    // address once, and only the first few: the program's search is not to be kept busy by a movie.
    unclaimed(record, address) {
      if (record) return this.refused(record, address);
      if (unclaimedTold.has(address) || unclaimedTold.size >= kUnclaimedTold) return;
      unclaimedTold.add(address);
      notify({ unclaimed: address });
    },
    // True when a movie left the page within the last few seconds.
    leftLately() { return performance.now() - lastLeftAt < kLeftLatelyMs; },
    // The record of the one movie the page plays, if it plays just one: whatever no movie is known to have asked for
    // is that movie's. A player made slowly (its code compiles for half a minute on a busy machine) is no longer
    // marked as its movie's by the time it loads the movie; the page of one movie still knows whose it is.
    onlyMovie() {
      let only = null;
      for (const s of slots.values()) {
        if (!s.record || s.record.gone) continue;
        if (only) return null;
        only = s.record;
      }
      return only;
    },
    // The player stopped a script of `record`'s movie that ran too long.
    tooLong(record) { queueMicrotask(() => failed(record.id, record, "its script ran too long")); },
    place(id, x, y, w, h, z, visible) {
      const s = slot(id);
      const st = s.div.style;
      st.left = x + "px"; st.top = y + "px"; st.width = w + "px"; st.height = h + "px";
      st.zIndex = String(z);
      // A hidden slot keeps its size and goes on playing, as a hidden control does.
      st.display = "block";
      st.visibility = visible ? "visible" : "hidden";
    },
    // o: { data: base64 host movie or null, url: movie address when not hosted, transparent, loop, background }
    load(id, o) {
      const s = slot(id);
      this.unload(id);
      const player = stationDom.mark(window.RufflePlayer.newest().createPlayer());
      const record = { id: id, sound: !!o.sound, audio: [], gone: false, load: o.load || 0, observer: null,
                       folder: o.folder ? new URL(o.folder).href : null, asked: new Set(), asks: 0, askedFrom: 0 };
      stationDom.place(() => s.div.appendChild(player));
      s.player = player;
      s.record = record;
      s.hosted = !!o.data;
      guard(id, player, record);
      const options = {
        // The host movie answers the program through ExternalInterface, which the player allows only with script
        // access and all networking. What a movie asks of the page is refused here: it may open no address (the
        // player asks the page first), and its loads are fenced by fetch (see stationAllowed).
        allowScriptAccess: true,
        allowNetworking: "all",
        openUrlMode: "confirm",
        maxExecutionDuration: kScriptLimitS,
        autoplay: "on",
        unmuteOverlay: "hidden",
        splashScreen: false,
        warnOnUnsupportedContent: false,
        showSwfDownload: false,
        letterbox: "off",
        scale: "showAll",
        quality: "high",
        wmode: o.transparent ? "transparent" : "window",
        backgroundColor: o.transparent ? null : o.background,
        logLevel: "error",
        allowFullscreen: false,
        // Without a GPU, WebGL is emulated on the processor at a high cost: draw with the 2D canvas.
        preferredRenderer: "canvas",
      };
      // Addresses a movie gives without a folder are in its own folder, not the page's.
      if (record.folder) options.base = record.folder;
      Object.assign(options, o.data ? { data: base64Bytes(o.data), swfFileName: "host.swf" } : { url: o.url });
      loading = loading.then(() => {
        if (record.gone) return undefined;
        // Its turn: until now it waited for the players made before it, and could not have started.
        notify({ turn: id, load: record.load });
        stationAudio.setOwner(record);
        stationOwner.setMaking(record);
        let timer = null;
        const late = new Promise((resolve) => { timer = setTimeout(resolve, kLoadTimeoutMs); });
        const started = Promise.resolve().then(() => player.ruffle().load(options))
          .catch((e) => failed(id, record, "the player cannot load it: " + String(e && e.message ? e.message : e)));
        return Promise.race([started, late]).then(() => {
          clearTimeout(timer);
          stationMemory.loadEnded();
          stationAudio.setOwner(null);
          stationOwner.setMaking(null);
        });
      });
      return true;
    },
    // Readies the player code of a page kept in reserve: a player made for an empty movie (`data`, base64) loads
    // it, and goes once it has.
    warm(data) {
      const div = stationDom.mark(document.createElement("div"));
      div.className = "slot";
      const player = stationDom.mark(window.RufflePlayer.newest().createPlayer());
      stationDom.place(() => { div.appendChild(player); document.body.appendChild(div); });
      const options = { data: base64Bytes(data), autoplay: "off", splashScreen: false, unmuteOverlay: "hidden",
                        preferredRenderer: "canvas", logLevel: "error" };
      loading = loading.then(() => Promise.resolve().then(() => player.ruffle().load(options)).catch(() => {}))
        .then(() => { stationMemory.loadEnded(); div.remove(); });
      return true;
    },
    unload(id) {
      const s = slots.get(id);
      if (!s || !s.player) return;
      const record = s.record;
      if (record) {
        record.gone = true;
        lastLeftAt = performance.now();
        if (record.observer) record.observer.disconnect();
        stationAudio.release(record);
      }
      try { s.player.remove(); } catch (e) { }
      s.player = null;
      s.record = null;
      s.hosted = false;
    },
    // True when every movie given plays (a hosted movie reports its frames, another has been loaded) or failed.
    settled() {
      for (const s of slots.values()) {
        if (!s.player || !s.record || s.record.gone) continue;
        if (s.hosted) {
          const v = call(s, "stFrames", []);
          if (v === undefined || v === null || !(parseInt(String(v).split(",")[1], 10) > 0)) return false;
        } else {
          const a = api(s);
          if (!a || !a.metadata) return false;
        }
      }
      return true;
    },
    // Shows the page, and tells the program once that has been drawn.
    reveal() {
      document.documentElement.style.visibility = "";
      requestAnimationFrame(() => requestAnimationFrame(() => notify({ revealed: true })));
      return true;
    },
    // Audio outputs open in the page (for tests).
    audioOutputs() { return stationAudio.openCount(); },
    drop(id) {
      this.unload(id);
      const s = slots.get(id);
      if (s) { s.div.remove(); slots.delete(id); }
    },
    // { id: "current,total,ends,load" } of every hosted movie that answers. The load number tells the program which
    // movie answered: a reply still on its way when the slot was given another movie is not the new movie's.
    frames() {
      const out = {};
      for (const [id, s] of slots) {
        const v = call(s, "stFrames", []);
        if (v !== undefined && v !== null) out[id] = String(v) + "," + (s.record ? s.record.load : 0);
      }
      return out;
    },
    memoryKb() { return stationMemory.kb(); },
    setVar(id, path, value) { call(slot(id), "stSet", [path, value]); return true; },
    getVar(id, path) {
      const v = call(slot(id), "stGet", [path]);
      return v === undefined || v === null ? "" : String(v);
    },
    control(id, what) {
      const s = slot(id);
      if (s.hosted) { call(s, "stCtl", [what]); return; }
      const a = api(s);
      if (!a) return;
      try { if (what === "play") a.resume(); else a.suspend(); } catch (e) { }
    },
  };
})();
