// The page's state for tests and tools, read-only: window.shopfloor. The game updates it after
// every frame it draws (WebApp::Publish); the queries ask the running game.
//   frames         frames drawn so far
//   firstFrameMs   ms from navigation to the end of the first frame (performance.now())
//   fps            frames per second over about the last second
//   scene          build index of the active scene (-1 before the first)
//   playerPosition [x, y, z] of the player, or null when the scene has none
//   money          the wallet, or null when the scene has none
//   worldMs/drawMs the last frame's world tick and drawing calls on the CPU, ms
//   saveTrouble    why progress is not being saved ("storage full", "no storage"), or null
//   loading        true while the loading screen covers the game (it takes every touch)
//   tutorialStep   the tutorial step on screen, -1 when none; tutorialOk: its OK button is up
//   positionOf(path)            [x, y, z] of the object at a scene path, or null
//   pathTo(path)                walkable corners [[x, y, z], …] from the player to it, or null
//   screenRectOf(path)          [left, top, width, height] of an interface object in canvas CSS
//                               pixels from the canvas's top-left, or null when not on screen
//   events                      the last analytics events (the event log's lines, parsed)
//   houseAd                     the full-screen ad on screen: null, or { format: "interstitial"
//                               or "rewarded", canClose, rewarded (its reward has been paid) }
//   requestRewardedCash()       asks for a rewarded cash ad as a rewarded cash button does;
//                               true when one is shown
(function () {
  const state = { frames: 0, firstFrameMs: 0, scene: -1, player: null, money: null, worldMs: 0, drawMs: 0,
                  trouble: 0, saveTrouble: null, loading: false, tutorialStep: -1, tutorialOk: false };
  const times = new Float64Array(128);  // when the last frames ended, a ring

  Module["shopfloorPublish"] = function (frames, scene, hasPlayer, x, y, z, hasMoney, money, worldMs, drawMs,
                                         trouble, loading, tutorialStep, tutorialOk) {
    const now = performance.now();
    if (state.frames === 0 && frames > 0) {
      state.firstFrameMs = now;
      if (Module["onFirstFrame"]) Module["onFirstFrame"]();
    }
    times[frames % times.length] = now;
    state.frames = frames;
    state.scene = scene;
    state.player = hasPlayer ? [x, y, z] : null;
    state.money = hasMoney ? money : null;
    state.worldMs = worldMs;
    state.drawMs = drawMs;
    if (trouble !== state.trouble) {  // the words are static: a new pointer is a new word
      state.trouble = trouble;
      state.saveTrouble = trouble ? UTF8ToString(trouble) : null;
    }
    state.loading = Boolean(loading);
    state.tutorialStep = tutorialStep;
    state.tutorialOk = tutorialOk !== 0;
  };

  function fps() {
    const n = state.frames;
    const intervals = Math.min(n, times.length) - 1;  // between the frames still in the ring
    if (intervals < 1) return 0;
    const newest = times[n % times.length];
    let k = 0;  // intervals that end within the last second
    while (k < intervals && newest - times[(n - k - 1) % times.length] <= 1000) ++k;
    return k > 0 ? (k * 1000) / (newest - times[(n - k) % times.length]) : 0;
  }

  function points(count) {
    const start = Module["_sf_web_answer"]() >> 2;
    const out = [];
    for (let i = 0; i < count; ++i)
      out.push([HEAPF32[start + i * 3], HEAPF32[start + i * 3 + 1], HEAPF32[start + i * 3 + 2]]);
    return out;
  }

  const ready = () => state.frames > 0;
  window["shopfloor"] = Object.freeze({
    get frames() { return state.frames; },
    get firstFrameMs() { return state.firstFrameMs; },
    get fps() { return fps(); },
    get scene() { return state.scene; },
    get playerPosition() { return state.player ? state.player.slice() : null; },
    get money() { return state.money; },
    get worldMs() { return state.worldMs; },
    get drawMs() { return state.drawMs; },
    get saveTrouble() { return state.saveTrouble; },
    get loading() { return state.loading; },
    get tutorialStep() { return state.tutorialStep; },
    get tutorialOk() { return state.tutorialOk; },
    positionOf(path) {
      if (!ready()) return null;
      return ccall("sf_web_position_of", "number", ["string"], [String(path)]) ? points(1)[0] : null;
    },
    screenRectOf(path) {
      if (!ready()) return null;
      if (!ccall("sf_web_screen_rect", "number", ["string"], [String(path)])) return null;
      const start = Module["_sf_web_answer"]() >> 2;
      return [HEAPF32[start], HEAPF32[start + 1], HEAPF32[start + 2], HEAPF32[start + 3]];
    },
    get houseAd() {
      if (!ready()) return null;
      const code = ccall("sf_web_house_ad", "number", [], []);
      if (code === 0) return null;
      return { format: code <= 2 ? "interstitial" : "rewarded", canClose: code !== 1, rewarded: code === 4 };
    },
    get events() {
      if (!ready()) return [];
      return JSON.parse(ccall("sf_web_events", "string", [], []));
    },
    requestRewardedCash() {
      return ready() && ccall("sf_web_request_rewarded_cash", "number", [], []) === 1;
    },
    pathTo(path) {
      if (!ready() || !state.player) return null;
      const p = state.player;
      const n = ccall("sf_web_path_to", "number", ["number", "number", "number", "string"],
                      [p[0], p[1], p[2], String(path)]);
      return n > 0 ? points(n) : null;
    },
  });
})();
