// The page that plays the movies of one window: one absolutely placed slot per movie control, each holding a
// Ruffle player. The program drives it through window.station.
"use strict";

// Chromium's fetch() refuses file: addresses. Ruffle fetches its code and the movies with fetch(), so file:
// addresses are read with XMLHttpRequest instead, which the page may use on local files.
(function () {
  const realFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    let url;
    try {
      url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
    } catch (e) {
      return realFetch(input, init);
    }
    if (url.protocol !== "file:") return realFetch(input, init);
    return new Promise((resolve, reject) => {
      const x = new XMLHttpRequest();
      x.open("GET", url.href);
      x.responseType = "arraybuffer";
      x.onload = () => {
        if (!x.response) { reject(new TypeError("cannot read " + url.href)); return; }
        const type = url.pathname.endsWith(".wasm") ? "application/wasm" : "application/octet-stream";
        const r = new Response(x.response, { status: 200, headers: { "Content-Type": type } });
        Object.defineProperty(r, "url", { value: url.href });
        resolve(r);
      };
      x.onerror = () => reject(new TypeError("cannot read " + url.href));
      x.send();
    });
  };
})();

window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = { polyfills: false, publicPath: new URL(".", document.baseURI).href };

window.station = (function () {
  const slots = new Map();   // id -> { div, player, hosted }

  function slot(id) {
    let s = slots.get(id);
    if (!s) {
      const div = document.createElement("div");
      div.className = "slot";
      document.body.appendChild(div);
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
      const player = window.RufflePlayer.newest().createPlayer();
      s.div.appendChild(player);
      s.player = player;
      s.hosted = !!o.data;
      const options = {
        allowScriptAccess: true,
        allowNetworking: "all",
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
      if (o.data) player.ruffle().load(Object.assign(options, { data: base64Bytes(o.data), swfFileName: "host.swf" }));
      else player.ruffle().load(Object.assign(options, { url: o.url }));
      return true;
    },
    unload(id) {
      const s = slots.get(id);
      if (!s || !s.player) return;
      try { s.player.remove(); } catch (e) { }
      s.player = null;
      s.hosted = false;
    },
    drop(id) {
      this.unload(id);
      const s = slots.get(id);
      if (s) { s.div.remove(); slots.delete(id); }
    },
    // { id: "current,total" } of every hosted movie that answers.
    frames() {
      const out = {};
      for (const [id, s] of slots) {
        const v = call(s, "stFrames", []);
        if (v !== undefined && v !== null) out[id] = String(v);
      }
      return out;
    },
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
      try { if (what === "play") a.resume(); else a.pause(); } catch (e) { }
    },
  };
})();
